/*
 * Splits SQL script text into statements with a single character scanner, and runs a file's
 * statements one by one on a connection. The scanner tracks whether it is inside a quoted string.
 * Outside quotes it drops comments and cuts at semicolons, trimming each piece and skipping empty
 * ones. runSqlFile stops at the first failing statement, and the statements before it stay run.
 */
#include "model/sql_script.h"

#include <QFile>

#include "common/text.h"
#include "shell/connection.h"

using namespace Qt::StringLiterals;

namespace model {

QStringList splitSqlScript(const QString& script)
{
    QStringList statements;
    QString current;
    const qsizetype n = script.size();
    QChar quote;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = script.at(i);
        // Inside quotes every character is copied. A backslash carries the next character with it,
        // so an escaped quote does not close the string, and a doubled quote keeps the string
        // open.
        if (!quote.isNull()) {
            current += c;
            if (c == u'\\' && i + 1 < n) {
                current += script.at(++i);
            } else if (c == quote) {
                if (i + 1 < n && script.at(i + 1) == quote)
                    current += script.at(++i); // doubled quote
                else
                    quote = QChar();
            }
            continue;
        }
        if (c == u'\'' || c == u'"' || c == u'`') {
            quote = c;
            current += c;
        } else if (c == u'-' && i + 1 < n && script.at(i + 1) == u'-'
                   && (i + 2 >= n || script.at(i + 2).unicode() <= 0x20)) {
            while (i < n && script.at(i) != u'\n')
                ++i;
            current += u'\n';
        } else if (c == u'#') {
            while (i < n && script.at(i) != u'\n')
                ++i;
            current += u'\n';
        } else if (c == u'/' && i + 1 < n && script.at(i + 1) == u'*') {
            i += 2;
            while (i + 1 < n && !(script.at(i) == u'*' && script.at(i + 1) == u'/'))
                ++i;
            // Steps past the closing slash. An unterminated comment swallows the rest of the
            // script.
            ++i;
            current += u' ';
        } else if (c == u';') {
            const QString statement = common::trim(current);
            if (!statement.isEmpty())
                statements.append(statement);
            current.clear();
        } else {
            current += c;
        }
    }
    // Text after the last semicolon still counts as a statement.
    const QString rest = common::trim(current);
    if (!rest.isEmpty())
        statements.append(rest);
    return statements;
}

bool runSqlFile(shell::Connection& connection, const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = u"cannot read "_s + path;
        return false;
    }
    shell::Query query(connection);
    // The file is read as UTF-8, and one Query object runs every statement in turn.
    for (const QString& statement : splitSqlScript(QString::fromUtf8(file.readAll()))) {
        if (!query.exec(statement)) {
            if (error)
                *error = statement.left(200) + u": "_s + query.errorText();
            return false;
        }
    }
    return true;
}

} // namespace model
