/*
 * Ties a transaction to a scope. The constructor begins it, and the destructor rolls back whatever
 * is still active. commit() and rollback() clear m_active first, so the transaction ends only
 * once. A failed return to the savepoint marks it broken, and commit() then rolls back instead.
 */
#include "shell/transaction.h"

#include <algorithm>
#include <utility>

#include "shell/connection.h"

namespace shell {

Transaction::Transaction(Connection& connection)
    : m_connection(connection), m_active(connection.beginTransaction())
{
}

Transaction::~Transaction()
{
    rollback();
}

bool Transaction::commit()
{
    if (!m_active)
        return false;
    if (m_broken) {
        rollback();
        return false;
    }
    // Cleared before committing, so a failed commit is not rolled back again by the destructor.
    m_active = false;
    return m_connection.commitTransaction();
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_connection.rollbackTransaction();
}

QString Transaction::errorText() const
{
    // An error from a savepoint statement takes precedence over the connection's own error.
    return m_error.isEmpty() ? m_connection.errorText() : m_error;
}

bool Transaction::runControl(const QString& sql)
{
    // On an inactive transaction this fails without setting m_error.
    if (!m_active)
        return false;
    Query query(m_connection);
    if (query.exec(sql))
        return true;
    m_error = query.errorText();
    return false;
}

bool Transaction::setSavepoint()
{
    return runControl(QStringLiteral("SAVEPOINT product;"));
}

bool Transaction::rollbackToSavepoint()
{
    if (runControl(QStringLiteral("ROLLBACK TO SAVEPOINT product;")))
        return true;
    m_broken = true;
    return false;
}

bool Transaction::isWhole() const
{
    return m_active && !m_broken && !m_connection.transactionLost() && !m_connection.transactionEnded();
}

} // namespace shell
