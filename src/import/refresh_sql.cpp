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

} // namespace import::refresh_sql
