#include "shell/connection.h"

#include <atomic>

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>

#include "common/text.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace shell {

namespace {

std::atomic<int> connectionCounter{0};

constexpr qint64 idleCheckAfterMs = 20000;

QString errorMessage(const QSqlError& error)
{
    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.text();
    return text;
}

// The first n words of a statement, upper case (A-Z) and single-spaced.
QString firstWords(const QString& sql, int n)
{
    const QStringList words = common::asciiUpper(common::trim(sql).left(64))
                                  .split(QRegularExpression(u"[\\s;(]+"_s), Qt::SkipEmptyParts);
    return words.mid(0, n).join(u' ');
}

// The read or write limit that ends a silent wait first; 0 for none.
int shortestWait(const ConnectionLimits& limits)
{
    int seconds = 0;
    for (int limit : {limits.readSeconds, limits.writeSeconds}) {
        if (limit > 0 && (seconds == 0 || limit < seconds))
            seconds = limit;
    }
    return seconds;
}

bool containsAny(const QString& upperSql, std::initializer_list<QStringView> parts)
{
    for (QStringView part : parts) {
        if (upperSql.contains(part))
            return true;
    }
    return false;
}

// The statement leaves something behind on the session.
bool changesSession(const QString& sql)
{
    const QString head = firstWords(sql, 2);
    const QString upper = common::asciiUpper(sql);
    return head.startsWith(u"SET "_s) || head == u"LOCK TABLES"_s
        || (head.startsWith(u"CREATE"_s) && upper.contains(u"TEMPORARY"_s))
        || containsAny(upper, {u":=", u"INTO @", u"GET_LOCK"});
}

} // namespace

QString sessionModeStatement()
{
    return u"SET SESSION sql_mode = TRIM(BOTH ',' FROM CONCAT(REPLACE(CONCAT(',', @@SESSION.sql_mode, ','), "
           u"',NO_BACKSLASH_ESCAPES,', ','), 'STRICT_ALL_TABLES'));"_s;
}

QString sessionLostText(const QString& cause)
{
    return u"The connection to the database was lost; the statement was not run again on the new "
           u"connection, as it may have taken effect already or depends on the lost session: "_s
        + cause;
}

QString notConnectedText(const QString& cause)
{
    const QString text = u"There is no connection to the database server."_s;
    return cause.isEmpty() ? text : text + u' ' + cause;
}

QString timedOutText(int seconds, const QString& cause)
{
    return u"The database server did not answer within "_s + QString::number(seconds)
        + u" seconds; the statement was given up and not run again: "_s + cause;
}

QString transactionEndedText(const QString& cause)
{
    return u"The database server ended the transaction (%1): the server has undone its changes, and no "
           u"further statement of it is run."_s.arg(cause);
}

QString transactionLostText()
{
    return u"The connection to the database was lost during a transaction: the server has undone its "
           u"changes, and no further statement of it is run."_s;
}

Connection::Connection()
    : m_name(u"varnoka-"_s + QString::number(++connectionCounter))
{
}

Connection::~Connection()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::removeDatabase(m_name);
}

bool Connection::isRemote() const
{
    return IsRemoteServer(m_settings.server);
}

bool Connection::open(const ConnectionSettings& settings)
{
    m_settings = settings;
    QSqlDatabase db = QSqlDatabase::contains(m_name) ? QSqlDatabase::database(m_name, false)
                                                     : QSqlDatabase::addDatabase(u"QMYSQL"_s, m_name);
    if (!db.isValid()) {
        m_error = u"The MySQL driver (QMYSQL) is not available."_s;
        return false;
    }
    db.setHostName(settings.server);
    db.setPort(settings.port);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    db.setDatabaseName(settings.database);
    if (!openDatabase())
        return false;
    m_wasOpened = true;
    return true;
}

bool Connection::openDatabase()
{
    QSqlDatabase db = database();
    // The driver talks utf8mb4 by itself. A local server answers at once or not at
    // all, so it gets a short connect time-out; a remote link gets compression and
    // five minutes, unless the caller set tighter limits.
    const int connectSeconds = m_limits.connectSeconds > 0 ? m_limits.connectSeconds : isRemote() ? 300 : 15;
    QString options = u"MYSQL_OPT_CONNECT_TIMEOUT="_s + QString::number(connectSeconds);
    if (isRemote())
        options.prepend(u"CLIENT_COMPRESS;"_s);
    if (m_limits.readSeconds > 0)
        options += u";MYSQL_OPT_READ_TIMEOUT="_s + QString::number(m_limits.readSeconds);
    if (m_limits.writeSeconds > 0)
        options += u";MYSQL_OPT_WRITE_TIMEOUT="_s + QString::number(m_limits.writeSeconds);
    db.setConnectOptions(options);
    if (!db.open()) {
        m_error = errorMessage(db.lastError());
        return false;
    }
    // Values are escaped with backslashes (sqlEscape), which a session running with
    // NO_BACKSLASH_ESCAPES would read as plain characters, ending a literal early; and
    // a value too long for its column must be refused, never cut, whatever the table's
    // engine. The session's mode is fixed here, whatever the server's default.
    QSqlQuery mode(db);
    if (!mode.exec(sessionModeStatement())) {
        m_error = errorMessage(mode.lastError());
        mode = QSqlQuery();
        db.close();
        return false;
    }
    m_error.clear();
    m_idle.start();
    return true;
}

bool Connection::ensureOpen()
{
    if (isConnected())
        return true;
    return m_wasOpened && reconnect();
}

bool Connection::isConnected() const
{
    if (!QSqlDatabase::contains(m_name))
        return false;
    return QSqlDatabase::database(m_name, false).isOpen();
}

void Connection::close()
{
    if (QSqlDatabase::contains(m_name))
        QSqlDatabase::database(m_name, false).close();
}

QSqlDatabase Connection::database() const
{
    return QSqlDatabase::database(m_name, false);
}

std::unique_ptr<Connection> Connection::openWorkingConnection() const
{
    auto working = std::make_unique<Connection>();
    working->setLimits(m_limits);
    working->open(m_settings);
    return working;
}

void Connection::dropSession()
{
    // The old session's state goes with it; a transaction that was open is over.
    if (m_inTransaction)
        m_transactionLost = true;
    m_sessionState = false;
    database().close();
}

bool Connection::reconnect()
{
    dropSession();
    return openDatabase();
}

bool Connection::ping()
{
    if (!ensureOpen())
        return false;
    QSqlQuery query(database());
    if (query.exec(u"DO 1;"_s)) {
        noteUsed();
        return true;
    }
    m_error = errorMessage(query.lastError());
    if (!Query::isLostConnection(query.lastError().nativeErrorCode()))
        return false;
    query = QSqlQuery();
    const QString lostError = m_error;
    const bool hadState = holdsSessionState();
    const bool reopened = reconnect();
    if (reopened && hadState)
        m_error = lostError;
    return reopened && !hadState;
}

bool Connection::beginTransaction()
{
    // Checked first, so that a session dropped while idle is replaced now and not
    // in the middle of the transaction.
    if (!ping())
        return false;
    QSqlDatabase db = database();
    if (!db.transaction()) {
        m_error = errorMessage(db.lastError());
        return false;
    }
    noteUsed();
    m_inTransaction = true;
    m_transactionLost = false;
    m_transactionEnded.clear();
    return true;
}

bool Connection::commitTransaction()
{
    m_commitErrorCode.clear();
    const bool lost = m_transactionLost;
    const QString ended = m_transactionEnded;
    const bool wasOpen = m_inTransaction;
    m_inTransaction = false;
    m_transactionLost = false;
    m_transactionEnded.clear();
    if (lost) {
        m_error = transactionLostText();
        return false;
    }
    if (!ended.isEmpty()) {
        // Whatever the server still holds of it is undone, never committed.
        database().rollback();
        m_error = transactionEndedText(ended);
        return false;
    }
    if (!wasOpen)
        return false;
    QSqlDatabase db = database();
    if (!db.commit()) {
        m_error = errorMessage(db.lastError());
        m_commitErrorCode = db.lastError().nativeErrorCode();
        return false;
    }
    m_commitErrorCode.clear();
    noteUsed();
    return true;
}

void Connection::rollbackTransaction()
{
    const bool live = m_inTransaction && !m_transactionLost;
    m_inTransaction = false;
    m_transactionLost = false;
    m_transactionEnded.clear();
    if (live) {
        database().rollback();
        noteUsed();
    }
}

void Connection::endTransaction(const QString& cause)
{
    if (m_inTransaction && m_transactionEnded.isEmpty())
        m_transactionEnded = cause;
}

void Connection::noteStatement(const QString& sql)
{
    const QString head = firstWords(sql, 2);
    if (head == u"START TRANSACTION"_s || head.startsWith(u"BEGIN"_s)) {
        m_inTransaction = true;
        m_transactionLost = false;
    } else if (head.startsWith(u"COMMIT"_s) || (head.startsWith(u"ROLLBACK"_s) && head != u"ROLLBACK TO"_s)) {
        m_inTransaction = false;
        m_transactionEnded.clear();
    } else if (changesSession(sql)) {
        m_sessionState = true; // SET @x, CREATE TEMPORARY TABLE, GET_LOCK(), ...
    }
}

qint64 Connection::lastInsertId()
{
    Query query(*this);
    if (query.exec(u"SELECT LAST_INSERT_ID();"_s) && query.next())
        return query.value(0).toLongLong();
    return 0;
}

qint64 Connection::serverThreadId()
{
    Query query(*this);
    if (query.exec(u"SELECT CONNECTION_ID();"_s) && query.next())
        return query.value(0).toLongLong();
    return 0;
}

Query::Query(Connection& connection)
    : m_connection(connection), m_query(connection.database())
{
}

bool Query::isSafeToRepeat(const QString& sql)
{
    const QString head = firstWords(sql, 1);
    const bool reads = head == u"SELECT"_s || head == u"SHOW"_s || head == u"DESCRIBE"_s || head == u"DESC"_s
        || head == u"EXPLAIN"_s || head == u"DO"_s;
    return reads && !dependsOnSession(sql);
}

bool Query::dependsOnSession(const QString& sql)
{
    const QString upper = common::asciiUpper(sql);
    return containsAny(upper, {u"LAST_INSERT_ID", u"CONNECTION_ID", u"FOUND_ROWS", u"ROW_COUNT", u"@"})
        || changesSession(sql);
}

bool Query::isLostConnection(const QString& nativeErrorCode)
{
    // 2006 server gone, 2013 lost during the query, 1927 session killed,
    // 4031 closed by the server for inactivity.
    static const QStringList codes{u"2006"_s, u"2013"_s, u"1927"_s, u"4031"_s};
    return codes.contains(nativeErrorCode);
}

bool Query::endsTransaction(const QString& nativeErrorCode)
{
    // 1213 deadlock: the server has rolled the whole transaction back. 1205 lock wait
    // time-out: only the statement is undone, but the transaction can no longer be
    // completed as its writer meant it.
    return nativeErrorCode == u"1213"_s || nativeErrorCode == u"1205"_s;
}

bool Query::isCommitConflict(const QString& nativeErrorCode)
{
    // 1213: a deadlock, or on a cluster a certification failure (another node's
    // transaction on the same rows was ordered first).
    return nativeErrorCode == u"1213"_s;
}

bool Query::timedOut(qint64 elapsedMs) const
{
    // The driver reports a wait that ran out as a lost session; only the time tells.
    const int seconds = shortestWait(m_connection.limits());
    return seconds > 0 && isLostConnection(m_nativeCode) && elapsedMs >= seconds * 1000 - 250;
}

bool Query::execOnce(const QString& sql)
{
    m_query = QSqlQuery(m_connection.database());
    QElapsedTimer clock;
    clock.start();
    const bool ok = m_query.exec(sql);
    m_connection.noteUsed();
    if (ok) {
        m_error.clear();
        m_nativeCode.clear();
        m_timedOut = false;
        m_connection.noteStatement(sql);
    } else {
        m_error = errorMessage(m_query.lastError());
        m_nativeCode = m_query.lastError().nativeErrorCode();
        m_timedOut = timedOut(clock.elapsed());
    }
    return ok;
}

void Query::noteFailure(const QString& sql, const QString& error)
{
    m_query = QSqlQuery(m_connection.database());
    m_sql = sql;
    m_error = error;
    m_nativeCode.clear();
}

bool Query::refuse(const QString& error)
{
    m_query = QSqlQuery(m_connection.database());
    m_error = error;
    m_nativeCode.clear();
    return false;
}

bool Query::exec(const QString& sql)
{
    m_sql = sql;
    m_sessionLost = false;
    // A session lost earlier (and not reopened then) is tried again first.
    if (!m_connection.isConnected())
        m_connection.ensureOpen();
    if (m_connection.transactionLost() || m_connection.transactionEnded()) {
        const QString refusal = m_connection.transactionLost()
            ? transactionLostText()
            : transactionEndedText(m_connection.transactionEndedCause());
        // Ending the transaction by statement ends the refusals too.
        const QString head = firstWords(sql, 2);
        if (head.startsWith(u"COMMIT"_s) || (head.startsWith(u"ROLLBACK"_s) && head != u"ROLLBACK TO"_s))
            m_connection.rollbackTransaction();
        return refuse(refusal);
    }
    const bool repeatable = isSafeToRepeat(sql) && !m_connection.holdsSessionState();
    if (!repeatable && m_connection.idleMilliseconds() > idleCheckAfterMs) {
        const bool hadState = m_connection.holdsSessionState();
        if (!m_connection.ping() && hadState)
            return refuse(m_connection.transactionLost() ? transactionLostText()
                                                         : sessionLostText(m_connection.errorText()));
    }
    // A closed session would only answer with an empty error.
    if (!m_connection.isConnected())
        return refuse(notConnectedText(m_connection.errorText()));
    if (execOnce(sql))
        return true;
    if (endsTransaction(m_nativeCode))
        m_connection.endTransaction(m_error);
    if (!isLostConnection(m_nativeCode))
        return false;
    m_sessionLost = true;
    if (m_timedOut) {
        // Run again, it would only wait as long once more. The session is reopened
        // when next used; a server that still does not answer then fails that statement.
        m_connection.dropSession();
        return refuse(timedOutText(shortestWait(m_connection.limits()), m_error));
    }
    // Whatever happens next, leave a working session behind for the next statement.
    const QString lostError = m_error;
    if (!m_connection.reconnect()) {
        m_error = lostError;
        return false;
    }
    if (m_connection.transactionLost())
        return refuse(transactionLostText());
    if (!repeatable)
        return refuse(sessionLostText(lostError));
    return execOnce(sql);
}

QString Query::text(int index) const
{
    const QVariant v = m_query.value(index);
    return v.isNull() ? QString() : v.toString();
}

QString Query::text(const QString& column) const
{
    const QVariant v = m_query.value(column);
    return v.isNull() ? QString() : v.toString();
}

void Exception_Found(Interaction& io, const QString& sql, const QString& message)
{
    io.queryError(sql, message);
}

bool RunQuery(Interaction& io, Query& query, const QString& sql)
{
    if (query.exec(sql))
        return true;
    Exception_Found(io, sql, query.errorText());
    return false;
}

std::optional<QString> firstValue(Interaction& io, Query& query, const QString& sql, const QString& fallback)
{
    if (!RunQuery(io, query, sql))
        return std::nullopt;
    return query.next() ? query.text(0) : fallback;
}

} // namespace shell
