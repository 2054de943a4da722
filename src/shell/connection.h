#pragma once

#include <memory>

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include "shell/server_config.h"

namespace shell {

class Interaction;

// One database session. Owns its QSqlDatabase under a unique connection name and
// removes it again on destruction.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Applies the settings (compression and the long connect time-out only for a
    // remote server) and connects. False with errorText() when it fails.
    bool open(const ConnectionSettings& settings);
    bool isConnected() const;
    // Opened successfully at least once: a session that is lost afterwards is still
    // this program's connection and is reopened when next used.
    bool wasOpened() const { return m_wasOpened; }
    // Reopens a lost session; false when it cannot be (or was never opened).
    bool ensureOpen();
    void close();

    // A new session with this one's settings: the way every command, dialog and
    // timer gets a connection of its own. May come back not connected.
    std::unique_ptr<Connection> openWorkingConnection() const;

    const ConnectionSettings& settings() const { return m_settings; }
    bool isRemote() const;
    QString errorText() const { return m_error; }
    QSqlDatabase database() const;
    QString connectionName() const { return m_name; }

    // Checks the session and reconnects when it was lost.
    bool ping();

    // The key the last INSERT on this session produced.
    qint64 lastInsertId();

    // Reopens after a lost session; used by Query.
    bool reconnect();
    void noteUsed() { m_idle.restart(); }
    qint64 idleMilliseconds() const { return m_idle.isValid() ? m_idle.elapsed() : 0; }

    // Test hook: the server-side id of this session.
    qint64 serverThreadId();

private:
    QString m_name;
    ConnectionSettings m_settings;
    QString m_error;
    QElapsedTimer m_idle;
    bool m_wasOpened = false;
};

// A statement runner on a connection. A statement interrupted by a lost session is
// run again once after reconnecting when it is safe to repeat (it only reads);
// before a writing statement on a session idle for a while, the session is checked
// first, so a dropped session is noticed before anything is sent.
class Query {
public:
    explicit Query(Connection& connection);

    bool exec(const QString& sql);
    bool next() { return m_query.next(); }
    bool first() { return m_query.first(); }
    bool isActive() const { return m_query.isActive(); }
    int size() const { return m_query.size(); }
    int numRowsAffected() const { return m_query.numRowsAffected(); }

    QVariant value(int index) const { return m_query.value(index); }
    QVariant value(const QString& column) const { return m_query.value(column); }
    // Field as text, the way values are compared throughout the program.
    QString text(int index) const;
    QString text(const QString& column) const;

    QString lastSql() const { return m_sql; }
    QString errorText() const { return m_error; }
    QSqlQuery& sqlQuery() { return m_query; }
    Connection& connection() { return m_connection; }

    static bool isSafeToRepeat(const QString& sql);
    static bool isLostConnection(const QString& nativeErrorCode);

private:
    bool execOnce(const QString& sql);

    Connection& m_connection;
    QSqlQuery m_query;
    QString m_sql;
    QString m_error;
    QString m_nativeCode;
};

// Runs sql and reports a failure with the "Error in Query" box; the caller goes on.
bool RunQuery(Interaction& io, Query& query, const QString& sql);

// The standard report of a failed statement.
void Exception_Found(Interaction& io, const QString& sql, const QString& message);

} // namespace shell
