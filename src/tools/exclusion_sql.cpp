/*
 * Builds the SQL text for the warehouse exclusion tool: the filtered listing, the two choice
 * lists, and single-row insert, update and delete, with every value passed through shell::sqlQuote
 * or sqlQuoteList rather than spliced in raw.
 */
#include "tools/exclusion_sql.h"

#include <QStringList>

#include "shell/sql_text.h"

using namespace Qt::StringLiterals;

namespace tools::exclusion_sql {

QString selectExclusions(const QString& site, const QString& manufacturer)
{
    QStringList conditions;
    // Each filter is added only when it holds a real value, so site "HU" with manufacturer "ALL"
    // gives a single condition on ex_wh_site, and two unset filters give no WHERE clause at all.
    if (!site.isEmpty() && site != u"ALL"_s)
        conditions.append(u"ex_wh_site="_s + shell::sqlQuote(site));
    if (!manufacturer.isEmpty() && manufacturer != u"ALL"_s)
        conditions.append(u"ex_wh_manufacturer="_s + shell::sqlQuote(manufacturer));
    const QString where = conditions.isEmpty() ? QString() : u"WHERE "_s + conditions.join(u" AND "_s);
    // The LEFT JOIN keeps exclusions whose warehouse row is gone; for those, b.id and b.megnevezes
    // come back NULL.
    return u"SELECT a.ex_wh_id, a.ex_wh_wh_id, a.ex_wh_site, a.ex_wh_manufacturer, b.id, b.megnevezes "
           u"FROM exclusion_warehouse a LEFT JOIN nagyraktarak b ON a.ex_wh_wh_id=b.id "_s
        + where + u" ORDER BY ex_wh_id ASC;"_s;
}

QString selectManufacturers()
{
    return u"SELECT gyarto FROM laptop_adatbazis ORDER BY id ASC;"_s;
}

QString selectWarehouses()
{
    return u"SELECT id, megnevezes FROM nagyraktarak ORDER BY id ASC;"_s;
}

QString insertExclusion(const QString& warehouseId, const QString& site, const QString& manufacturer)
{
    // The values follow the table's column order, with NULL for the first column.
    return u"INSERT INTO exclusion_warehouse VALUES (NULL, "_s
        + shell::sqlQuoteList({warehouseId, site, manufacturer}) + u");"_s;
}

QString updateExclusion(const QString& id, const QString& warehouseId, const QString& site, const QString& manufacturer)
{
    return u"UPDATE exclusion_warehouse SET ex_wh_wh_id="_s + shell::sqlQuote(warehouseId) + u", ex_wh_site="_s
        + shell::sqlQuote(site) + u", ex_wh_manufacturer="_s + shell::sqlQuote(manufacturer) + u" WHERE ex_wh_id="_s
        + shell::sqlQuote(id) + u";"_s;
}

QString deleteExclusion(const QString& id)
{
    return u"DELETE FROM exclusion_warehouse WHERE ex_wh_id="_s + shell::sqlQuote(id) + u";"_s;
}

QString deleteAllExclusions()
{
    return u"DELETE FROM exclusion_warehouse;"_s;
}

} // namespace tools::exclusion_sql
