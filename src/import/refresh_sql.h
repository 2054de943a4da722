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
// New net prices of many products: (id, price) pairs.
QString updateNetPrices(const QList<std::pair<QString, QString>>& prices);
// Stock flags of many products taken away.
QString deleteInStock(const QStringList& ids);

} // namespace import::refresh_sql
