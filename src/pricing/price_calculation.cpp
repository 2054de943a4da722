/*
 * Computes gross site prices for products from the catalogue's rate tables and product fields, and
 * turns them into price labels. Generate_price_with_tax does the main work. It checks for a fixed
 * price, reads the site's tax, converts the net price with the exchange rate and applies the
 * supplier-to-site profit margin. It then subtracts the site's discount and adds its extra profit
 * before the site's rounding. RowClicked builds its "regular / effective" label from two calls to
 * that function, and CalculateNewItemsPrice builds its label through CalculatePrice, which prices
 * values being edited for the HU site. A bad rate-table value is reported once through the reader
 * and replaced by a default, while a bad tax or net price stops the calculation with an error.
 */
#include "pricing/price_calculation.h"

#include <type_traits>

#include "common/numeric.h"
#include "common/text.h"
#include "model/catalogue_reader.h"
#include "pricing/price_rules.h"
#include "shell/app_state.h"
#include "shell/interaction.h"
#include "shell/server_config.h"
#include "shell/site.h"

using namespace Qt::StringLiterals;

namespace pricing {

namespace {

QString normalised(const QString& text)
{
    return common::MakeValidNumericValue(common::trim(text), shell::appState().separator);
}

// Every amount in this file goes through normalised and then this function, so an unparsable,
// non-finite or over-large value comes back as nullopt.
std::optional<double> toNumber(const QString& normalisedText)
{
    return amountValue(normalisedText);
}

// A rate-table value: its default when there is no row, the statement failed
// (reported already) or the text is not a number (reported once, named by what(): the
// name is only made then, as prices are asked for every product and site).
template <typename What>
double rateValue(model::CatalogueReader& reader, const model::Lookup& lookup, double fallback, What what)
{
    // With no row for the pair, the fallback is used silently, for example a margin of 0 percent
    // or an exchange rate of 1.0.
    if (!lookup.found())
        return fallback;
    if (const std::optional<double> value = toNumber(normalised(lookup.text)))
        return *value;
    static_assert(std::is_same_v<decltype(what()), QString>, "what must return a QString");
    reader.reportOnce(what() + u" \""_s + lookup.text + u"\" is not a number; "_s
                      + QString::number(fallback) + u" is used instead."_s);
    return fallback;
}

double marginFactor(model::CatalogueReader& reader, const QString& from, const QString& to)
{
    const model::Lookup margin = reader.profitMargin(from, to);
    // The table holds percentages. A stored 15 gives 1 + 15 / 100 = 1.15, and a missing or
    // non-numeric margin gives 1.0, which leaves the price unchanged.
    return 1.0 + rateValue(reader, margin, 0.0, [&]() -> QString { return u"The profit margin from "_s + from + u" to "_s + to; }) / 100.0;
}

int siteIndex(const QString& language)
{
    const std::optional<shell::Site> site = shell::Site::fromCode(language);
    // Returns -1 for a code that belongs to no site; siteAmount then counts the amount as 0
    // without reporting it.
    return site ? site->index() : -1;
}

// The site's item of a "HU|SK|CZ" text; a missing item counts as 0 and is reported.
double siteAmount(model::CatalogueReader& reader, const QString& id, const QString& column,
                  const QString& text, const QString& language)
{
    // The text is split on '|' and the item at the site's index is used, so each site's amount
    // sits at its own position in the same text.
    const QStringList items = common::StringExtract(text, u'|');
    const int index = siteIndex(language);
    if (index < 0)
        return 0.0;
    // If the text has too few items, for example one item when a later site is asked for, this is
    // reported and the amount counts as 0.
    if (index >= items.size()) {
        reader.reportOnce(u"Product "_s + id + u": \""_s + column + u"\" holds no value for the "_s
                          + language.toUpper() + u" site (\""_s + text + u"\"); it counts as 0."_s);
        return 0.0;
    }
    // An empty item means 0 and is not reported; only an item that fails to parse is reported.
    const QString item = items.at(index).isEmpty() ? u"0"_s : items.at(index);
    if (const std::optional<double> value = toNumber(normalised(item)))
        return *value;
    reader.reportOnce(u"Product "_s + id + u": \""_s + column + u"\" value \""_s + item
                      + u"\" is not a number; it counts as 0."_s);
    return 0.0;
}

} // namespace

QString Generate_product_tax(model::CatalogueReader& reader, const QString& /*id*/, const QString& language)
{
    reader.interaction().pump();
    const model::Lookup tax = reader.tax(language);
    // Returns the stored text as it is, not a number, and the product id is not used.
    return tax.found() ? tax.text : QString();
}

QString GetCountryFromWarehouse(model::CatalogueReader& reader, const QString& id, const QString& supplier)
{
    reader.interaction().pump();
    // A supplier passed in is used as given. Only an empty one makes the function read the
    // product's "nagyraktar" field, and a missing product leaves the name empty, which
    // countryOfSupplierOrSk turns into SK.
    QString name = supplier;
    if (name.isEmpty()) {
        const model::FieldsLookup row = reader.productFields(id, {u"nagyraktar"_s});
        if (row.found())
            name = row.value(0);
    }
    return countryOfSupplierOrSk(name);
}

PriceResult Generate_price_with_tax(model::CatalogueReader& reader, const QString& id,
                                    const QString& language, bool check_fix_ar, bool use_old_price)
{
    reader.interaction().pump();
    // The result starts as "0" with no error, so a caller that ignores ok() still receives a
    // number text.
    PriceResult result{u"0"_s, {}};

    // A fixed price of "0" (or an empty one, which means the same) is no fixed price.
    const model::Lookup fix = reader.fixPrice(id, language);
    // Both the raw text and its normalised form are compared with "0", so any form that normalises
    // to "0" counts as no fixed price.
    if (fix.found() && fix.text != u"0"_s && normalised(fix.text) != u"0"_s) {
        result.text = normalised(fix.text);
        // With check_fix_ar the fixed price is the answer and nothing else is read. Without it,
        // the computed price at the end replaces result.text, although an early error return still
        // carries the fixed text.
        if (check_fix_ar)
            return result;
    }

    const model::Lookup taxRow = reader.tax(language);
    const QString taxText = taxRow.found() ? taxRow.text : QString();
    // The tax must be a whole number. For example, "27" gives a factor of 1.27 below, while "27.5"
    // or a missing row stops the calculation with an error.
    const std::optional<int> tax = shell::strictToInt(common::trim(taxText));
    if (!tax) {
        result.error = !taxRow.found()
            ? QString(u"There is no tax value for the \""_s + language + u"\" site (SET > Taxes): its prices cannot be calculated."_s)
            : QString(u"The tax value \""_s + taxText + u"\" of the \""_s + language
                  + u"\" site is not a whole number (SET > Taxes): its prices cannot be calculated."_s);
        reader.reportOnce(result.error);
        return result;
    }
    const double taxFactor = 1.0 + *tax / 100.0;

    const model::Lookup currencyRow = reader.currency(id);
    // A product with no currency row is treated as priced in EUR.
    const QString currency = currencyRow.found() ? currencyRow.text : u"EUR"_s;
    const QString site = language.toUpper();
    // The target currency is the site's, looked up by its upper-case code. A missing or bad rate
    // falls back to 1.0, which leaves the net amount unconverted.
    const double rate = rateValue(reader, reader.exchangeRate(currency, GetValutaFromCountry(site)), 1.0,
                                  [&]() -> QString { return u"The exchange rate from "_s + currency; });
    // The margin row is keyed by the supplier's country and the upper-case site code.
    const double margin = marginFactor(reader, GetCountryFromWarehouse(reader, id, QString()), site);

    double net = 0.0;
    double discount = 0.0;
    double extraProfit = 0.0;
    const model::FieldsLookup row = reader.productFields(
        id, {u"netto_darabar"_s, u"uj_netto_darabar"_s, u"kedvezmenyek"_s, u"tobbletnyeresegek"_s}, true);
    // When the product row is missing, the net price, discount and extra profit all stay 0, so the
    // price is 0 before rounding, or 0.9 after rounding on the SK site.
    if (row.found()) {
        // Column 0 holds the old net price and column 1 the new one; the discount and extra profit
        // come from columns 2 and 3 either way.
        const QString netText = row.value(use_old_price ? 0 : 1);
        const std::optional<double> value = toNumber(normalised(netText));
        if (!value) {
            result.error = u"Product "_s + id + u": the net price \""_s + netText
                + u"\" is not a number: its price cannot be calculated."_s;
            reader.reportOnce(result.error);
            return result;
        }
        net = *value;
        discount = siteAmount(reader, id, u"kedvezmenyek"_s, row.value(2), language);
        extraProfit = siteAmount(reader, id, u"tobbletnyeresegek"_s, row.value(3), language);
    }

    // Worked example: net 100, tax 27, rate 1, margin 10, discount 5 and extra profit 2 give 100 *
    // 1.27 * 1 * 1.1 - 5 + 2 = 136.7, which roundForSite then turns into the site's form.
    const double price = net * taxFactor * rate * margin - discount + extraProfit;
    result.text = priceText(roundForSite(price, language));
    return result;
}

QString CalculatePrice(model::CatalogueReader& reader, const QString& currency, const QString& uj_netto,
                       const QString& kedv, const QString& tnyereseg, const QString& n_raktar)
{
    reader.interaction().pump();
    const shell::Site hu = shell::Site::hu;
    const double rate = rateValue(reader, reader.exchangeRate(currency, hu.currency()), 1.0,
                                  [&]() -> QString { return u"The exchange rate from "_s + currency; });
    // The supplier box is passed in directly, so the product id "-1" is only looked up when the
    // box is empty.
    const double margin = marginFactor(reader, GetCountryFromWarehouse(reader, u"-1"_s, n_raktar), hu.upperName());
    // Unlike in Generate_price_with_tax, an unparsable amount here counts as 0 and is not
    // reported.
    const auto amount = [](const QString& text) { return toNumber(normalised(text)).value_or(0.0); };
    // The HU price uses a fixed tax factor of 1.27 rather than the taxes table. For example, net
    // 100 at rate 1 with no margin, discount or extra profit gives 127, and HU rounding turns that
    // into 190.
    const double price = amount(tnyereseg) + (amount(uj_netto) * 1.27 * rate * margin - amount(kedv));
    return priceText(roundForSite(price, hu.code()));
}

QString RowClicked(model::CatalogueReader& reader, const QString& id, const QString& language)
{
    // A negative whole-number id marks a temporary record and gets "NA"; an id that is not a
    // number goes on to the lookups.
    if (const std::optional<int> number = shell::strictToInt(id); number && *number < 0)
        return u"NA"_s;
    const QString site = language.toLower();
    // The regular price ignores any fixed price, while the effective price returns the fixed price
    // when there is one, so the two differ only for products that have a fixed price.
    const PriceResult regular = Generate_price_with_tax(reader, id, site, false, false);
    const PriceResult effective = Generate_price_with_tax(reader, id, site, true, false);
    // If either price fails, the result is "NA" rather than a label with a wrong figure.
    if (!regular.ok() || !effective.ok())
        return u"NA"_s;
    return priceLabelText(regular.text.toDouble(), effective.text.toDouble(), site);
}

std::optional<QString> CalculateNewItemsPrice(model::CatalogueReader& reader, const QString& supplier,
                                              const QString& currency, const QString& newNetPrice,
                                              const QString& huDiscount, const QString& huExtraProfit,
                                              const QString& huFixedPrice)
{
    // An empty, one-character or "0" supplier box returns nullopt.
    if (supplier == u"0"_s || supplier.size() <= 1)
        return std::nullopt;
    const QString net = newNetPrice == u"0"_s ? QString() : newNetPrice;
    const QString price = CalculatePrice(reader, currency.isEmpty() ? u"EUR"_s : currency, net, huDiscount,
                                         huExtraProfit, supplier);
    // An empty or unparsable fixed price shows as 0 in the effective half of the label.
    const double fixed = toNumber(normalised(huFixedPrice)).value_or(0.0);
    return priceLabelText(price.toDouble(), fixed, shell::Site::hu.code());
}

} // namespace pricing
