#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// The three hand-kept rate tables: exchange rates, taxes and profit margins. Each has
// the same maintenance window; this is what differs between them.
namespace pricing {

enum class RateTable { ExchangeRates, Taxes, ProfitMargins };

struct RateTableDesign {
    QString table;
    QString formName;        // the window's object name
    QString dialogName;      // the record dialog's object name
    QString caption;
    QString gridSql;
    QStringList titles;      // grid column titles, in column order
    QStringList columns;     // id column, key column(s), value column
    QStringList fieldLabels; // record dialog labels for the key(s) and the value
    QString noRowsOnEdit;
    QString noRowOnEdit;
    QString noRowsOnDelete;
    QString noRowOnDelete;
    QString deleteQuestion;
    QString deleteAllQuestion;
    QString badFieldMessage; // empty: the dialog just stays open
};

const RateTableDesign& design(RateTable table);

// One row as the record dialog edits it: id, the key field(s), the value.
struct RateRecord {
    QString id;
    QStringList keys;
    QString value;
};

// Whether Save may accept: every field filled and the value not exactly "0".
bool acceptable(const RateRecord& record);

// The value field's exit rule: empty becomes "0".
QString valueAfterExit(const QString& value);

QString insertSql(RateTable table, const RateRecord& record);
QString updateSql(RateTable table, const RateRecord& record);
QString deleteSql(RateTable table, const QString& id);
QString deleteAllSql(RateTable table);

} // namespace pricing
