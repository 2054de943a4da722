/*
 * Builds a product's SKU from its sorszam and gyarto columns: 1234 and Lenovo give "1234/Lenovo".
 */
#include "textgen/product_sku.h"

#include "model/catalogue_reader.h"

using namespace Qt::StringLiterals;

namespace textgen {

QString Generate_product_sku(model::CatalogueReader& reader, const QString& id, const QString& /*language*/)
{
    const model::FieldsLookup row = reader.productFields(id, {u"sorszam"_s, u"gyarto"_s});
    if (!row.found())
        return {};
    return row.value(0) + u'/' + row.value(1);
}

} // namespace textgen
