#pragma once

#include <QString>

// The statements of the supplier refresh, values quoted.
namespace import::refresh_sql {

// Every product with what a price list is matched against and may change, and its
// maker and model for the report.
QString selectProducts();
// The products in stock, once each.
QString selectInStock();
QString updateNetPrice(const QString& id, const QString& price);

} // namespace import::refresh_sql
