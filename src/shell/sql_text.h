#pragma once

#include <QString>
#include <QStringList>

// Every value enters a statement through these helpers, so a quote or backslash in a
// product name, search text or translation can neither break nor alter the statement.
// Ordinary values come out unchanged, keeping statement texts as users know them.
namespace shell {

// The value escaped for a MySQL string literal, without the surrounding quotes.
QString sqlEscape(const QString& value);

// The value as a quoted literal: 'value'.
QString sqlQuote(const QString& value);
inline QString sqlQuote(qint64 value) { return sqlQuote(QString::number(value)); }

// Each value quoted, joined by ", ": the inside of an IN (...) or VALUES (...) list.
QString sqlQuoteList(const QStringList& values);

// Escaped for use inside a quoted LIKE pattern: also % and _ match only themselves.
QString sqlEscapeLike(const QString& value);

} // namespace shell
