#pragma once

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
