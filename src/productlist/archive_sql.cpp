/*
 * Builds the SQL text that the archive code runs, as plain strings. Values go through sqlQuote or
 * sqlQuoteList and server column names through columnList, while table, key and column names from
 * the side-table list are pasted in as given. The single-row builders serve archiveOne and the
 * category passes. The list builders serve archiveBatch; they share sideCondition, so a side
 * table's checks, copy and delete all select the same rows.
 */
#include "productlist/archive_sql.h"

#include "model/side_tables.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;
using shell::sqlQuote;

namespace productlist::archive_sql {

QString selectProduct(const QString& id)
{
    return u"SELECT * FROM laptop_adatbazis WHERE id="_s + sqlQuote(id) + u";"_s;
}

QString deleteProduct(const QString& id)
{
    return u"DELETE FROM laptop_adatbazis WHERE id="_s + sqlQuote(id) + u";"_s;
}

QString selectSideKeys(const model::SideTable& t, const QString& productId)
{
    // The product filter followed by laptopCondition for the table's archive rule; sideCondition
    // ends the same way, so the single and batch paths pick the same rows.
    return u"SELECT "_s + t.key + u" FROM "_s + t.name + u" WHERE "_s + t.productColumn + u"="_s
        + sqlQuote(productId) + model::laptopCondition(t, t.archive) + u";"_s;
}

QString selectRow(const QString& table, const QString& key, const QString& value)
{
    return u"SELECT * FROM "_s + table + u" WHERE "_s + key + u"="_s + sqlQuote(value) + u";"_s;
}

QString selectArchived(const QString& table, const QString& key, const QString& value)
{
    // archive_ tables use the source's key column, so the archived copy is looked up under the
    // same key and value.
    return selectRow(u"archive_"_s + table, key, value);
}

QString deleteRows(const QString& table, const QString& key, const QStringList& values)
{
    return u"DELETE FROM "_s + table + u" WHERE "_s + key + u" IN ("_s + shell::sqlQuoteList(values) + u");"_s;
}

QString deleteMarker(const QString& markerTable, const QString& productId)
{
    return u"DELETE FROM "_s + markerTable + u" WHERE a_product_id="_s + sqlQuote(productId) + u";"_s;
}

namespace {

// The names come from the server: a column such as `3g` needs its backticks.
QString columnList(const QStringList& columns)
{
    QStringList names;
    // column is taken by value, so replace leaves the list untouched; a name a`b becomes `a``b`.
    for (QString column : columns)
        names.append(u'`' + column.replace(u'`', u"``"_s) + u'`');
    return names.join(u", "_s);
}

} // namespace

QString insertArchived(const QString& table, const QStringList& columns, const QStringList& values)
{
    return u"INSERT INTO archive_"_s + table + u" ("_s + columnList(columns) + u") VALUES ("_s
        + shell::sqlQuoteList(values) + u");"_s;
}

namespace {

QString inList(const QStringList& ids)
{
    return u" IN ("_s + shell::sqlQuoteList(ids) + u')';
}

QString sideCondition(const model::SideTable& t, const QStringList& ids)
{
    // Shared by the batch builders, so the selects, copies and deletes of one side table cover the
    // same rows.
    return t.productColumn + inList(ids) + model::laptopCondition(t, t.archive);
}

} // namespace

QString selectPresentProducts(const QStringList& ids)
{
    // FOR UPDATE locks the found product rows until the batch's transaction ends.
    return u"SELECT id FROM laptop_adatbazis WHERE id"_s + inList(ids) + u" FOR UPDATE;"_s;
}

QString selectAlreadyArchived(const QStringList& ids)
{
    return u"SELECT id FROM archive_laptop_adatbazis WHERE id"_s + inList(ids) + u';';
}

QString selectAlreadyArchivedSide(const model::SideTable& t, const QStringList& ids)
{
    // Products that already have at least one side row whose key is present in archive_<table>;
    // archiveBatch leaves them to archiveOne.
    return u"SELECT DISTINCT "_s + t.productColumn + u" FROM "_s + t.name + u" WHERE "_s + sideCondition(t, ids)
        + u" AND "_s + t.key + u" IN (SELECT "_s + t.key + u" FROM archive_"_s + t.name + u");"_s;
}

QString selectCategoriesOf(const model::SideTable& t, const QStringList& ids)
{
    return u"SELECT DISTINCT prod_cat_category_id FROM "_s + t.name + u" WHERE "_s + sideCondition(t, ids) + u';';
}

QString selectNoRow(const QString& table)
{
    return u"SELECT * FROM "_s + table + u" LIMIT 0;"_s;
}

QString copyProducts(const QStringList& columns, const QStringList& ids)
{
    // The same column list on both sides, so the copy does not depend on the two tables' column
    // order.
    return u"INSERT INTO archive_laptop_adatbazis ("_s + columnList(columns) + u") SELECT "_s + columnList(columns)
        + u" FROM laptop_adatbazis WHERE id"_s + inList(ids) + u" ORDER BY id;"_s;
}

QString copySideRows(const model::SideTable& t, const QStringList& columns, const QStringList& ids)
{
    return u"INSERT INTO archive_"_s + t.name + u" ("_s + columnList(columns) + u") SELECT "_s + columnList(columns)
        + u" FROM "_s + t.name + u" WHERE "_s + sideCondition(t, ids) + u" ORDER BY "_s + t.key + u';';
}

QString deleteSideRows(const model::SideTable& t, const QStringList& ids)
{
    return u"DELETE FROM "_s + t.name + u" WHERE "_s + sideCondition(t, ids) + u';';
}

QString deleteMarkers(const QString& markerTable, const QStringList& ids)
{
    return u"DELETE FROM "_s + markerTable + u" WHERE a_product_id"_s + inList(ids) + u';';
}

QString deleteProducts(const QStringList& ids)
{
    return u"DELETE FROM laptop_adatbazis WHERE id"_s + inList(ids) + u';';
}

QString selectArchivedCategory(const QString& id)
{
    return u"SELECT cat_id FROM archive_categories WHERE cat_id="_s + sqlQuote(id) + u";"_s;
}

QString selectNewestCategory(const QString& id)
{
    return u"SELECT * FROM categories WHERE cat_id="_s + sqlQuote(id) + u" ORDER BY cat_id DESC LIMIT 1;"_s;
}

QString insertArchivedCategory(const QStringList& values)
{
    // No column list: the values go into archive_categories by position.
    return u"INSERT INTO archive_categories VALUES ("_s + shell::sqlQuoteList(values) + u");"_s;
}

QString selectCategoryIds(bool descending)
{
    return descending ? u"SELECT cat_id FROM categories ORDER BY cat_id DESC;"_s
                      : u"SELECT cat_id FROM categories ORDER BY cat_id ASC;"_s;
}

QString selectCategory(const QString& id)
{
    return selectRow(u"categories"_s, u"cat_id"_s, id);
}

QString deleteCategory(const QString& id)
{
    return u"DELETE FROM categories WHERE cat_id="_s + sqlQuote(id) + u";"_s;
}

QString selectCategoryUse(const QString& id, bool laptopsOnly)
{
    // laptopsOnly adds the prod_cat_type_id '0' filter; otherwise any product_categories row
    // counts as a use.
    return u"SELECT prod_cat_id FROM product_categories WHERE prod_cat_category_id="_s + sqlQuote(id)
        + (laptopsOnly ? u" AND prod_cat_type_id='0';"_s : u";"_s);
}

} // namespace productlist::archive_sql
