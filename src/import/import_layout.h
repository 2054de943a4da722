#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace shell {
class Connection;
class Interaction;
class Progress;
class Query;
} // namespace shell

// The catalogue as the import's workbook layout shows it: a product with what the
// layout carries of its side rows, turned into a row of 184 cells the import reads back
// as the same product. The layout's workbook goes out for editing in a spreadsheet and
// comes back through `import --update`.
namespace import {

// A laptop as stored, with the side rows the layout carries.
struct StoredProduct {
    QStringList columns;      // laptop_adatbazis, table order (id first)
    QStringList fixPrices;    // HU, SK, CZ of the newest row; empty without one
    bool inStock = false;
    QString currency;         // the newest row's; empty without one
    QStringList categoryIds;  // the laptop's assignments, oldest first
    QStringList translations; // SK and CZ of kulonlegessegek, kiegeszitok, garancia, extra_mezo
    QString id() const { return columns.value(0); }
};

namespace layout_sql {
// Products with their side rows, one row each; where: a condition on laptop_adatbazis l.
QString selectStored(const QString& where, const QString& orderBy);
QString selectCategories();
} // namespace layout_sql

// The current row of a layout_sql::selectStored result.
StoredProduct storedProduct(const shell::Query& query);

// The laptop category tree's names and parents, read once.
class CategoryNames {
public:
    bool load(shell::Interaction& io, shell::Connection& connection);
    // "Laptop/HP Laptop/HP ProBook"; levels joined by "/".
    QString path(const QString& id) const;
    // The paths of the categories none of the others is a parent of: they name the
    // levels above them too, as the import reads them.
    QStringList deepestPaths(const QStringList& ids) const;
    // Every assigned category as its path: what the import would assign, compared.
    QSet<QString> assignedPaths(const QStringList& ids) const;

private:
    struct Category {
        QString name;
        QString parent;
    };
    QHash<QString, Category> m_categories;
};

// The headings of row 1: what the import reads from each column, "column N" elsewhere.
QStringList layoutHeadings();
// A product as a row of the layout (184 cells).
QStringList layoutRow(const StoredProduct& product, const CategoryNames& categories);

struct LayoutWorkbookOutcome {
    int rows = 0;
    QString failure; // nothing was written
    bool databaseFailure = false;
    QStringList cutCells;
    QStringList mendedCells;
};

// Writes the products (in the order given) as the import's workbook, the headings in
// row 1; no product gives the empty template. Reads a few hundred products per
// statement, so memory stays flat; the file appears whole or not at all.
LayoutWorkbookOutcome writeImportWorkbook(shell::Interaction& io, shell::Connection& connection,
                                          const QStringList& ids, const QString& path, shell::Progress& progress);

} // namespace import
