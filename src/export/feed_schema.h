#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

#include "export/feed_check.h"

// The XML feeds against the schemas shipped with the program (libxml2's XML Schema
// validation). The file is read as a stream: a feed of gigabytes is never held whole.
namespace exporting {

// A rule of the schema the file breaks.
struct SchemaFault {
    qint64 line = 0;    // 0: not known
    qsizetype item = 0; // the item's position, 1 the first; 0: outside any item
    QString message;    // libxml2's words, naming the element and the rule
};

// The feed's .xsd as shipped (a resource of the program).
QByteArray feedSchema(XmlFeed feed);

// Validates the file against the feed's schema; item is the element of one product,
// counted to tell a fault's item. Every fault goes to fault, in file order. Returns why
// the file could not be validated (unreadable, the schema broken), empty when it was.
QString validateFeedSchema(const QString& path, XmlFeed feed, const QString& item,
                           const std::function<void(const SchemaFault&)>& fault);

} // namespace exporting
