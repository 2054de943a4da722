/*
 * Builds the SQL text for the product commands: deleting one product and its side rows, Delete
 * All, the data-sheet rows and the unpublished-product lookup. Each function only returns a
 * statement and runs nothing, so the callers decide the order and check the results. Product ids
 * pass through shell::sqlQuote. Table and column names from a SideTable or a marker table name are
 * joined in as given. In every statement that filters on a type column, the value '0' is the
 * laptop type.
 */
#include "productlist/bulk_sql.h"

#include "model/marker_sql.h"
#include "model/side_tables.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;
using shell::sqlQuote;

namespace productlist::bulk_sql {

QString deleteProduct(const QString& id)
{
    return u"DELETE FROM laptop_adatbazis WHERE id="_s + sqlQuote(id) + u";"_s;
}

QString deleteProductCategories(const QString& id)
{
    return u"DELETE FROM product_categories WHERE prod_cat_product_id="_s + sqlQuote(id)
        + u" AND prod_cat_type_id='0';"_s;
}

QString deleteProductFixPrices(const QString& id)
{
    return u"DELETE FROM fix_arak WHERE fix_product_id="_s + sqlQuote(id) + u" AND fix_product_type_id='0';"_s;
}

QString deleteProductCurrency(const QString& id)
{
    return u"DELETE FROM product_valuta WHERE prod_val_product_id="_s + sqlQuote(id)
        + u" AND prod_val_product_type_id='0';"_s;
}

QString deleteProductStock(const QString& id)
{
    return model::marker_sql::deleteInStock(id);
}

QString deleteProductExtraTexts(const QString& id)
{
    return u"DELETE FROM extra_jellemzo WHERE ex_product_type_id='0' AND ex_product_id="_s + sqlQuote(id) + u";"_s;
}

QString deleteProductModules(const QString& id)
{
    return u"DELETE FROM modules WHERE mod_product_type_id='0' AND mod_product_id="_s + sqlQuote(id) + u";"_s;
}

QString deleteProductDescriptions(const QString& id)
{
    // Unlike the other side-row deletes, this one has no type filter: every description row of the
    // id goes.
    return u"DELETE FROM laptop_description WHERE lt_laptop_id="_s + sqlQuote(id) + u";"_s;
}

QString deleteProductDataSheet(const QString& id)
{
    return u"DELETE FROM product_adatlap WHERE pa_product_id="_s + sqlQuote(id) + u" AND pa_product_type_id='0';"_s;
}

QString countProducts()
{
    return u"SELECT COUNT(*) FROM laptop_adatbazis;"_s;
}

QString truncateProducts()
{
    return u"TRUNCATE TABLE laptop_adatbazis;"_s;
}

QString deleteAllSideRows(const model::SideTable& t)
{
    // A table that is not marked for laptop-only deletion, or that has no type column to filter
    // on, is emptied completely.
    if (t.deleteAll != model::SideRows::Laptop || t.typeColumn.isEmpty())
        return u"DELETE FROM "_s + t.name + u";"_s;
    QString where = t.typeColumn + u"='0'"_s;
    // A row that names a laptop as the other product goes too.
    if (!t.otherTypeColumn.isEmpty())
        where += u" OR "_s + t.otherTypeColumn + u"='0'"_s;
    // Example: a table with typeColumn t and otherTypeColumn o gives "DELETE FROM name WHERE t='0'
    // OR o='0';".
    return u"DELETE FROM "_s + t.name + u" WHERE "_s + where + u";"_s;
}

QString deleteAllMarkers(const QString& markerTable)
{
    // The marker table name is joined in unquoted, exactly as the caller passes it.
    return u"DELETE FROM "_s + markerTable + u";"_s;
}

QString truncateDataSheets()
{
    return u"TRUNCATE TABLE product_adatlap;"_s;
}

QString selectProductIds(bool descending)
{
    return descending ? u"SELECT id FROM laptop_adatbazis ORDER BY id DESC;"_s
                      : u"SELECT id FROM laptop_adatbazis ORDER BY id ASC;"_s;
}

QString selectDataSheet(const QString& id)
{
    // Only the newest data sheet of the product, the one with the highest pa_id, is read.
    return u"SELECT pa_adatlap FROM product_adatlap WHERE pa_product_type_id='0' AND pa_product_id="_s + sqlQuote(id)
        + u" ORDER BY pa_id DESC LIMIT 1;"_s;
}

QString insertDataSheet(const QString& id)
{
    // The values are positional, so this depends on the column order of product_adatlap; NULL
    // leaves the id to the server.
    return u"INSERT INTO product_adatlap VALUES (NULL, "_s + sqlQuote(id) + u", '0', '1');"_s;
}

QString selectUnpublishedIds()
{
    return u"SELECT id FROM laptop_adatbazis WHERE published='0';"_s;
}

} // namespace productlist::bulk_sql
