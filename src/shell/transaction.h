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

private:
    Connection& m_connection;
    bool m_active = false;
};

} // namespace shell
