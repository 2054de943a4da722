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

// The server's named lock on the catalogue (one per database), taken on a session of
// its own so that the writer's statements keep their usual reconnect rule. The lock
// lives as long as that session: when it is lost, so is the lock, and stillHeld() says
// so; a writer checks it before it commits.
class CatalogueLock {
public:
    // Tries once, without waiting. connection only lends its settings.
    CatalogueLock(const Connection& connection, CatalogueWriter writer);
    ~CatalogueLock();
    CatalogueLock(const CatalogueLock&) = delete;
    CatalogueLock& operator=(const CatalogueLock&) = delete;

    bool isHeld() const { return m_held; }
    // Why the lock is not held: which command holds it, or why the server could not be asked.
    QString refusal() const { return m_refusal; }
    // The lock's session is still the one that took it (asks the server).
    bool stillHeld();

    // The server-side name of the lock for a database.
    static QString lockName(const QString& database);
    static QString writerLockName(const QString& database, CatalogueWriter writer);

private:
    std::unique_ptr<Connection> m_session;
    QString m_name;
    bool m_held = false;
    QString m_refusal;
};

// The refusal texts, for callers and tests.
QString catalogueBusyText(const QString& holder);
QString catalogueLockLostText();

} // namespace shell
