#pragma once

#include <QString>

namespace model {
struct SideTable;
}

// Every statement of the commands on listed and selected products (delete, Delete All,
// the data-sheet rows, the stock clean-up), values quoted.
namespace productlist::bulk_sql {

QString deleteProduct(const QString& id);
// The laptop's side rows that deleting one product removes.
QString deleteProductCategories(const QString& id);
QString deleteProductFixPrices(const QString& id);
QString deleteProductCurrency(const QString& id);
QString deleteProductStock(const QString& id);
QString deleteProductExtraTexts(const QString& id);
QString deleteProductModules(const QString& id);
QString deleteProductDescriptions(const QString& id);
QString deleteProductDataSheet(const QString& id);

QString countProducts();
QString truncateProducts();
// Every laptop row of a side table, as the registry's Delete All says.
QString deleteAllSideRows(const model::SideTable& table);
QString deleteAllMarkers(const QString& markerTable);

QString truncateDataSheets();
QString selectProductIds(bool descending);
QString selectDataSheet(const QString& id);
QString insertDataSheet(const QString& id);
QString selectUnpublishedIds();

} // namespace productlist::bulk_sql
