/*
 * Builds the SQL text of the marker and flag statements as plain strings, quoting each value with
 * sqlQuote or sqlQuoteList. Single-row inserts come from shell::statementOf, given a Kind (prefix,
 * separator, suffix) and a row. The same Kind and row builders therefore feed both one-off
 * statements and merged batches.
 */
#include "model/marker_sql.h"

#include "shell/sql_text.h"

using namespace Qt::StringLiterals;
using shell::sqlQuote;

namespace model::marker_sql {

QString selectMarkerA(const QString& id)
{
    return u"SELECT a_id FROM a_betu WHERE a_product_id="_s + sqlQuote(id) + u";"_s;
}

QString insertMarkerAOnce(const QString& id)
{
    // NULL, not '': the server runs in strict mode. A marker is there once: one that
    // another session (or server) added meanwhile stays as it is, with its place.
    return shell::statementOf(markerAOnceKind(), markerAOnceRow(id));
}

shell::RowBatches::Kind markerAOnceKind()
{
    // ON DUPLICATE KEY UPDATE a_id=a_id changes nothing on a duplicate, so an existing marker row
    // keeps its a_id.
    return {u"INSERT INTO a_betu VALUES "_s, u", "_s, u" ON DUPLICATE KEY UPDATE a_id=a_id;"_s};
}

QString markerAOnceRow(const QString& id)
{
    // For id 17 this gives (NULL, '17'); B inserts reuse the same row shape.
    return u"(NULL, "_s + sqlQuote(id) + u')';
}

shell::RowBatches::Kind markerBKind()
{
    return {u"INSERT INTO b_betu VALUES "_s, u", "_s, u" ON DUPLICATE KEY UPDATE a_id=a_id;"_s};
}

// table is inserted unquoted, as an identifier; the callers shown pass only the two marker table
// names.
QString truncateMarkers(const QString& table)
{
    return u"TRUNCATE TABLE "_s + table + u";"_s;
}

QString selectMarkersA()
{
    return u"SELECT a_id, a_product_id FROM a_betu ORDER BY a_id DESC;"_s;
}

QString deleteMarkersB()
{
    return u"DELETE FROM b_betu;"_s;
}

QString insertMarkerB(const QString& id)
{
    // B rows share A's two-value shape, so markerAOnceRow serves both tables.
    return shell::statementOf(markerBKind(), markerAOnceRow(id));
}

QString deleteMarkersA(const QStringList& markerIds)
{
    return u"DELETE FROM a_betu WHERE a_id IN ("_s + shell::sqlQuoteList(markerIds) + u");"_s;
}

QString selectMarkersAById(const QStringList& markerIds)
{
    return u"SELECT a_id FROM a_betu WHERE a_id IN ("_s + shell::sqlQuoteList(markerIds) + u");"_s;
}

QString selectMarkedIds(const QString& table)
{
    return u"SELECT a_product_id FROM "_s + table + u" ORDER BY a_id ASC;"_s;
}

QString updateFlag(const QString& column, const QString& id, const QString& value)
{
    // column is inserted as an identifier, unquoted, while value and id are quoted.
    return u"UPDATE laptop_adatbazis SET "_s + column + u"="_s + sqlQuote(value) + u" WHERE id="_s + sqlQuote(id)
        + u";"_s;
}

QString selectInStock(const QString& id)
{
    return u"SELECT prod_rak_id FROM product_raktaron WHERE prod_rak_product_type_id='0' AND prod_rak_product_id="_s
        + sqlQuote(id) + u";"_s;
}

shell::RowBatches::Kind inStockKind()
{
    return {u"INSERT INTO product_raktaron VALUES "_s, u", "_s, u" ON DUPLICATE KEY UPDATE prod_rak_id=prod_rak_id;"_s};
}

QString inStockRow(const QString& id)
{
    // Type id '0' matches the filter that selectInStock and deleteInStock use.
    return u"(NULL, '0', "_s + sqlQuote(id) + u')';
}

QString insertInStock(const QString& id)
{
    return shell::statementOf(inStockKind(), inStockRow(id));
}

QString deleteInStock(const QString& id)
{
    return u"DELETE FROM product_raktaron WHERE prod_rak_product_type_id='0' AND prod_rak_product_id="_s
        + sqlQuote(id) + u";"_s;
}

QString selectIdBySerial(const QString& serial)
{
    return u"SELECT id FROM laptop_adatbazis WHERE sorszam="_s + sqlQuote(serial) + u";"_s;
}

} // namespace model::marker_sql
