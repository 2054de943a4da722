/*
 * Runs a read statement through the MySQL client library on the session that the Qt driver already
 * holds, reading rows unbuffered with mysql_use_result. exec frees any previous result, sends the
 * text, and on a lost connection reconnects and retries once. next fetches rows until the end and
 * then frees the result, and the field accessors read the current row's pointers and lengths in
 * place. finish is the one place that releases the result and resets the row state; it is called
 * by exec, by next at the end of rows, and by the destructor.
 */
#include "shell/streaming_query.h"

#include <charconv>

#include <QSqlDriver>

#include <mysql.h>

#include "shell/connection.h"

using namespace Qt::StringLiterals;

namespace shell {

StreamingQuery::StreamingQuery(Connection& connection) : m_connection(connection) {}

StreamingQuery::~StreamingQuery()
{
    finish();
}

void StreamingQuery::finish()
{
    // Freeing an unbuffered result drains the remaining rows, so the session can take a new
    // statement.
    if (m_result)
        mysql_free_result(m_result); // reads what the server still sends
    m_result = nullptr;
    m_row = nullptr;
    m_lengths = nullptr;
    m_columns = 0;
}

st_mysql* StreamingQuery::session() const
{
    // Returns null when disconnected, when there is no driver, or when its handle is not a MySQL
    // session pointer; callers treat null as not connected.
    if (!m_connection.isConnected())
        return nullptr;
    const QSqlDriver* driver = m_connection.database().driver();
    const QVariant handle = driver ? driver->handle() : QVariant();
    // The driver hands out its session as MYSQL* (some builds name it st_mysql*).
    if (!handle.isValid()
        || (qstrcmp(handle.typeName(), "MYSQL*") != 0 && qstrcmp(handle.typeName(), "st_mysql*") != 0))
        return nullptr;
    // The variant holds the pointer itself, so its data is read as a pointer to a MYSQL*.
    return *static_cast<MYSQL* const*>(handle.constData());
}

bool StreamingQuery::exec(const QString& sql)
{
    finish();
    m_sql = sql;
    m_error.clear();
    if (!m_connection.isConnected())
        m_connection.ensureOpen();
    const QByteArray statement = sql.toUtf8();
    // There are at most two passes: the first one, and one retry after a reconnect.
    for (int attempt = 0; attempt < 2; ++attempt) {
        MYSQL* mysql = session();
        if (!mysql) {
            m_error = notConnectedText(m_connection.errorText());
            return false;
        }
        const bool sent = mysql_real_query(mysql, statement.constData(), statement.size()) == 0;
        m_connection.noteUsed();
        if (sent) {
            m_result = mysql_use_result(mysql);
            if (m_result) {
                m_columns = int(mysql_num_fields(m_result));
                return true;
            }
            // A successful statement without a result set, such as an UPDATE, lands here with
            // errno 0.
            if (mysql_errno(mysql) == 0) {
                m_error = u"The statement returned no rows to read."_s;
                return false;
            }
        }
        m_error = QString::fromUtf8(mysql_error(mysql));
        const QString code = QString::number(mysql_errno(mysql));
        // A session lost between statements: this only reads, so it is sent once more
        // on a new session, unless the old one held state a new one would lack.
        if (attempt > 0 || !Query::isLostConnection(code) || m_connection.holdsSessionState())
            return false;
        // If reopening fails, the message is wrapped by sessionLostText.
        if (!m_connection.reconnect()) {
            m_error = sessionLostText(m_error);
            return false;
        }
    }
    return false;
}

bool StreamingQuery::next()
{
    if (!m_result)
        return false;
    // Each fetch replaces the previous row, so views returned by bytes() no longer hold.
    m_row = mysql_fetch_row(m_result);
    if (m_row) {
        m_lengths = mysql_fetch_lengths(m_result);
        return true;
    }
    // A null row also comes at the normal end of rows; errno tells an interrupted read apart from
    // that end.
    if (MYSQL* mysql = session(); mysql && mysql_errno(mysql) != 0)
        m_error = QString::fromUtf8(mysql_error(mysql));
    finish();
    return false;
}

bool StreamingQuery::isNull(int column) const
{
    // Columns out of range read as NULL rather than failing.
    return !m_row || column < 0 || column >= m_columns || !m_row[column];
}

std::string_view StreamingQuery::bytes(int column) const
{
    if (isNull(column))
        return {};
    return {m_row[column], m_lengths[column]};
}

QString StreamingQuery::text(int column) const
{
    const std::string_view field = bytes(column);
    return QString::fromUtf8(field.data(), qsizetype(field.size()));
}

std::optional<qint64> StreamingQuery::integer(int column) const
{
    if (isNull(column))
        return std::nullopt;
    const std::string_view field = bytes(column);
    qint64 value = 0;
    // The whole field must parse: "12" gives 12, while "12.5" or " 12" give nullopt; from_chars
    // accepts a leading minus but not a plus.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    if (error != std::errc() || end != field.data() + field.size())
        return std::nullopt;
    return value;
}

bool StreamingQuery::flag(int column) const
{
    // NULL and non-integer text both read as false.
    return integer(column).value_or(0) != 0;
}

} // namespace shell
