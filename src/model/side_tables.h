#pragma once

#include <QList>
#include <QString>

// The tables that hold a product's side rows, and what each product-wide operation does
// with them: archiving, re-keying the rows of a new product from its temporary id,
// discarding a temporary id's rows, Delete All, the record window's counts and the clone.
// Every one of those reads its tables here, so a new side table is added in one place.
namespace model {

// Which of a product's rows an operation takes from a table.
enum class SideRows {
    None,    // the operation leaves the table alone
    Laptop,  // the product's rows as a laptop (product type 0, when the table has a type)
    AnyType, // every row under the product's id, whatever its type
};

struct SideTable {
    QString name;
    QString key;
    QString productColumn;
    QString typeColumn; // empty: the table holds laptops only
    // A second product the row names (related products): its type column.
    QString otherTypeColumn = {};
    SideRows archive = SideRows::None;   // moved into archive_<name>
    SideRows rekey = SideRows::None;     // moved from the temporary id to the saved product's id
    SideRows discard = SideRows::None;   // removed with an abandoned temporary id
    SideRows deleteAll = SideRows::None; // emptied by Delete All
    SideRows count = SideRows::None;     // counted for the record window's buttons
    SideRows copy = SideRows::None;      // copied by Clone
};

// In Delete All's order.
const QList<SideTable>& sideTables();
// The registry's row of a table; a name not in it is a programming error.
const SideTable& sideTable(const QString& name);

// " AND <type>='0'" when rows are the product's laptop rows and the table has a type.
QString laptopCondition(const SideTable& table, SideRows rows);

// Tables outside the registry that still name a product id, and why.
struct OtherProductTable {
    QString name;
    QString reason;
};
const QList<OtherProductTable>& otherProductTables();

} // namespace model
