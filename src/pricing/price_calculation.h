#pragma once

#include <optional>

#include <QString>

namespace model {
class CatalogueReader;
}

// Gross prices per site, from the net purchase price, the rate tables and the
// product's discounts, extra profits and fixed prices.
namespace pricing {

// A price as text, or why there is none. A price that could not be calculated is
// never handed out as if it were right: exports leave such a product out.
struct PriceResult {
    QString text;  // "." as decimal point, no thousands separator
    QString error; // empty when the price is right

    bool ok() const { return error.isEmpty(); }
};

// The gross price of a laptop product on the site of `language` (hu, sk, cz).
// check_fix_ar: a stored fixed price wins; use_old_price: the previous net price.
PriceResult Generate_price_with_tax(model::CatalogueReader& reader, const QString& id,
                                    const QString& language, bool check_fix_ar, bool use_old_price);

// The newest tax value of the language code as passed; empty when there is none.
QString Generate_product_tax(model::CatalogueReader& reader, const QString& id, const QString& language);

// The supplier's country; the supplier is read from the product when empty. SK when
// no key matches.
QString GetCountryFromWarehouse(model::CatalogueReader& reader, const QString& id, const QString& supplier);

// The HU gross price of values being edited (not yet stored), as a whole number text.
QString CalculatePrice(model::CatalogueReader& reader, const QString& currency, const QString& uj_netto,
                       const QString& kedv, const QString& tnyereseg, const QString& n_raktar);

// The price label of a product on a site: "<regular> <symbol> / <effective> <symbol>";
// "NA" for a temporary (negative) id or a price that cannot be calculated.
QString RowClicked(model::CatalogueReader& reader, const QString& id, const QString& language);

// The record window's HU price label for the values being edited; nullopt when the
// supplier box holds "0" or a single character (the label is then left alone).
std::optional<QString> CalculateNewItemsPrice(model::CatalogueReader& reader, const QString& supplier,
                                              const QString& currency, const QString& newNetPrice,
                                              const QString& huDiscount, const QString& huExtraProfit,
                                              const QString& huFixedPrice);

} // namespace pricing
