/*
 * Holds the pricing rules that need no database: the currency for each country, matching a
 * supplier name to a country, parsing amounts within a size limit, rounding for each site, and
 * formatting price labels. The price calculation puts these together. It parses amounts with
 * amountValue, maps a supplier to a country for the margin lookup, and rounds and formats the
 * final figure for a site. Sites are resolved through shell::Site, with fixed fallbacks when a
 * code belongs to no site.
 */
#include "pricing/price_rules.h"

#include <array>
#include <cmath>
#include <utility>

#include <QLocale>

#include "common/numbers.h"
#include "common/numeric.h"
#include "common/text.h"
#include "shell/deployment.h"
#include "shell/site.h"

using namespace Qt::StringLiterals;

namespace pricing {

QString GetValutaFromCountry(const QString& country)
{
    // Germany is a supplier's country, not a shop's.
    if (country == u"DE"_s)
        return u"EUR"_s;
    // Compares against each site's upper-case name, so a lower-case code gets no currency.
    for (const shell::Site site : shell::Site::all()) {
        if (country == site.upperName())
            return site.currency();
    }
    return {};
}

QString GetCountryFromWarehouse2(const QString& supplier)
{
    // The table is built once, on the first call. It holds 23 literal keys followed by the
    // deployment's own keys from slot 23 on, all upper-cased with asciiUpper so that matching
    // ignores case.
    static const std::array<std::pair<QString, QString>, 27> keys = [] {
        std::array<std::pair<QString, QString>, 27> k{{
            {u"agem"_s, u"SK"_s},           {u"ed system"_s, u"SK"_s},
            {u"atc"_s, u"SK"_s},            {u"datacomp"_s, u"SK"_s},
            {u"asbis"_s, u"SK"_s},          {u"alza"_s, u"SK"_s},
            {u"semleges"_s, u"SK"_s},       {u"asus-shop"_s, u"SK"_s},
            {u"ipon"_s, u"HU"_s},           {u"pc-planet"_s, u"HU"_s},
            {u"united trading"_s, u"HU"_s}, {u"mofo hungary"_s, u"HU"_s},
            {u"extreme digital"_s, u"HU"_s}, {u"aviatronic"_s, u"HU"_s},
            {u"A&T Investments"_s, u"HU"_s}, {u"hrp"_s, u"HU"_s},
            {u"ramiris"_s, u"HU"_s},        {u"expert"_s, u"HU"_s},
            {u"CHS"_s, u"HU"_s},            {u"pcland"_s, u"HU"_s},
            {u"ingram micro"_s, u"HU"_s},   {u"laptopszaki"_s, u"HU"_s},
            {u"maktorex"_s, u"HU"_s},
        }};
        for (size_t i = 0; i < shell::deployment::germanSupplierKeys.size(); ++i)
            k[23 + i] = {QString::fromUtf8(shell::deployment::germanSupplierKeys[i].data(),
                                           static_cast<qsizetype>(shell::deployment::germanSupplierKeys[i].size())),
                         u"DE"_s};
        for (auto& entry : k)
            entry.first = common::asciiUpper(entry.first);
        return k;
    }();
    const QString name = common::asciiUpper(supplier);
    QString country;
    // The loop does not stop at the first match, so when a name contains several keys, the key
    // that comes latest in the table decides.
    for (const auto& [key, value] : keys) {
        if (name.contains(key))
            country = value;
    }
    return country;
}

QString countryOfSupplierOrSk(const QString& supplier)
{
    const QString country = GetCountryFromWarehouse2(supplier);
    return country.isEmpty() ? shell::Site::sk.upperName() : country;
}

std::optional<double> amountValue(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text, &ok);
    // The C locale reads only "." as the decimal point. A non-finite value, or one larger than
    // 1e12 in either direction such as "1e13", is rejected.
    if (!ok || !std::isfinite(value) || std::fabs(value) > largestAmount)
        return std::nullopt;
    return value;
}

bool isCalculableAmount(const QString& typed)
{
    // The typed text is normalised the way the save path stores it, then trimmed and normalised
    // again before it is parsed.
    const QString stored = common::MakeValidNumericValue_save(typed);
    return amountValue(common::MakeValidNumericValue_save(common::trim(stored))).has_value();
}

double roundForSite(double price, const QString& language)
{
    const std::optional<shell::Site> site = shell::Site::fromCode(language);
    if (!site)
        return price;
    switch (site->id()) {
    case shell::Site::Id::Hu: {
        // HU: the rounded whole number keeps all but its last two digits, which become 90. For
        // example, 4512.4 becomes 4512 and then 4590, and 137 becomes 190. A one-digit price, or
        // one whose tens place is the minus sign such as -5, stays as rounded.
        const qint64 whole = common::roundHalfEven(price);
        QString text = QString::number(whole);
        if (text.size() >= 2 && text.at(text.size() - 2).isDigit()) {
            text.chop(2);
            text += u"90"_s;
        }
        return text.toDouble();
    }
    case shell::Site::Id::Sk:
        // SK: the price is rounded to a whole number and 0.9 is added, so 12.3 becomes 12.9.
        return static_cast<double>(common::roundHalfEven(price)) + 0.9;
    case shell::Site::Id::Cz:
        return static_cast<double>(common::roundHalfEven(price));
    }
    return price;
}

QString priceText(double price)
{
    return common::floatToText(price);
}

double Gettaxvalue(const QString& language)
{
    // Only text equal to the HU site's code gets 1.27; every other text gets 1.2.
    return language == shell::Site::hu.code() ? 1.27 : 1.2;
}

QString Getvaluta(const QString& language)
{
    // Any code that is no site's shows the CZ symbol.
    return shell::Site::fromCode(language).value_or(shell::Site::cz).currencySymbol();
}

QString priceLabelText(double regular, double effective, const QString& language)
{
    // Any code that is no site's is labelled as HU.
    const shell::Site site = shell::Site::fromCode(language).value_or(shell::Site::hu);
    // Both figures use the same decimals and symbol, taken from the site, so the label always
    // shows two prices in the same currency.
    const int decimals = site.labelDecimals();
    const QString& symbol = site.labelSymbol();
    return common::formatN(regular, decimals, u' ') + u' ' + symbol + u" / "_s
        + common::formatN(effective, decimals, u' ') + u' ' + symbol;
}

} // namespace pricing
