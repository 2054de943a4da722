#pragma once

#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

// The statements of the supplier refresh, values quoted.
namespace import::refresh_sql {

// Every product with what a price list is matched against and may change, and its
// maker and model for the report.
QString selectProducts();
// The products in stock, once each.
QString selectInStock();
QString updateNetPrice(const QString& id, const QString& price);
// The same for many products: (id, price) pairs.
QString updateNetPrices(const QList<std::pair<QString, QString>>& prices);
// Stock flags of many products: removed, or added where missing.
QString deleteInStock(const QStringList& ids);
QString insertInStockOnce(const QStringList& ids);
// A markers for many products, each only where it has none.
QString insertMarkersAOnce(const QStringList& ids);

} // namespace import::refresh_sql
