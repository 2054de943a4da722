/*
 * Builds the SQL text of the catalogue import: the deletes that clear it, and INSERT statements
 * for products and their fix price and currency rows. Each insert comes either whole or as a row
 * of a shell::RowBatches::Kind (head, separator, tail), so several rows can share one statement.
 * Every row starts with NULL in the id's place, and its values go through sqlQuoteList.
 */
#include "import/import_sql.h"

#include "shell/sql_text.h"

using namespace Qt::StringLiterals;
using shell::sqlQuote;
using shell::sqlQuoteList;

namespace import::import_sql {

QStringList emptyCatalogue()
{
    // Laptops come first, then their side tables. From the shared side tables only the rows of
    // type '0' are removed, so rows of other types stay.
    return {u"DELETE FROM laptop_adatbazis;"_s,
            u"DELETE FROM categories;"_s,
            u"DELETE FROM product_categories WHERE prod_cat_type_id='0';"_s,
            u"DELETE FROM fix_arak WHERE fix_product_type_id='0';"_s,
            u"DELETE FROM product_valuta WHERE prod_val_product_type_id='0';"_s,
            u"DELETE FROM product_raktaron WHERE prod_rak_product_type_id='0';"_s,
            // The markers name laptops by id: the new ones would inherit them.
            u"DELETE FROM a_betu;"_s,
            u"DELETE FROM b_betu;"_s};
}

QString emptyDictionary()
{
    return u"DELETE FROM laptop_adatbazis_forditasok;"_s;
}

shell::RowBatches::Kind productKind()
{
    return {u"INSERT INTO laptop_adatbazis VALUES "_s, u", "_s, u";"_s};
}

QString productRow(const QStringList& values)
{
    // NULL takes the id column's place, so values must be exactly the fields after id.
    return u"(NULL, "_s + sqlQuoteList(values) + u')';
}

QString insertProduct(const QStringList& values)
{
    return shell::statementOf(productKind(), productRow(values));
}

QString insertProductsReturningIds(const QStringList& rows)
{
    // Built by hand rather than through statementOf, so that RETURNING id takes the place of the
    // kind's ';' tail. Each row should be a productRow result.
    return productKind().head + rows.join(productKind().separator) + u" RETURNING id;"_s;
}

shell::RowBatches::Kind fixPricesKind()
{
    return {u"INSERT INTO fix_arak VALUES "_s, u", "_s, u";"_s};
}

QString fixPricesRow(const QString& id, const QStringList& prices)
{
    // The column order is NULL, product id, type '0', then the prices in the order given.
    return u"(NULL, "_s + sqlQuoteList(QStringList{id, u"0"_s} + prices) + u')';
}

shell::RowBatches::Kind currencyKind()
{
    return {u"INSERT INTO product_valuta VALUES "_s, u", "_s, u";"_s};
}

QString currencyRow(const QString& id, const QString& currency)
{
    // Here the type '0' comes before the product id, the reverse of fixPricesRow.
    return u"(NULL, "_s + sqlQuoteList({u"0"_s, id, currency}) + u')';
}

QString insertFixPrices(const QString& id, const QStringList& prices)
{
    return shell::statementOf(fixPricesKind(), fixPricesRow(id, prices));
}

QString insertCurrency(const QString& id, const QString& currency)
{
    return shell::statementOf(currencyKind(), currencyRow(id, currency));
}

} // namespace import::import_sql
