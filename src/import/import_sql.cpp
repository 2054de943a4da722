#include "import/import_sql.h"

#include "shell/sql_text.h"

using namespace Qt::StringLiterals;
using shell::sqlQuote;
using shell::sqlQuoteList;

namespace import::import_sql {

QStringList emptyCatalogue()
{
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

QString insertProduct(const QStringList& values)
{
    return u"INSERT INTO laptop_adatbazis VALUES (NULL, "_s + sqlQuoteList(values) + u");"_s;
}

QString insertFixPrices(const QString& id, const QStringList& prices)
{
    return u"INSERT INTO fix_arak VALUES (NULL, "_s + sqlQuoteList(QStringList{id, u"0"_s} + prices) + u");"_s;
}

QString insertCurrency(const QString& id, const QString& currency)
{
    return u"INSERT INTO product_valuta VALUES (NULL, "_s + sqlQuoteList({u"0"_s, id, currency}) + u");"_s;
}

QString insertInStock(const QString& id)
{
    return u"INSERT INTO product_raktaron VALUES (NULL, '0', "_s + sqlQuote(id)
        + u") ON DUPLICATE KEY UPDATE prod_rak_id=prod_rak_id;"_s;
}

} // namespace import::import_sql
