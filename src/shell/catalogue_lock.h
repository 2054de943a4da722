#pragma once

#include <memory>

#include <QString>

namespace shell {

class Connection;

// The commands that rewrite large parts of the catalogue; at most one of them runs
// against a database at a time, from whichever program or machine.
enum class CatalogueWriter { Fix, Archive, Import, CopyToB, DeleteAll, Refresh };

// How a refusal names the command that holds the lock: "FIX", "archive", ...
QString catalogueWriterName(CatalogueWriter writer);

// How often a lock's holder says it is alive, and how long a silent holder keeps it.
struct CatalogueLockTiming {
    int beatMs = 5000;
    int staleSeconds = 60;
};

// The lock on the catalogue: one row of catalogue_locks, taken by a committed insert
// under the row's unique name, so that every server of a cluster sees it (a server's
// named locks are its own). The row names its holder (command, machine, session) and
// carries a heartbeat, refreshed by a thread of the lock's own and at every
// stillHeld(); a row whose heartbeat is older than staleSeconds is taken over.
// Beside the row, the lock's session holds the server's named lock: on one server a
// holder that died is then noticed at once, not only when its heartbeat grows old.
// A writer checks stillHeld() before it commits.
class CatalogueLock {
public:
    // Tries once, without waiting. connection only lends its settings.
    CatalogueLock(const Connection& connection, CatalogueWriter writer, CatalogueLockTiming timing = {});
    ~CatalogueLock();
    CatalogueLock(const CatalogueLock&) = delete;
    CatalogueLock& operator=(const CatalogueLock&) = delete;

    bool isHeld() const { return m_held; }
    // Why the lock is not held: which command holds it, or why the server could not be asked.
    QString refusal() const { return m_refusal; }
    // The lock's row is still this holder's and its session the one that took it (asks
    // the server, and refreshes the heartbeat).
    bool stillHeld();

    // The server-side name of the named lock for a database.
    static QString lockName(const QString& database);
    // The key of the catalogue's row in catalogue_locks.
    static QString rowName();

private:
    bool take(CatalogueWriter writer);
    QString holderOfRow();
    QString beatStatement(const QString& token, bool withGate) const;

    std::unique_ptr<Connection> m_session;
    CatalogueLockTiming m_timing;
    QString m_name;
    QString m_token; // this holder's mark in the row
    bool m_gate = false; // the named lock is held too (a server that refuses it has none)
    bool m_held = false;
    QString m_refusal;
    class Heartbeat;
    std::unique_ptr<Heartbeat> m_heartbeat;
};

// The refusal texts, for callers and tests.
QString catalogueBusyText(const QString& holder);
QString catalogueLockLostText();

} // namespace shell
