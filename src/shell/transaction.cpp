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
    return m_error.isEmpty() ? m_connection.errorText() : m_error;
}

bool Transaction::runControl(const QString& sql)
{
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

ProductBatches::ProductBatches(Connection& connection, std::function<bool()> mayCommit, int perCommit)
    : m_connection(connection), m_mayCommit(std::move(mayCommit)), m_perCommit(std::max(1, perCommit))
{
}

ProductBatches::~ProductBatches() = default;

ProductBatches::Step ProductBatches::begin(bool severalStatements)
{
    if (!m_open) {
        m_open = std::make_unique<Transaction>(m_connection);
        if (!m_open->isActive()) {
            m_error = m_open->errorText();
            m_open.reset();
            return Step::Failed;
        }
        m_started.start();
    }
    m_savepoint = severalStatements;
    if (m_savepoint && !m_open->setSavepoint()) {
        m_error = m_open->errorText();
        return Step::Failed;
    }
    return Step::Done;
}

ProductBatches::Step ProductBatches::keep()
{
    ++m_pending;
    if (m_pending >= m_size || m_started.hasExpired(1000))
        return commit();
    return Step::Done;
}

ProductBatches::Step ProductBatches::undo()
{
    // Without a savepoint the product's one statement was refused whole: nothing to undo.
    if (m_open && (!m_savepoint || m_open->rollbackToSavepoint()) && m_open->isWhole())
        return Step::Done;
    m_error = m_open ? m_open->errorText() : QString();
    m_open.reset(); // rolled back: the batch is lost
    m_pending = 0;
    return Step::Failed;
}

ProductBatches::Step ProductBatches::finish()
{
    return m_open ? commit() : Step::Done;
}

ProductBatches::Step ProductBatches::commit()
{
    std::unique_ptr<Transaction> open = std::move(m_open);
    const int pending = std::exchange(m_pending, 0);
    if (pending == 0)
        return Step::Done; // nothing kept: rolled back as it goes
    if (m_mayCommit && !m_mayCommit())
        return Step::Refused;
    if (!open->commit()) {
        m_error = open->errorText();
        return Step::Failed;
    }
    m_size = std::min(m_perCommit, m_size * 2);
    return Step::Done;
}

} // namespace shell
