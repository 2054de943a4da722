#pragma once

#include <functional>

#include <QByteArray>
#include <QString>

#include "export/feed_check.h"

namespace workbook {
class XmlEvents;
}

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
//
// With read, the same parse also hands its events to read->events (one reading for the
// file's own checks and the schema's): read->line tells the line the parser stands at
// while it reads, and a document that is not well-formed sets read->notWellFormed
// instead of giving a fault.
struct SchemaRead {
    workbook::XmlEvents* events = nullptr;
    std::function<int()> line;
    bool parsed = false;        // the file was read (the schema and the file could be opened)
    bool notWellFormed = false;
};
QString validateFeedSchema(const QString& path, XmlFeed feed, const QString& item,
                           const std::function<void(const SchemaFault&)>& fault, SchemaRead* read = nullptr);

} // namespace exporting
