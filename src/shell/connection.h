#pragma once

#include <memory>
#include <optional>

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "shell/server_config.h"

namespace shell {

class Interaction;

// How long a connection may keep the caller waiting, in seconds; 0 leaves the
// driver's default (no limit for statements).
struct ConnectionLimits {
    int connectSeconds = 0;
    int readSeconds = 0;
    int writeSeconds = 0;
};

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
    // Bounds the waits of every later open and reconnect (background jobs use it).
    void setLimits(const ConnectionLimits& limits) { m_limits = limits; }
    const ConnectionLimits& limits() const { return m_limits; }
    bool isConnected() const;
    // Opened successfully at least once: a session that is lost afterwards is still
    // this program's connection and is reopened when next used.
    bool wasOpened() const { return m_wasOpened; }
    // Reopens a lost session; false when it cannot be (or was never opened).
    bool ensureOpen();
    void close();

    // A new session with this one's settings and limits: the way every command, dialog
    // and timer gets a connection of its own. May come back not connected.
    std::unique_ptr<Connection> openWorkingConnection() const;

    const ConnectionSettings& settings() const { return m_settings; }
    bool isRemote() const;
    QString errorText() const { return m_error; }
    // The server's error number of the last failed COMMIT (empty after a success).
    QString commitErrorCode() const { return m_commitErrorCode; }
    QSqlDatabase database() const;
    QString connectionName() const { return m_name; }

    // Checks the session and reconnects when it was lost. False when the session is
    // gone, or was replaced while it held state (see holdsSessionState).
    bool ping();

    // The key the last INSERT on this session produced.
    qint64 lastInsertId();

    // Reopens after a lost session; used by Query. Whatever the old session held
    // (an open transaction, user variables) is gone with it.
    bool reconnect();
    // Closes the session as lost, to be reopened when next used.
    void dropSession();

    // The session carries state a new session would not have: an open transaction,
    // user variables, temporary tables or locks. Nothing is repeated on a new session
    // then.
    bool holdsSessionState() const { return m_inTransaction || m_sessionState; }
    bool inTransaction() const { return m_inTransaction; }
    // The session was lost inside a transaction: the server undid its work, so every
    // statement is refused until the transaction is ended (committing then fails).
    bool transactionLost() const { return m_transactionLost; }
    // The server ended the transaction on its own (a deadlock, a lock wait given up):
    // as after a lost session, every statement is refused until the transaction is
    // ended, and committing fails.
    bool transactionEnded() const { return !m_transactionEnded.isEmpty(); }
    QString transactionEndedCause() const { return m_transactionEnded; }
    void endTransaction(const QString& cause);
    // Transaction control; Transaction (transaction.h) is the way to use them.
    bool beginTransaction();
    bool commitTransaction();
    void rollbackTransaction();
    // Records what a statement that ran on this session leaves behind.
    void noteStatement(const QString& sql);
    void noteUsed() { m_idle.restart(); }
    qint64 idleMilliseconds() const { return m_idle.isValid() ? m_idle.elapsed() : 0; }

    // Test hook: the server-side id of this session.
    qint64 serverThreadId();

private:
    bool openDatabase();

    QString m_name;
    ConnectionSettings m_settings;
    ConnectionLimits m_limits;
    QString m_error;
    QString m_commitErrorCode;
    QElapsedTimer m_idle;
    bool m_wasOpened = false;
    bool m_inTransaction = false;
    bool m_transactionLost = false;
    QString m_transactionEnded; // the server's message; empty while the transaction is whole
    bool m_sessionState = false;
};

// A statement runner on a connection. A statement interrupted by a lost session is
// run again once after reconnecting when it is safe to repeat: it only reads, does
// not ask about the session (LAST_INSERT_ID(), CONNECTION_ID(), user variables) and
// the lost session held no state. Anything else reports the loss instead. Before a
// statement that may not be repeated on a session idle for a while, the session is
// checked first, so a dropped session is noticed before anything is sent.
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
    // The last statement was sent and its session was lost (or given up) before the
    // answer came: a write may have taken effect although exec() returned false.
    bool sessionLost() const { return m_sessionLost; }
    // Records a statement that failed on another reader of this session (a
    // StreamingQuery), so that whoever looks here sees that failure.
    void noteFailure(const QString& sql, const QString& error);
    QSqlQuery& sqlQuery() { return m_query; }
    Connection& connection() { return m_connection; }

    // A read that gives the same answer on any session.
    static bool isSafeToRepeat(const QString& sql);
    // The statement asks about, or changes, the session itself.
    static bool dependsOnSession(const QString& sql);
    static bool isLostConnection(const QString& nativeErrorCode);
    // The error leaves an open transaction unable to complete (deadlock, lock wait).
    static bool endsTransaction(const QString& nativeErrorCode);
    // A COMMIT refused because another transaction (on this server or on another node
    // of a cluster) changed the same rows first: the work may be run again.
    static bool isCommitConflict(const QString& nativeErrorCode);
    // The server's code of the last failure ("1213"), empty after a success.
    QString nativeErrorCode() const { return m_nativeCode; }

private:
    bool execOnce(const QString& sql);
    bool refuse(const QString& error);
    // The statement failed by waiting out the connection's read or write limit.
    bool timedOut(qint64 elapsedMs) const;

    Connection& m_connection;
    QSqlQuery m_query;
    QString m_sql;
    QString m_error;
    QString m_nativeCode;
    bool m_timedOut = false;
    bool m_sessionLost = false;
};

// The error of a statement that was not run again after the session was lost.
QString sessionLostText(const QString& cause);
// The error of a statement that found no session to run on.
QString notConnectedText(const QString& cause);
// The error of every statement of a transaction whose session was lost.
QString transactionLostText();
// The error of every statement of a transaction the server ended (cause: its message).
QString transactionEndedText(const QString& cause);
// The statement that sets a new session's sql_mode.
QString sessionModeStatement();
// The error of a statement the server did not answer within the connection's limit.
QString timedOutText(int seconds, const QString& cause);

// Runs sql and reports a failure with the "Error in Query" box; the caller goes on.
bool RunQuery(Interaction& io, Query& query, const QString& sql);

// The first column of the first row sql returns, fallback when it returns no row;
// nullopt when it failed (reported as RunQuery does).
std::optional<QString> firstValue(Interaction& io, Query& query, const QString& sql, const QString& fallback = {});

// The standard report of a failed statement.
void Exception_Found(Interaction& io, const QString& sql, const QString& message);

} // namespace shell
