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

ProductBatches::~ProductBatches()
{
    closeJournal();
}

void ProductBatches::closeJournal()
{
    if (m_connection.journal() == &m_journal)
        m_connection.setJournal(nullptr);
    m_journal.clear();
    m_mark = 0;
}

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
        m_journal.clear();
        m_connection.setJournal(&m_journal);
    }
    m_mark = m_journal.size();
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
    if (m_open && (!m_savepoint || m_open->rollbackToSavepoint()) && m_open->isWhole()) {
        m_journal.resize(m_mark); // the product's statements are gone from the batch
        return Step::Done;
    }
    m_error = m_open ? m_open->errorText() : QString();
    m_open.reset(); // rolled back: the batch is lost
    closeJournal();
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
    const QStringList journal = std::exchange(m_journal, {});
    closeJournal();
    const int pending = std::exchange(m_pending, 0);
    if (pending == 0)
        return Step::Done; // nothing kept: rolled back as it goes
    if (m_mayCommit && !m_mayCommit())
        return Step::Refused;
    if (!open->commit()) {
        m_error = open->errorText();
        // The server undid the batch; the work is run again once, with what the
        // other transaction left, then reported as any failed commit.
        if (!Query::isCommitConflict(m_connection.commitErrorCode()))
            return Step::Failed;
        const Step again = replay(journal);
        if (again != Step::Done)
            return again;
        ++m_replayed;
    }
    m_size = std::min(m_perCommit, m_size * 2);
    return Step::Done;
}

ProductBatches::Step ProductBatches::replay(const QStringList& journal)
{
    // A statement that asks about its session (a key just made, say) would not mean
    // the same on a second run.
    for (const QString& sql : journal) {
        if (Query::dependsOnSession(sql))
            return Step::Failed;
    }
    Transaction again(m_connection);
    if (!again.isActive()) {
        m_error = again.errorText();
        return Step::Failed;
    }
    Query query(m_connection);
    for (const QString& sql : journal) {
        if (!query.exec(sql)) {
            m_error = query.errorText();
            return Step::Failed;
        }
    }
    if (m_mayCommit && !m_mayCommit())
        return Step::Refused;
    if (!again.commit()) {
        m_error = again.errorText();
        return Step::Failed;
    }
    return Step::Done;
}

} // namespace shell
