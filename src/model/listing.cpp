/*
 * Builds the product grid's listing SELECT from the selectors and reads back the ids a listing
 * returns. listingSql and startupListingSql join an optional WHERE ... LIKE on the field
 * GetFieldName picks with the ORDER BY and optional LIMIT from GetOrderBy. listedIds runs such a
 * statement and collects the id column in result order.
 */
#include "model/listing.h"

#include <QSqlRecord>

#include "model/product_columns.h"
#include "shell/connection.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;

namespace model {

QString GetFieldName(int index)
{
    if (index >= 0 && index < model::productColumnCount)
        return model::productColumnName(index);
    if (index == 42)
        return u"a_product_id"_s;
    if (index == 43)
        return u"prod_rak_product_id"_s;
    // Indexes outside the product columns, other than 42 and 43, fall back to id. This includes
    // negatives, so a bad selector still names a real column.
    return u"id"_s;
}

QString AddAllFieldNamesToQuery(int /*mode*/)
{
    return u"*"_s;
}

QString GetOrderBy(int sortColumn, int order, int limit)
{
    static const int limits[] = {0, 10, 25, 50, 100, 250, 500, 1000};
    QString clause = u"ORDER BY "_s + GetFieldName(sortColumn) + u' '
        + (order == 0 ? u"ASC"_s : u"DESC"_s);
    // Limit index 3 gives " LIMIT 50". Index 0, or anything outside 1..7, adds no LIMIT, so every
    // row is listed.
    if (limit >= 1 && limit <= 7)
        clause += u" LIMIT "_s + QString::number(limits[limit]);
    return clause;
}

QStringList orderCaptions()
{
    // Index 0 sorts ascending, index 1 descending; the captions say so.
    return {u"Növekvő"_s, u"Csökkenő"_s};
}

QStringList limitCaptions()
{
    return {u"All"_s, u"10"_s, u"25"_s, u"50"_s, u"100"_s, u"250"_s, u"500"_s, u"1000"_s};
}

std::optional<QString> listingSql(const ListingSelection& s)
{
    const qsizetype length = s.searchText.size();
    // A one- or two-character search gives nullopt instead of a statement with a short LIKE
    // pattern.
    if (length == 1 || length == 2)
        return std::nullopt;
    QString where;
    if (length >= 3) {
        where = u"WHERE "_s + GetFieldName(s.searchField) + u" LIKE '%"_s
            + shell::sqlEscapeLike(s.searchText) + u"%'"_s;
    }
    // An empty search leaves two blanks where the condition would stand.
    return u"SELECT "_s + AddAllFieldNamesToQuery(1) + u" FROM laptop_adatbazis "_s + where + u' '
        + GetOrderBy(s.sortColumn, s.order, s.limit) + u';';
}

QString startupListingSql()
{
    return u"SELECT "_s + AddAllFieldNamesToQuery(1) + u" FROM laptop_adatbazis "_s
        + GetOrderBy(defaultSortColumn, defaultOrder, defaultLimit) + u';';
}

std::optional<QStringList> listedIds(shell::Connection& connection, const QString& sql, QString* error)
{
    shell::Query query(connection);
    if (!query.exec(sql)) {
        if (error)
            *error = query.errorText();
        return std::nullopt;
    }
    const int idColumn = query.sqlQuery().record().indexOf(u"id"_s);
    QStringList ids;
    while (query.next())
        ids.append(query.text(idColumn < 0 ? 0 : idColumn));
    return ids;
}

} // namespace model
