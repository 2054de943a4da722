/*
 * Builds the SQL text for the side-row counts and the clone's copies by plain concatenation. Each
 * id or key passes through sqlQuote, and table, key, product and type column names come unquoted
 * from model::SideTable. Every statement ends in a semicolon.
 */
#include "editing/side_records_sql.h"

#include "shell/sql_text.h"

using namespace Qt::StringLiterals;
using shell::sqlQuote;

namespace editing::side_sql {

QString selectKeys(const model::SideTable& t, model::SideRows rows, const QString& id)
{
    return u"SELECT "_s + t.key + u" FROM "_s + t.name + u" WHERE "_s + t.productColumn + u"="_s + sqlQuote(id)
        + model::laptopCondition(t, rows) + u";"_s;
}

QString selectLaptopKeysTypeFirst(const model::SideTable& t, const QString& id)
{
    if (t.typeColumn.isEmpty())
        return selectKeys(t, model::SideRows::Laptop, id);
    // With a type column the type test comes before the product test, the reverse of the order
    // selectKeys produces for laptop rows.
    return u"SELECT "_s + t.key + u" FROM "_s + t.name + u" WHERE "_s + t.typeColumn + u"='0' AND "_s
        + t.productColumn + u"="_s + sqlQuote(id) + u";"_s;
}

QString selectSiteCharacteristics(const QString& id)
{
    return u"SELECT jell_id FROM jellemzok WHERE jell_site<>'none' AND jell_gep_id="_s + sqlQuote(id) + u";"_s;
}

QString selectRow(const model::SideTable& t, const QString& key, bool newestOnly)
{
    // With newestOnly the matching rows are sorted by key, highest first, and only the first is
    // kept.
    return u"SELECT * FROM "_s + t.name + u" WHERE "_s + t.key + u"="_s + sqlQuote(key)
        + (newestOnly ? u" ORDER BY "_s + t.key + u" DESC LIMIT 1;"_s : u";"_s);
}

QString insertCopy(const model::SideTable& t, const QStringList& values)
{
    // NULL stands in for the key column, so values must list the remaining columns in the table's
    // own order.
    return u"INSERT INTO "_s + t.name + u" VALUES (NULL, "_s + shell::sqlQuoteList(values) + u");"_s;
}

} // namespace editing::side_sql
