#pragma once

#include <optional>

#include <QString>

// The parts of the price calculation that need no database.
namespace pricing {

// "HUF" for HU, "EUR" for SK and DE, "CZK" for CZ, empty for anything else.
QString GetValutaFromCountry(const QString& country);

// The supplier's country from its name: the key table is tested in order and the
// last key contained in the name (case ignored) wins; empty when none matches.
QString GetCountryFromWarehouse2(const QString& supplier);

// The same, with SK when no key matches (as the margin lookup needs it).
QString countryOfSupplierOrSk(const QString& supplier);

// Amounts of money, rates and percentages: a finite number of at most this size either
// way. "inf", "nan" or a twenty-digit number are no amount, however a number parser
// reads them.
constexpr double largestAmount = 1e12;

// The value of a numeric text with "." as decimal point; nullopt when it is no amount.
std::optional<double> amountValue(const QString& text);

// Whether a typed net price, margin, discount or fixed price is an amount once it is
// stored (MakeValidNumericValue_save) and read back as the price calculation reads it.
bool isCalculableAmount(const QString& typed);

// The site's rounding: hu ends in 90, sk in .9, cz whole; others unrounded.
double roundForSite(double price, const QString& language);

// A computed price as text: shortest decimal form, "." as decimal point.
QString priceText(double price);

// 1.27 for hu, 1.2 otherwise; display symbol "Ft", "€" or "CZK".
double Gettaxvalue(const QString& language);
QString Getvaluta(const QString& language);

// The price label: "<regular> <symbol> / <effective> <symbol>", with a blank as
// thousands separator and the site's decimals (sk: 2, others 0).
QString priceLabelText(double regular, double effective, const QString& language);

} // namespace pricing
