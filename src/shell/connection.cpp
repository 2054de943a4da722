#include "shell/connection.h"

#include <atomic>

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

} // namespace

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
    // The driver talks utf8mb4 by itself. A local server answers at once or not at
    // all, so it gets a short connect time-out; a remote link gets compression and
    // five minutes.
    db.setConnectOptions(isRemote() ? u"CLIENT_COMPRESS;MYSQL_OPT_CONNECT_TIMEOUT=300"_s
                                    : u"MYSQL_OPT_CONNECT_TIMEOUT=15"_s);
    if (!db.open()) {
        m_error = errorMessage(db.lastError());
        return false;
    }
    m_error.clear();
    m_idle.start();
    m_wasOpened = true;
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
    working->open(m_settings);
    return working;
}

bool Connection::reconnect()
{
    QSqlDatabase db = database();
    db.close();
    if (!db.open()) {
        m_error = errorMessage(db.lastError());
        return false;
    }
    m_idle.start();
    return true;
}

bool Connection::ping()
{
    if (!ensureOpen())
        return false;
    Query query(*this);
    return query.exec(u"DO 1;"_s);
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
    const QString head = common::asciiUpper(common::trim(sql).left(9));
    for (const auto& verb : {u"SELECT"_s, u"SHOW"_s, u"DESCRIBE"_s, u"DESC"_s, u"EXPLAIN"_s, u"DO"_s}) {
        if (head.startsWith(verb)
            && (head.size() == verb.size() || head.at(verb.size()).unicode() <= 0x20))
            return true;
    }
    return false;
}

bool Query::isLostConnection(const QString& nativeErrorCode)
{
    // 2006 server gone, 2013 lost during the query, 1927 session killed,
    // 4031 closed by the server for inactivity.
    static const QStringList codes{u"2006"_s, u"2013"_s, u"1927"_s, u"4031"_s};
    return codes.contains(nativeErrorCode);
}

bool Query::execOnce(const QString& sql)
{
    m_query = QSqlQuery(m_connection.database());
    const bool ok = m_query.exec(sql);
    m_connection.noteUsed();
    if (ok) {
        m_error.clear();
        m_nativeCode.clear();
    } else {
        m_error = errorMessage(m_query.lastError());
        m_nativeCode = m_query.lastError().nativeErrorCode();
    }
    return ok;
}

bool Query::exec(const QString& sql)
{
    m_sql = sql;
    // A session lost earlier (and not reopened then) is tried again first.
    if (!m_connection.isConnected())
        m_connection.ensureOpen();
    const bool repeatable = isSafeToRepeat(sql);
    if (!repeatable && m_connection.idleMilliseconds() > idleCheckAfterMs)
        m_connection.ping();
    if (execOnce(sql))
        return true;
    if (!isLostConnection(m_nativeCode))
        return false;
    // Whatever happens next, leave a working session behind for the next statement.
    const QString lostError = m_error;
    if (!m_connection.reconnect()) {
        m_error = lostError;
        return false;
    }
    if (!repeatable)
        return false;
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

} // namespace shell
