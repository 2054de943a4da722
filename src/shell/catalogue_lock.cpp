#include "shell/catalogue_lock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <QCryptographicHash>
#include <QSqlError>
#include <QSysInfo>
#include <QUuid>

#include "shell/connection.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;

namespace shell {

namespace {

constexpr CatalogueWriter allWriters[] = {CatalogueWriter::Fix, CatalogueWriter::Archive, CatalogueWriter::Import,
                                          CatalogueWriter::CopyToB, CatalogueWriter::DeleteAll,
                                          CatalogueWriter::Refresh};

QString writerKey(CatalogueWriter writer)
{
    switch (writer) {
    case CatalogueWriter::Fix: return u"fix"_s;
    case CatalogueWriter::Archive: return u"archive"_s;
    case CatalogueWriter::Import: return u"import"_s;
    case CatalogueWriter::CopyToB: return u"copy"_s;
    case CatalogueWriter::DeleteAll: return u"delete"_s;
    case CatalogueWriter::Refresh: return u"refresh"_s;
    }
    return {};
}

QString writerName(const QString& key)
{
    for (CatalogueWriter writer : allWriters) {
        if (writerKey(writer) == key)
            return catalogueWriterName(writer);
    }
    return {};
}

// Names the server a statement runs on, among the servers of a cluster.
QString serverIdentity()
{
    return u"CONCAT(@@hostname, ':', @@port, ':', @@datadir)"_s;
}

} // namespace

QString catalogueWriterName(CatalogueWriter writer)
{
    switch (writer) {
    case CatalogueWriter::Fix: return u"FIX"_s;
    case CatalogueWriter::Archive: return u"archive"_s;
    case CatalogueWriter::Import: return u"import"_s;
    case CatalogueWriter::CopyToB: return u"Copy \"A\" to \"B\""_s;
    case CatalogueWriter::DeleteAll: return u"Delete All"_s;
    case CatalogueWriter::Refresh: return u"REFRESH"_s;
    }
    return {};
}

QString catalogueBusyText(const QString& holder)
{
    return u"The catalogue is being changed by "_s + (holder.isEmpty() ? u"another command"_s : holder)
        + u" in another session; try again when it has finished."_s;
}

QString catalogueLockLostText()
{
    return u"The connection that held the catalogue lock was lost; the run stops here, as another "
           u"command may be changing the catalogue now."_s;
}

QString CatalogueLock::lockName(const QString& database)
{
    // The server allows 64 characters; a long database name goes in as its digest.
    QString name = u"varnoka:"_s + database;
    if (name.size() > 56)
        name = u"varnoka:"_s
            + QString::fromLatin1(QCryptographicHash::hash(database.toUtf8(), QCryptographicHash::Sha1).toHex());
    return name;
}

QString CatalogueLock::rowName()
{
    return u"catalogue"_s;
}

// Refreshes the row's heartbeat from a thread and a session of its own, so that a
// holder busy with one long statement, or waiting for an answer in the window, is
// not taken for dead.
class CatalogueLock::Heartbeat {
public:
    Heartbeat(const ConnectionSettings& settings, QString sql, int beatMs)
        : m_thread([this, settings, sql = std::move(sql), beatMs] { run(settings, sql, beatMs); })
    {
    }
    ~Heartbeat()
    {
        {
            const std::lock_guard guard(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    // The row was found to be another holder's (or gone).
    bool lost() const { return m_lost; }

private:
    void run(const ConnectionSettings& settings, const QString& sql, int beatMs)
    {
        Connection session;
        // Every wait bounded: a stop never waits long for a server that does not answer.
        session.setLimits({5, 10, 10});
        session.open(settings);
        std::unique_lock lock(m_mutex);
        while (!m_wake.wait_for(lock, std::chrono::milliseconds(beatMs), [this] { return m_stopping; })) {
            lock.unlock();
            Query query(session);
            // A failed beat is tried again at the next; only a row not ours ends it.
            const bool mine = !query.exec(sql) || query.numRowsAffected() == 1;
            lock.lock();
            if (!mine) {
                m_lost = true;
                return;
            }
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::atomic<bool> m_lost{false};
    std::thread m_thread; // last: starts once the members it uses exist
};

CatalogueLock::CatalogueLock(const Connection& connection, CatalogueWriter writer, CatalogueLockTiming timing)
    : m_session(connection.openWorkingConnection()), m_timing(timing),
      m_name(lockName(connection.settings().database)),
      m_token(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    if (!m_session->isConnected()) {
        m_refusal = notConnectedText(m_session->errorText());
        return;
    }
    Query query(*m_session);
    // On a cluster, the lock's reads and updates wait for what the other nodes
    // committed before them (a server that is no cluster node has nothing to wait for).
    query.exec(u"SET SESSION wsrep_sync_wait=3;"_s);
    // The named lock first: on one server it refuses a second writer at once and
    // tells whether the holder of a row left behind is still alive. A server that
    // does not give named locks leaves the row alone to decide.
    if (query.exec(u"SELECT GET_LOCK("_s + sqlQuote(m_name) + u", 0);"_s) && query.next()) {
        if (query.text(0) != u"1"_s) {
            m_refusal = catalogueBusyText(holderOfRow());
            return;
        }
        m_gate = true;
    } else if (!m_session->isConnected()) {
        m_refusal = query.errorText();
        return;
    }
    if (!take(writer))
        return;
    m_held = true;
    m_heartbeat = std::make_unique<Heartbeat>(m_session->settings(), beatStatement(m_token, false),
                                              std::max(10, m_timing.beatMs));
}

CatalogueLock::~CatalogueLock()
{
    // A holder that found the lock lost still removes its row, if it is still its own.
    const bool taken = m_heartbeat != nullptr;
    m_heartbeat.reset();
    if (!m_session->isConnected())
        return;
    Query query(*m_session);
    if (taken) {
        // Removing its own row is safe to repeat on a new session.
        const QString release = u"DELETE FROM catalogue_locks WHERE lock_name="_s + sqlQuote(rowName())
            + u" AND lock_session="_s + sqlQuote(m_token) + u";"_s;
        if (!query.exec(release) && query.sessionLost())
            query.exec(release);
    }
    // Closing the session frees the named lock as well; releasing it first is quicker
    // for a waiting command than the server noticing the closed session.
    if (m_gate)
        query.exec(u"DO RELEASE_ALL_LOCKS();"_s);
}

bool CatalogueLock::take(CatalogueWriter writer)
{
    const QString holder = sqlQuoteList({writerKey(writer), QSysInfo::machineHostName(), m_token});
    Query query(*m_session);
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (query.exec(u"INSERT INTO catalogue_locks (lock_id, lock_name, lock_writer, lock_machine, lock_session, "
                       u"lock_server, lock_connection, lock_beat, lock_taken, lock_heartbeat) VALUES (NULL, "_s
                       + sqlQuote(rowName()) + u", "_s + holder + u", "_s + serverIdentity()
                       + u", CONNECTION_ID(), 0, UTC_TIMESTAMP(6), UTC_TIMESTAMP(6));"_s))
            return true;
        // 1062: the row is there; 1213: another server's insert of it went first.
        const QString code = query.sqlQuery().lastError().nativeErrorCode();
        if (code == u"1146"_s) {
            // A database made before the lock became a table.
            m_refusal = u"The database has no table catalogue_locks, which the catalogue lock needs: load "
                        u"db/schema.sql into it to bring it up to date (scripts/run does so)."_s;
            return false;
        }
        if (code != u"1062"_s && code != u"1213"_s) {
            m_refusal = query.errorText();
            return false;
        }
        if (!query.exec(u"SELECT lock_writer, lock_session, lock_server = "_s + serverIdentity()
                        + u", lock_heartbeat < UTC_TIMESTAMP(6) - INTERVAL "_s
                        + QString::number(std::max(1, m_timing.staleSeconds))
                        + u" SECOND FROM catalogue_locks WHERE lock_name="_s + sqlQuote(rowName()) + u";"_s)) {
            m_refusal = query.errorText();
            return false;
        }
        if (!query.next())
            continue; // released meanwhile: insert again
        const QString writerOfRow = query.text(0);
        const QString session = query.text(1);
        // Holding the named lock, no live holder is on this server; elsewhere only
        // the heartbeat tells.
        const bool deadHere = m_gate && query.text(2) == u"1"_s;
        const bool stale = query.text(3) == u"1"_s;
        if (!deadHere && !stale) {
            m_refusal = catalogueBusyText(writerName(writerOfRow));
            return false;
        }
        // Taken over only from the holder that was read: of two that try, one wins.
        if (query.exec(u"UPDATE catalogue_locks SET lock_writer="_s + sqlQuote(writerKey(writer))
                       + u", lock_machine="_s + sqlQuote(QSysInfo::machineHostName()) + u", lock_session="_s
                       + sqlQuote(m_token) + u", lock_server="_s + serverIdentity()
                       + u", lock_connection=CONNECTION_ID(), lock_beat=lock_beat+1, lock_taken=UTC_TIMESTAMP(6), "
                         u"lock_heartbeat=UTC_TIMESTAMP(6) WHERE lock_name="_s
                       + sqlQuote(rowName()) + u" AND lock_session="_s + sqlQuote(session) + u";"_s)
            && query.numRowsAffected() == 1)
            return true;
        m_refusal = catalogueBusyText(holderOfRow());
        return false;
    }
    m_refusal = catalogueBusyText(QString());
    return false;
}

QString CatalogueLock::holderOfRow()
{
    Query query(*m_session);
    if (query.exec(u"SELECT lock_writer FROM catalogue_locks WHERE lock_name="_s + sqlQuote(rowName()) + u";"_s)
        && query.next())
        return writerName(query.text(0));
    return {};
}

QString CatalogueLock::beatStatement(const QString& token, bool withGate) const
{
    QString sql = u"UPDATE catalogue_locks SET lock_beat=lock_beat+1, lock_heartbeat=UTC_TIMESTAMP(6) "
                  u"WHERE lock_name="_s
        + sqlQuote(rowName()) + u" AND lock_session="_s + sqlQuote(token);
    if (withGate)
        sql += u" AND IS_USED_LOCK("_s + sqlQuote(m_name) + u") = CONNECTION_ID()"_s;
    return sql + u';';
}

bool CatalogueLock::stillHeld()
{
    if (!m_held)
        return false;
    // A session replaced after a loss holds neither the named lock nor the right to
    // go on, and the connection refuses to repeat a statement on it.
    Query query(*m_session);
    if ((m_heartbeat && m_heartbeat->lost()) || !query.exec(beatStatement(m_token, m_gate))
        || query.numRowsAffected() != 1) {
        m_held = false;
        return false;
    }
    return true;
}

} // namespace shell
