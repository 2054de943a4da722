/*
 * Describes the three rate tables and builds their SQL. design returns a static description of
 * each table: its name, grid query, columns, labels and messages. The statement builders take
 * column names from it, so a record's keys line up with the columns between the id and the value.
 * Exchange rates are the only table whose entered text is changed: their keys are upper-cased on
 * insert, and their value is normalised on insert and update.
 */
#include "pricing/rate_tables.h"

#include "common/numeric.h"
#include "common/text.h"
#include "shell/app_state.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;
using shell::sqlQuote;

namespace pricing {

const RateTableDesign& design(RateTable table)
{
    static const RateTableDesign exchange{
        u"exchange_rates"_s, u"TForm15"_s, u"TForm16"_s, u"SET Exchange Rates"_s,
        u"SELECT * FROM exchange_rates ORDER BY er_id DESC;"_s,
        {u"ID"_s, u"FROM"_s, u"TO"_s, u"VALUE"_s},
        {u"er_id"_s, u"er_from"_s, u"er_to"_s, u"er_value"_s},
        {u"FROM:"_s, u"TO:"_s, u"VALUE:"_s},
        u"No records in database"_s, u"No record selected"_s,
        u"No records in database"_s, u"No record selected"_s,
        u"Do you want to delete the selected record?"_s, u"Empty database?"_s,
        u"Valamelyik mezo nem megfelelo"_s};
    static const RateTableDesign taxes{
        u"taxes"_s, u"TForm17"_s, u"TForm18"_s, u"Taxes"_s,
        u"SELECT * FROM taxes ORDER BY tax_id ASC;"_s,
        {u"ID"_s, u"Country"_s, u"Value"_s},
        {u"tax_id"_s, u"tax_country"_s, u"tax_value"_s},
        {u"COUNTRY: "_s, u"VALUE (%):"_s},
        u"No records in database."_s, u"No record is selected"_s,
        u"No records in database"_s, u"No record is selected"_s,
        u"Delete record?"_s, u"Delete all records?"_s, QString()};
    static const RateTableDesign margins{
        u"profit_margins"_s, u"TForm19"_s, u"TForm20"_s, u"Profit Margins"_s,
        u"SELECT * FROM profit_margins ORDER BY profit_id ASC;"_s,
        {u"ID"_s, u"FROM Country"_s, u"TO Country"_s, u"VALUE (%)"_s},
        {u"profit_id"_s, u"profit_from"_s, u"profit_to"_s, u"profit_value"_s},
        {u"FROM:"_s, u"TO:"_s, u"VALUE (%): "_s},
        u"No records in database"_s, u"No record is selected"_s,
        u"No records in database"_s, u"No record is selected"_s,
        u"Delete selected record?"_s, u"Delete all records?"_s, QString()};
    // Any value not matched above, including ProfitMargins, returns the margins design.
    switch (table) {
    case RateTable::ExchangeRates: return exchange;
    case RateTable::Taxes: return taxes;
    case RateTable::ProfitMargins: break;
    }
    return margins;
}

bool acceptable(const RateRecord& record)
{
    for (const QString& key : record.keys) {
        if (key.isEmpty())
            return false;
    }
    // Only the exact text "0" is refused, so "0.0" or "00" are accepted.
    return !record.value.isEmpty() && record.value != u"0"_s;
}

QString valueAfterExit(const QString& value)
{
    return value.isEmpty() ? u"0"_s : value;
}

namespace {

// Exchange rates store the value normalised; the others keep it as typed.
QString storedValue(RateTable table, const QString& value)
{
    return table == RateTable::ExchangeRates
        ? common::MakeValidNumericValue(value, shell::appState().separator)
        : value;
}

} // namespace

QString insertSql(RateTable table, const RateRecord& r)
{
    const RateTableDesign& d = design(table);
    QStringList keys = r.keys;
    if (table == RateTable::ExchangeRates) {
        for (QString& key : keys)
            key = common::asciiUpper(key);
    }
    // The id is sent as NULL, and the keys follow in record order, which relies on the table's
    // columns being in the same order as the design's column list.
    QString sql = u"INSERT INTO "_s + d.table + u" VALUES (NULL"_s;
    for (const QString& key : std::as_const(keys))
        sql += u", "_s + sqlQuote(key);
    return sql + u", "_s + sqlQuote(storedValue(table, r.value)) + u");"_s;
}

QString updateSql(RateTable table, const RateRecord& r)
{
    const RateTableDesign& d = design(table);
    QString sql = u"UPDATE "_s + d.table + u" SET "_s;
    // Key i goes to column i + 1, skipping the id column; unlike in insertSql, keys are not
    // upper-cased here.
    for (int i = 0; i < r.keys.size(); ++i)
        sql += d.columns.at(i + 1) + u"="_s + sqlQuote(r.keys.at(i)) + u", "_s;
    return sql + d.columns.last() + u"="_s + sqlQuote(storedValue(table, r.value)) + u" WHERE "_s
        + d.columns.first() + u"="_s + sqlQuote(r.id) + u";"_s;
}

QString deleteSql(RateTable table, const QString& id)
{
    const RateTableDesign& d = design(table);
    return u"DELETE FROM "_s + d.table + u" WHERE "_s + d.columns.first() + u"="_s + sqlQuote(id) + u";"_s;
}

QString deleteAllSql(RateTable table)
{
    // TRUNCATE empties the whole table in a single statement.
    return u"TRUNCATE TABLE "_s + design(table).table + u";"_s;
}

} // namespace pricing
