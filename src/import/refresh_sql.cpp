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

QString updateNetPrice(const QString& id, const QString& price)
{
    return u"UPDATE laptop_adatbazis SET uj_netto_darabar="_s + shell::sqlQuote(price) + u" WHERE id="_s
        + shell::sqlQuote(id) + u";"_s;
}

namespace {

// SELECT 'a' AS id UNION ALL SELECT 'b' ...: the ids as rows, in order.
QString idRows(const QStringList& ids)
{
    QStringList rows;
    for (const QString& id : ids)
        rows.append(u"SELECT "_s + shell::sqlQuote(id) + u" AS id"_s);
    return rows.join(u" UNION ALL "_s);
}

} // namespace

QString updateNetPrices(const QList<std::pair<QString, QString>>& prices)
{
    QString cases;
    QStringList ids;
    for (const auto& [id, price] : prices) {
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

QString insertInStockOnce(const QStringList& ids)
{
    return u"INSERT INTO product_raktaron SELECT NULL, '0', wanted.id FROM ("_s + idRows(ids)
        + u") AS wanted WHERE NOT EXISTS (SELECT prod_rak_id FROM product_raktaron WHERE "
          u"prod_rak_product_type_id='0' AND prod_rak_product_id=wanted.id);"_s;
}

QString insertMarkersAOnce(const QStringList& ids)
{
    return u"INSERT INTO a_betu SELECT NULL, wanted.id FROM ("_s + idRows(ids)
        + u") AS wanted WHERE NOT EXISTS (SELECT a_id FROM a_betu WHERE a_product_id=wanted.id);"_s;
}

} // namespace import::refresh_sql
