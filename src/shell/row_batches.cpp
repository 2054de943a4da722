/*
 * Buffers the rows of a long writer's products and writes them in batches, one merged statement
 * per kind inside one transaction. Rows live in one flat list, and each product records the range
 * it owns; m_productStart marks where the product in hand begins. The expected order of calls is
 * add() for each row, then endProduct() per product, and finish() at the end. When a merged
 * statement fails, the batch is rolled back and written again product by product. A conflict gets
 * one more attempt, and the tags land in the committed or refused lists. MergedInserts gathers
 * rows under their kind and splits them at the same length limit.
 */
#include "shell/row_batches.h"

#include <algorithm>

#include "shell/connection.h"
#include "shell/transaction.h"

namespace shell {

namespace {

// Well under the server's default max_allowed_packet (16 MB), counted in characters.
constexpr qsizetype maxStatementLength = 4 * 1024 * 1024;

} // namespace

RowBatches::RowBatches(Connection& connection, Interaction& io, QList<Kind> kinds, std::function<bool()> mayCommit,
                       int perCommit)
    : m_connection(connection), m_io(io), m_kinds(std::move(kinds)), m_mayCommit(std::move(mayCommit)),
      m_perCommit(std::max(1, perCommit))
{
}

RowBatches::~RowBatches() = default;

void RowBatches::add(int kind, const QString& row)
{
    m_rows.append({kind, row});
}

RowBatches::Step RowBatches::endProduct(qint64 tag)
{
    const qsizetype rows = m_rows.size() - m_productStart;
    if (rows == 0) {
        // An empty product needs no transaction, so its tag enters the committed list at once,
        // possibly before products still waiting in the batch.
        m_committed.append(tag); // nothing to write
        return Step::Done;
    }
    // The timer starts with a batch's first product, so hasExpired(1000) measures how long the
    // oldest waiting product has been held.
    if (m_products.isEmpty())
        m_started.start();
    m_products.append({tag, m_productStart, rows});
    m_productStart = m_rows.size();
    if (m_products.size() >= m_size || m_started.hasExpired(1000))
        return write();
    return Step::Done;
}

RowBatches::Step RowBatches::finish()
{
    return m_products.isEmpty() ? Step::Done : write();
}

QList<qint64> RowBatches::takeCommitted()
{
    return std::exchange(m_committed, {});
}

QList<qint64> RowBatches::takeRefused()
{
    return std::exchange(m_refused, {});
}

// The statements of products [firstProduct, firstProduct + productCount): one per kind
// that has rows, in kind order, split where one would grow too long.
QStringList RowBatches::statements(qsizetype firstProduct, qsizetype productCount) const
{
    QStringList out;
    // A product's rows are contiguous because m_productStart moves past them in endProduct, so one
    // range covers all rows of consecutive products.
    const Product& first = m_products.at(firstProduct);
    const Product& last = m_products.at(firstProduct + productCount - 1);
    const qsizetype begin = first.firstRow;
    const qsizetype end = last.firstRow + last.rowCount;
    for (int kind = 0; kind < m_kinds.size(); ++kind) {
        const Kind& k = m_kinds.at(kind);
        QString sql;
        for (qsizetype i = begin; i < end; ++i) {
            const Row& row = m_rows.at(i);
            if (row.kind != kind)
                continue;
            // A split happens only when sql already holds rows, so a single row longer than the
            // limit still goes out alone as one statement.
            if (!sql.isEmpty() && sql.size() + row.text.size() + k.tail.size() > maxStatementLength) {
                out.append(sql + k.tail);
                sql.clear();
            }
            sql += sql.isEmpty() ? k.head : k.separator;
            sql += row.text;
        }
        if (!sql.isEmpty())
            out.append(sql + k.tail);
    }
    return out;
}

bool RowBatches::run(const QString& sql, bool reported)
{
    if (m_shown)
        m_shown(sql);
    Query query(m_connection);
    // Unreported runs belong to the merged attempt, whose failures are told later, when each
    // product is written on its own.
    const bool ran = reported ? RunQuery(m_io, query, sql) : query.exec(sql);
    if (!ran) {
        m_error = query.errorText();
        m_conflict = Query::isCommitConflict(query.nativeErrorCode());
    }
    return ran;
}

bool RowBatches::writeTogether()
{
    // A refusal here is not told: the product it belongs to tells it when the batch is
    // written again one by one.
    for (const QString& sql : statements(0, m_products.size())) {
        if (!run(sql, false))
            return false;
    }
    return true;
}

bool RowBatches::writeOneByOne(Transaction& transaction, QList<qint64>& refused)
{
    for (qsizetype p = 0; p < m_products.size(); ++p) {
        const QStringList sqls = statements(p, 1);
        const bool savepoint = sqls.size() > 1; // a refused single statement leaves nothing
        if (savepoint && !transaction.setSavepoint()) {
            m_error = transaction.errorText();
            return false;
        }
        bool written = true;
        for (const QString& sql : sqls) {
            if (!run(sql, true)) {
                written = false;
                break;
            }
        }
        if (!written) {
            // A savepoint that cannot be rolled back, or a transaction the server ended, stops the
            // whole batch; m_error keeps the statement's own error when run() set one.
            if ((savepoint && !transaction.rollbackToSavepoint()) || !transaction.isWhole()) {
                if (m_error.isEmpty())
                    m_error = transaction.errorText();
                return false;
            }
            refused.append(m_products.at(p).tag);
        }
    }
    return true;
}

bool RowBatches::commit(Transaction& transaction)
{
    if (transaction.commit())
        return true;
    m_error = transaction.errorText();
    // A conflict already seen at a statement is kept, and the COMMIT's own error code may add one.
    m_conflict = m_conflict || Query::isCommitConflict(m_connection.commitErrorCode());
    return false;
}

RowBatches::Step RowBatches::writeOnce(QList<qint64>& refused)
{
    m_conflict = false;
    m_error.clear();
    Transaction transaction(m_connection);
    if (!transaction.isActive()) {
        m_error = transaction.errorText();
        return Step::Failed;
    }
    if (writeTogether()) {
        // A no from mayCommit returns without committing the transaction.
        if (m_mayCommit && !m_mayCommit())
            return Step::Refused;
        return commit(transaction) ? Step::Done : Step::Failed;
    }
    // Only a transaction that is still whole can be rolled back and tried again product by
    // product.
    if (!transaction.isWhole())
        return Step::Failed; // the server ended it (a conflict, say) or the session was lost
    transaction.rollback();
    // A new transaction is needed because the rollback ended the first one.
    Transaction again(m_connection);
    if (!again.isActive()) {
        m_error = again.errorText();
        return Step::Failed;
    }
    // The conflict flag is cleared so that only a conflict in the product-by-product pass can
    // cause the retry in write().
    m_conflict = false;
    if (!writeOneByOne(again, refused))
        return Step::Failed;
    if (m_mayCommit && !m_mayCommit())
        return Step::Refused;
    return commit(again) ? Step::Done : Step::Failed;
}

RowBatches::Step RowBatches::write()
{
    QList<qint64> refused;
    Step step = writeOnce(refused);
    // There is only one retry; refusals gathered by the undone attempt are discarded because the
    // second attempt decides them afresh.
    if (step == Step::Failed && m_conflict) {
        // The server undid the batch for a conflict with another transaction (a deadlock,
        // or a cluster's certification failure): its rows, still here, go once more.
        refused.clear();
        step = writeOnce(refused);
        if (step == Step::Done)
            ++m_replayed;
    }
    if (step == Step::Done) {
        for (const Product& product : std::as_const(m_products)) {
            if (!refused.contains(product.tag))
                m_committed.append(product.tag);
        }
        m_refused += refused;
        // The batch size doubles after each kept batch: 1, 2, 4, and so on up to perCommit, for
        // example 256 growing to 512 and then staying there.
        m_size = std::min(m_perCommit, m_size * 2);
    }
    // The buffers are cleared whatever the step, so after Refused or Failed the batch's products
    // appear in neither taken list.
    m_products.clear();
    m_rows.clear();
    m_productStart = 0;
    return step;
}

QString statementOf(const RowBatches::Kind& kind, const QString& row)
{
    return kind.head + row + kind.tail;
}

void MergedInserts::add(const RowBatches::Kind& kind, const QString& row)
{
    // NUL separators keep distinct kinds apart: head "ab" with separator "c" and head "a" with
    // separator "bc" would otherwise give the same key.
    const QString key = kind.head + QChar(0) + kind.separator + QChar(0) + kind.tail;
    qsizetype index = m_index.value(key, -1);
    if (index < 0) {
        index = m_kinds.size();
        m_index.insert(key, index);
        m_kinds.append(kind);
        m_rows.append(QStringList());
    }
    m_rows[index].append(row);
}

QStringList MergedInserts::take()
{
    QStringList out;
    for (qsizetype i = 0; i < m_kinds.size(); ++i) {
        const RowBatches::Kind& kind = m_kinds.at(i);
        QString sql;
        for (const QString& row : m_rows.at(i)) {
            if (!sql.isEmpty() && sql.size() + row.size() + kind.tail.size() > maxStatementLength) {
                out.append(sql + kind.tail);
                sql.clear();
            }
            sql += sql.isEmpty() ? kind.head : kind.separator;
            sql += row;
        }
        // Each kind exists only because a row was added to it, so sql is never empty here.
        out.append(sql + kind.tail);
    }
    // All three are cleared together so that the index positions stay consistent with the kinds
    // and rows for the next round.
    m_kinds.clear();
    m_rows.clear();
    m_index.clear();
    return out;
}

} // namespace shell
