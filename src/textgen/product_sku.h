#pragma once

#include <QString>

namespace model {
class CatalogueReader;
}

// The storefront's product identifiers.
namespace textgen {

// sorszam + "/" + gyarto; empty when the product has no row (or it cannot be read).
QString Generate_product_sku(model::CatalogueReader& reader, const QString& id, const QString& language);

} // namespace textgen
