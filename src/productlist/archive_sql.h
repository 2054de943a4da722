#pragma once

#include <QString>
#include <QStringList>

namespace model {
struct SideTable;
}

// Every statement of the archive, values quoted.
namespace productlist::archive_sql {

QString selectProduct(const QString& id);
QString deleteProduct(const QString& id);
// The keys of the product's rows in a side table.
QString selectSideKeys(const model::SideTable& table, const QString& productId);
// One row of table (a side table, "laptop_adatbazis" or "categories") by its key.
QString selectRow(const QString& table, const QString& key, const QString& value);
QString selectArchived(const QString& table, const QString& key, const QString& value);
QString deleteRows(const QString& table, const QString& key, const QStringList& values);
// A marker table's row of the product: "a_betu" or "b_betu".
QString deleteMarker(const QString& markerTable, const QString& productId);
// A row copied as read from the server: every column named, backticked.
QString insertArchived(const QString& table, const QStringList& columns, const QStringList& values);

// Many products at once: those of ids that are there; those with a row already in
// the archive (the product or a side row under its key); the side rows' laptop
// categories; the rows copied into the archive and removed, a statement per table.
QString selectPresentProducts(const QStringList& ids);
QString selectAlreadyArchived(const QStringList& ids);
QString selectAlreadyArchivedSide(const model::SideTable& table, const QStringList& ids);
QString selectCategoriesOf(const model::SideTable& table, const QStringList& ids);
QString selectNoRow(const QString& table);
QString copyProducts(const QStringList& columns, const QStringList& ids);
QString copySideRows(const model::SideTable& table, const QStringList& columns, const QStringList& ids);
QString deleteSideRows(const model::SideTable& table, const QStringList& ids);
QString deleteMarkers(const QString& markerTable, const QStringList& ids);
QString deleteProducts(const QStringList& ids);

QString selectArchivedCategory(const QString& id);
QString selectNewestCategory(const QString& id);
QString insertArchivedCategory(const QStringList& values);
QString selectCategoryIds(bool descending);
QString selectCategory(const QString& id);
QString deleteCategory(const QString& id);
// The category's assignments: of laptops (type 0) only, or of every product type.
QString selectCategoryUse(const QString& id, bool laptopsOnly);

} // namespace productlist::archive_sql
