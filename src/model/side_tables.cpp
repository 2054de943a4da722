/*
 * Defines the registry of side tables as a function-local static list, built on the first call,
 * and looks entries up in it by name. Each entry pairs a table's key, product-id and type columns
 * with a SideRows choice for each product-wide operation, in the field order named above the list.
 * laptopCondition turns such a choice into the SQL filter on the type column. A second static list
 * names tables kept out of the registry.
 */
#include "model/side_tables.h"

#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace model {

namespace {

// Short aliases for the enum's own values keep each registry row to two lines.
constexpr SideRows None = SideRows::None;
constexpr SideRows Laptop = SideRows::Laptop;
constexpr SideRows AnyType = SideRows::AnyType;

} // namespace

const QList<SideTable>& sideTables()
{
    // name, key, product id, type, other type; archive, rekey, discard, deleteAll, count, copy
    static const QList<SideTable> tables{
        {u"product_categories"_s, u"prod_cat_id"_s, u"prod_cat_product_id"_s, u"prod_cat_type_id"_s, {},
         Laptop, Laptop, Laptop, Laptop, Laptop, Laptop},
        {u"fix_arak"_s, u"fix_id"_s, u"fix_product_id"_s, u"fix_product_type_id"_s, {},
         Laptop, None, None, Laptop, None, None},
        {u"product_raktaron"_s, u"prod_rak_id"_s, u"prod_rak_product_id"_s, u"prod_rak_product_type_id"_s, {},
         None, None, None, Laptop, None, None},
        {u"extra_jellemzo"_s, u"ex_id"_s, u"ex_product_id"_s, u"ex_product_type_id"_s, {},
         Laptop, AnyType, Laptop, Laptop, AnyType, Laptop},
        {u"modules"_s, u"mod_id"_s, u"mod_product_id"_s, u"mod_product_type_id"_s, {},
         None, None, Laptop, Laptop, None, None},
        {u"product_valuta"_s, u"prod_val_id"_s, u"prod_val_product_id"_s, u"prod_val_product_type_id"_s, {},
         Laptop, None, None, Laptop, None, None},
        {u"laptop_description"_s, u"lt_id"_s, u"lt_laptop_id"_s, {}, {},
         Laptop, None, None, Laptop, Laptop, None},
        {u"product_adatlap"_s, u"pa_id"_s, u"pa_product_id"_s, u"pa_product_type_id"_s, {},
         Laptop, None, None, Laptop, None, None},
        {u"modules_hu"_s, u"mod_id"_s, u"mod_product_id"_s, u"mod_product_type_id"_s, {},
         Laptop, AnyType, AnyType, Laptop, AnyType, Laptop},
        {u"modules_sk"_s, u"mod_id"_s, u"mod_product_id"_s, u"mod_product_type_id"_s, {},
         Laptop, AnyType, AnyType, Laptop, AnyType, Laptop},
        {u"modules_cz"_s, u"mod_id"_s, u"mod_product_id"_s, u"mod_product_type_id"_s, {},
         Laptop, AnyType, AnyType, Laptop, AnyType, Laptop},
        {u"parameters"_s, u"param_id"_s, u"param_product_id"_s, u"param_product_type_id"_s, {},
         None, AnyType, AnyType, Laptop, Laptop, None},
        {u"product_custom_fields"_s, u"pcf_id"_s, u"pcf_product_id"_s, u"pcf_product_type_id"_s, {},
         None, Laptop, Laptop, Laptop, Laptop, Laptop},
        {u"product_blogs"_s, u"prod_blog_id"_s, u"prod_blog_product_id"_s, u"prod_blog_product_type_id"_s, {},
         Laptop, Laptop, Laptop, Laptop, Laptop, Laptop},
        {u"related_products"_s, u"rel_id"_s, u"rel_product_id"_s, u"rel_product_type_id"_s,
         u"rel_related_product_type_id"_s, None, AnyType, AnyType, Laptop, AnyType, AnyType},
        {u"related_categories"_s, u"rel_id"_s, u"rel_product_id"_s, u"rel_product_type_id"_s, {},
         None, AnyType, AnyType, Laptop, Laptop, None},
        {u"jellemzok"_s, u"jell_id"_s, u"jell_gep_id"_s, {}, {},
         None, Laptop, Laptop, None, Laptop, None},
    };
    return tables;
}

const SideTable& sideTable(const QString& name)
{
    for (const SideTable& table : sideTables()) {
        // A linear scan of the 17 entries. modules and its three language copies share their key
        // and column names, so only the table name tells them apart.
        if (table.name == name)
            return table;
    }
    // qFatal ends the process, so control never reaches the end of the function without a
    // reference to return.
    qFatal("no side table %s", qPrintable(name));
}

QString laptopCondition(const SideTable& table, SideRows rows)
{
    // Example: product_categories with Laptop gives " AND prod_cat_type_id='0'". With AnyType or
    // None, or for laptop_description and jellemzok, whose type column is empty, the result is an
    // empty string and the caller's condition is unchanged.
    if (rows != SideRows::Laptop || table.typeColumn.isEmpty())
        return {};
    return u" AND "_s + table.typeColumn + u"='0'"_s;
}

const QList<OtherProductTable>& otherProductTables()
{
    // Kept apart from sideTables(), so no operation that walks the registry touches these tables.
    static const QList<OtherProductTable> tables{
        {u"a_betu"_s, u"the A marker set: model/markers"_s},
        {u"b_betu"_s, u"the B marker set: model/markers"_s},
    };
    return tables;
}

} // namespace model
