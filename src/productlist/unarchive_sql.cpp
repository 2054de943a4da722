/*
 * Builds the SQL text for unarchiving. Values pass through sqlQuote and copied column names are
 * backtick-quoted, while table names, key columns and conditions are put in as given. The archive
 * side always reads from the table name with "archive_" in front.
 */
#include "productlist/unarchive_sql.h"

#include "model/side_tables.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;
using shell::sqlQuote;

namespace productlist::unarchive_sql {

namespace {

QString backticked(const QStringList& columns)
{
    QStringList names;
    for (QString column : columns)
        names.append(u'`' + column.replace(u'`', u"``"_s) + u'`');
    return names.join(u", "_s);
}

} // namespace

QString selectArchivedProduct(const QString& id)
{
    return u"SELECT * FROM archive_laptop_adatbazis WHERE id="_s + sqlQuote(id) + u";"_s;
}

QString selectLiveProduct(const QString& id)
{
    return u"SELECT id FROM laptop_adatbazis WHERE id="_s + sqlQuote(id) + u";"_s;
}

QString selectSerialHolder(const QString& serial, const QString& id)
{
    // Excludes the product's own id, so a live row for the same product is not reported as a
    // serial clash.
    return u"SELECT id FROM laptop_adatbazis WHERE sorszam="_s + sqlQuote(serial) + u" AND id<>"_s + sqlQuote(id)
        + u" LIMIT 1;"_s;
}

QString selectNoRow(const QString& table)
{
    // LIMIT 0 returns no rows but still gives the result's column names.
    return u"SELECT * FROM "_s + table + u" LIMIT 0;"_s;
}

QString archivedCondition(const model::SideTable& table, const QString& productId)
{
    // Adds laptopCondition for the table's archive kind after the product equality.
    return table.productColumn + u"="_s + sqlQuote(productId) + model::laptopCondition(table, table.archive);
}

QString selectTakenKeys(const model::SideTable& table, const QString& productId)
{
    // Returns only the keys that are both in the live table and among this product's archived
    // rows.
    return u"SELECT "_s + table.key + u" FROM "_s + table.name + u" WHERE "_s + table.key + u" IN (SELECT "_s
        + table.key + u" FROM archive_"_s + table.name + u" WHERE "_s + archivedCondition(table, productId)
        + u");"_s;
}

QString copyBack(const QString& table, const QStringList& columns, const QString& condition)
{
    const QString names = backticked(columns);
    // The same names go into both the INSERT and the SELECT list, so archive and live columns are
    // paired by name, not by position.
    return u"INSERT INTO "_s + table + u" ("_s + names + u") SELECT "_s + names + u" FROM archive_"_s + table
        + u" WHERE "_s + condition + u";"_s;
}

QString deleteArchived(const QString& table, const QString& condition)
{
    return u"DELETE FROM archive_"_s + table + u" WHERE "_s + condition + u";"_s;
}

QString selectMissingCategories(const QString& productId)
{
    // The LEFT JOIN with c.cat_id IS NULL keeps only assignments of type '0' whose category is
    // absent from categories; DISTINCT lists each category once.
    return u"SELECT DISTINCT p.prod_cat_category_id FROM product_categories p LEFT JOIN categories c"
           u" ON c.cat_id=p.prod_cat_category_id WHERE p.prod_cat_product_id="_s
        + sqlQuote(productId) + u" AND p.prod_cat_type_id='0' AND c.cat_id IS NULL;"_s;
}

QString selectArchivedCategory(const QString& id)
{
    return u"SELECT cat_category_parent_id FROM archive_categories WHERE cat_id="_s + sqlQuote(id) + u";"_s;
}

QString selectLiveCategory(const QString& id)
{
    return u"SELECT cat_id FROM categories WHERE cat_id="_s + sqlQuote(id) + u";"_s;
}

QString restoreCategory(const QString& id)
{
    // Copies four named columns from the archived category into the live categories table.
    return u"INSERT INTO categories (cat_id, cat_category_name, cat_category_level, cat_category_parent_id)"
           u" SELECT cat_id, cat_category_name, cat_category_level, cat_category_parent_id"
           u" FROM archive_categories WHERE cat_id="_s
        + sqlQuote(id) + u";"_s;
}

} // namespace productlist::unarchive_sql
