/*
 * Builds the supplier refresh's SQL: a read of the products and of the type '0' stock flags, one
 * batched net price update, and one batched flag delete, each with its values quoted.
 */
#include "import/refresh_sql.h"

#include "shell/sql_text.h"

using namespace Qt::StringLiterals;

namespace import::refresh_sql {

QString selectProducts()
{
    return u"SELECT id, product_number, published, uj_netto_darabar, nagyraktar, gyarto, nev FROM laptop_adatbazis "
           u"ORDER BY id ASC;"_s;
}

QString selectInStock()
{
    return u"SELECT DISTINCT prod_rak_product_id FROM product_raktaron WHERE prod_rak_product_type_id='0';"_s;
}

QString updateNetPrices(const QList<std::pair<QString, QString>>& prices)
{
    QString cases;
    QStringList ids;
    for (const auto& [id, price] : prices) {
        // One CASE arm per pair: [(7, 10.5), (9, 20)] gives WHEN '7' THEN '10.5' WHEN '9' THEN
        // '20'. The IN list holds the same ids, so no other row is touched.
        cases += u" WHEN "_s + shell::sqlQuote(id) + u" THEN "_s + shell::sqlQuote(price);
        ids.append(id);
    }
    return u"UPDATE laptop_adatbazis SET uj_netto_darabar=CASE id"_s + cases + u" END WHERE id IN ("_s
        + shell::sqlQuoteList(ids) + u");"_s;
}

QString deleteInStock(const QStringList& ids)
{
    return u"DELETE FROM product_raktaron WHERE prod_rak_product_type_id='0' AND prod_rak_product_id IN ("_s
        + shell::sqlQuoteList(ids) + u");"_s;
}

} // namespace import::refresh_sql
