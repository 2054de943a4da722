#pragma once

#include <functional>
#include <memory>

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

namespace shell {

class Connection;

// A transaction on a connection for the length of a scope: rolled back when the
// scope ends without commit(). While it is open a lost session is never replaced
// silently: the statements that follow fail and commit() reports the loss.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    // Whether the transaction could be started (errorText() says why not).
    bool isActive() const { return m_active; }
    bool commit();
    void rollback();
    QString errorText() const;

    // Marks the point a failed step goes back to (one point: setting it again moves
    // it), so that one refused product undoes only itself. False with errorText().
    bool setSavepoint();
    // Undoes everything since the savepoint. False when that is not possible: the
    // transaction is no longer whole and must not be committed.
    bool rollbackToSavepoint();
    // The transaction can still be committed: the server has not ended it, its session
    // was not lost, and no return to a savepoint failed.
    bool isWhole() const;

private:
    bool runControl(const QString& sql);

    Connection& m_connection;
    bool m_active = false;
    bool m_broken = false;
    QString m_error;
};

// A long writer's products in batches: many products per transaction, each under its
// own savepoint, so that a refused product undoes only itself while a commit is paid per
// batch, not per product; a run killed at any moment loses whole products only. The
// batches grow from one product (the first lands at once) to perCommit, and one is
// committed once it has run for a second, however few products it holds.
// A commit refused for a conflict with another transaction (a deadlock, or a cluster's
// certification failure) is tried once more: the batch's kept statements, which the
// connection journals while the batch is open, run again in a new transaction.
class ProductBatches {
public:
    // mayCommit is asked before each commit (the catalogue lock is still held, say);
    // false rolls the batch back.
    explicit ProductBatches(Connection& connection, std::function<bool()> mayCommit = {}, int perCommit = 512);
    ~ProductBatches(); // an open batch is rolled back

    enum class Step {
        Done,      // kept (committed or waiting in the batch)
        Refused,   // mayCommit said no: the batch's products were rolled back
        Failed,    // the server refused a control statement or the commit: errorText()
    };
    // Before a product's statements: a transaction is open and the product's savepoint
    // set. A product of one statement needs none (a refused statement leaves nothing):
    // severalStatements false skips it.
    Step begin(bool severalStatements = true);
    // The product's statements went through: kept, and the batch committed when full.
    Step keep();
    // A statement of the product failed: the product's statements are undone. Failed
    // when that is not possible: the batch is lost and the run must stop.
    Step undo();
    // Commits what the batch holds.
    Step finish();
    // Products of the batch not committed yet.
    int pending() const { return m_pending; }
    QString errorText() const { return m_error; }
    // Batches whose commit met a conflict and was run again.
    int replayed() const { return m_replayed; }

private:
    Step commit();
    // Runs the journal in a new transaction and commits it (Failed with m_error).
    Step replay(const QStringList& journal);
    void closeJournal();

    Connection& m_connection;
    std::function<bool()> m_mayCommit;
    const int m_perCommit;
    int m_size = 1; // the batch's size, doubled at each commit up to m_perCommit
    int m_pending = 0;
    bool m_savepoint = false; // the product in hand has its savepoint
    QElapsedTimer m_started;
    std::unique_ptr<Transaction> m_open;
    QStringList m_journal;  // the open batch's statements
    qsizetype m_mark = 0;   // where the product in hand began in m_journal
    int m_replayed = 0;
    QString m_error;
};

} // namespace shell
