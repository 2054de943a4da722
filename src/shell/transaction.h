#pragma once

#include <QString>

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

} // namespace shell
