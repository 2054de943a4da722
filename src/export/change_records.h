#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "export/change_list.h"

class QIODevice;

// How a file that lists products is read for the change list: each product is one
// record (a line, or an element of an XML feed) with a key and its fields. Files are
// read in large pieces as bytes; a record is held only while it is hashed, one hash per
// field, so gigabyte files compare in little memory.
namespace exporting {

enum class RecordFormat {
    Storefront, // ~a~,~b~ lines under a header line
    QuotedCsv,  // "a","b" records ("" inside a field) under a header line
    Semicolon,  // a;b lines without a header
    Xml,        // each child of the root element; its fields are its child elements
    Workbook,   // the rows of a workbook's active sheet under a heading row
};

struct ChangeLayout {
    QString file; // the name in its site's folder
    RecordFormat format;
    QString key; // the column or child element that names the product
    // The key is the product page address's tracking value (utm_medium: the SKU in
    // lower case, "/" as "-"): the address itself changes with the product's name.
    bool trackingKey = false;
    QStringList columns = {}; // the columns of a file without a header line
};

// The files whose products are compared, in the order the summary lists them.
const QList<ChangeLayout>& changeLayouts();
// nullptr: a file whose products are not compared.
const ChangeLayout* changeLayoutOf(const QString& fileName);

struct RecordComparison {
    ChangeCounts counts;
    QList<ProductChange> changes; // only when kept
};

// The placed file against the previous one (nullptr: there was none, every product is
// added), counted. Both devices are read from where they stand to their end. file: as
// the summary names it ("hu/products.csv"). keepChanges false holds no change, however
// many there are.
RecordComparison compareFileRecords(const ChangeLayout& layout, QIODevice* previous, QIODevice& placed,
                                    const QString& file, bool keepChanges);

} // namespace exporting
