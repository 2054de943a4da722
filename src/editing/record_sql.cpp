/*
 * Builds, without running anything, the SQL text of each statement that saving a product or
 * discarding a temporary id's rows needs: the product row, its category rows, re-keyed and
 * discarded side rows, and the fixed price, currency, data-sheet, marker and stock rows. Every
 * value goes through sqlQuote or sqlQuoteList, while table and column names are pasted in as
 * given. The inserts name no columns, so each value list must follow its own table's column order
 * after the leading NULL. That order differs per table: the '0' comes before the id in some and
 * after it in others.
 */
#include "editing/record_sql.h"

#include "model/side_tables.h"
#include "shell/site.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;
using shell::sqlQuote;
using shell::sqlQuoteList;

namespace editing::record_sql {

// values fill the columns after the first, which gets NULL, so their count and order must match
// the table.
QString insertProduct(const QStringList& values)
{
    return u"INSERT INTO laptop_adatbazis VALUES (NULL, "_s + sqlQuoteList(values) + u");"_s;
}

QString updateProduct(const QStringList& columns, const QStringList& values, const QString& id)
{
    // Pairs by position. A value missing at index i becomes an empty QString (QStringList::value),
    // and values beyond the columns are ignored.
    QStringList assignments;
    for (qsizetype i = 0; i < columns.size(); ++i)
        assignments.append(columns.at(i) + u'=' + sqlQuote(values.value(i)));
    return u"UPDATE laptop_adatbazis SET "_s + assignments.join(u", "_s) + u" WHERE id="_s + sqlQuote(id) + u";"_s;
}

QString publishProduct(const QString& id)
{
    return u"UPDATE laptop_adatbazis SET published='1' WHERE id="_s + sqlQuote(id) + u";"_s;
}

QString deleteLaptopCategories(const QString& id)
{
    return u"DELETE FROM product_categories WHERE prod_cat_product_id="_s + sqlQuote(id)
        + u" AND prod_cat_type_id='0';"_s;
}

QString insertLaptopCategory(const QString& id, const QString& categoryId)
{
    // The no-op ON DUPLICATE KEY UPDATE makes a repeat of an existing key succeed instead of
    // failing the statement.
    return u"INSERT INTO product_categories VALUES (NULL, "_s + sqlQuoteList({u"0"_s, id, categoryId})
        + u") ON DUPLICATE KEY UPDATE prod_cat_id=prod_cat_id;"_s;
}

QString rekeySideRows(const model::SideTable& t, const QString& id, const QString& temporaryId)
{
    // Appends whatever laptopCondition gives for the table's rekey setting, so only those rows
    // under the temporary id move.
    return u"UPDATE "_s + t.name + u" SET "_s + t.productColumn + u'=' + sqlQuote(id) + u" WHERE "_s
        + t.productColumn + u'=' + sqlQuote(temporaryId) + model::laptopCondition(t, t.rekey) + u';';
}

QString deleteTemporaryRows(const QString& table, const QString& idColumn, const QString& condition,
                            const QString& temporaryId)
{
    return u"DELETE FROM "_s + table + u" WHERE "_s + idColumn + u'=' + sqlQuote(temporaryId) + condition + u';';
}

QString selectFixPrice(const QString& id)
{
    return u"SELECT fix_id FROM fix_arak WHERE fix_product_id="_s + sqlQuote(id) + u" AND fix_product_type_id='0';"_s;
}

QString updateFixPrices(const QString& id, const QStringList& prices)
{
    QStringList sets;
    // One assignment per site, to fix_ar_ plus the site's suffix, taking the price at that site's
    // index; a shorter prices list leaves the later sites empty.
    for (const shell::Site site : shell::Site::all())
        sets.append(site.suffixed(u"fix_ar_") + u'=' + sqlQuote(prices.value(site.index())));
    return u"UPDATE fix_arak SET "_s + sets.join(u", "_s) + u" WHERE fix_product_id="_s + sqlQuote(id)
        + u" AND fix_product_type_id='0';"_s;
}

QString insertFixPrices(const QString& id, const QStringList& prices)
{
    // Column order here is the product id, type '0', then the prices in list order.
    return u"INSERT INTO fix_arak VALUES (NULL, "_s + sqlQuoteList(QStringList{id, u"0"_s} + prices) + u");"_s;
}

QString selectCurrency(const QString& id)
{
    return u"SELECT prod_val_id FROM product_valuta WHERE prod_val_product_type_id='0' AND prod_val_product_id="_s
        + sqlQuote(id) + u";"_s;
}

QString updateCurrency(const QString& id, const QString& currency)
{
    return u"UPDATE product_valuta SET prod_val_valuta="_s + sqlQuote(currency)
        + u" WHERE prod_val_product_type_id='0' AND prod_val_product_id="_s + sqlQuote(id) + u";"_s;
}

QString insertCurrency(const QString& id, const QString& currency)
{
    return u"INSERT INTO product_valuta VALUES (NULL, "_s + sqlQuoteList({u"0"_s, id, currency}) + u");"_s;
}

QString selectDataSheet(const QString& id)
{
    return u"SELECT pa_id FROM product_adatlap WHERE pa_product_id="_s + sqlQuote(id)
        + u" AND pa_product_type_id='0';"_s;
}

QString updateDataSheet(const QString& id, const QString& sheet)
{
    return u"UPDATE product_adatlap SET pa_adatlap="_s + sqlQuote(sheet) + u" WHERE pa_product_id="_s + sqlQuote(id)
        + u" AND pa_product_type_id='0';"_s;
}

QString insertDataSheet(const QString& id, const QString& sheet)
{
    return u"INSERT INTO product_adatlap VALUES (NULL, "_s + sqlQuoteList({id, u"0"_s, sheet}) + u");"_s;
}

QString selectMarkerA(const QString& id)
{
    // Only the newest matching a_id comes back, so the result has at most one row.
    return u"SELECT a_id FROM a_betu WHERE a_product_id="_s + sqlQuote(id) + u" ORDER BY a_id DESC LIMIT 1;"_s;
}

QString insertMarkerA(const QString& id)
{
    return u"INSERT INTO a_betu VALUES (NULL, "_s + sqlQuote(id) + u") ON DUPLICATE KEY UPDATE a_id=a_id;"_s;
}

QString selectInStock(const QString& id)
{
    return u"SELECT prod_rak_id FROM product_raktaron WHERE prod_rak_product_id="_s + sqlQuote(id)
        + u" AND prod_rak_product_type_id='0' ORDER BY prod_rak_id DESC LIMIT 1;"_s;
}

QString insertInStock(const QString& id)
{
    // Same no-op duplicate handling as the category insert; here the '0' comes before the id.
    return u"INSERT INTO product_raktaron VALUES (NULL, '0', "_s + sqlQuote(id)
        + u") ON DUPLICATE KEY UPDATE prod_rak_id=prod_rak_id;"_s;
}

QString deleteInStock(const QString& id)
{
    return u"DELETE FROM product_raktaron WHERE prod_rak_product_id="_s + sqlQuote(id)
        + u" AND prod_rak_product_type_id='0';"_s;
}

} // namespace editing::record_sql
