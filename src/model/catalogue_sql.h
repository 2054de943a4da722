#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// Statements the generators read the catalogue with (besides the dictionary's).
namespace model::catalogue_sql {

// "SELECT <columns> FROM <table> WHERE id='<id>';", or with "ORDER BY id DESC LIMIT 1"
// before the semicolon when newestFirst is set.
QString selectProductFields(const QString& table, const QStringList& columns, const QString& id,
                            bool newestFirst = false);
QString selectAllProducts(const QString& table);

// The column is named after the site: nullopt for anything but hu, sk and cz.
std::optional<QString> selectFixPrice(const QString& id, const QString& language);
QString selectTax(const QString& language);
QString selectCurrency(const QString& id);
QString selectExchangeRate(const QString& from, const QString& to);
QString selectProfitMargin(const QString& from, const QString& to);

// Whole tables for readers that answer from memory, oldest row first.
QString selectAllFixPrices();
QString selectAllTaxes();
QString selectAllCurrencies();
QString selectAllExchangeRates();
QString selectAllProfitMargins();

} // namespace model::catalogue_sql
