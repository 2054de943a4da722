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
        m_committed.append(tag); // nothing to write
        return Step::Done;
    }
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

QStringList RowBatches::productStatements(int index) const
{
    return statements(index, 1);
}

// The statements of products [firstProduct, firstProduct + productCount): one per kind
// that has rows, in kind order, split where one would grow too long.
QStringList RowBatches::statements(qsizetype firstProduct, qsizetype productCount) const
{
    QStringList out;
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
    if (reported)
        return RunQuery(m_io, query, sql);
    if (query.exec(sql))
        return true;
    m_error = query.errorText();
    return false;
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
            if ((savepoint && !transaction.rollbackToSavepoint()) || !transaction.isWhole()) {
                m_error = transaction.errorText();
                return false;
            }
            refused.append(m_products.at(p).tag);
        }
    }
    return true;
}

RowBatches::Step RowBatches::write()
{
    const auto drop = [this] {
        m_products.clear();
        m_rows.clear();
        m_productStart = 0;
    };
    Transaction transaction(m_connection);
    if (!transaction.isActive()) {
        m_error = transaction.errorText();
        drop();
        return Step::Failed;
    }
    QList<qint64> refused;
    if (!writeTogether()) {
        if (!transaction.isWhole()) {
            drop();
            return Step::Failed;
        }
        transaction.rollback();
        Transaction again(m_connection);
        if (!again.isActive() || !writeOneByOne(again, refused)) {
            if (m_error.isEmpty())
                m_error = again.errorText();
            drop();
            return Step::Failed;
        }
        if (m_mayCommit && !m_mayCommit()) {
            drop();
            return Step::Refused;
        }
        if (!again.commit()) {
            m_error = again.errorText();
            drop();
            return Step::Failed;
        }
    } else {
        if (m_mayCommit && !m_mayCommit()) {
            drop();
            return Step::Refused;
        }
        if (!transaction.commit()) {
            m_error = transaction.errorText();
            drop();
            return Step::Failed;
        }
    }
    for (const Product& product : std::as_const(m_products)) {
        if (!refused.contains(product.tag))
            m_committed.append(product.tag);
    }
    m_refused += refused;
    m_size = std::min(m_perCommit, m_size * 2);
    drop();
    return Step::Done;
}

void MergedInserts::add(const QString& sql)
{
    static const QString values = QStringLiteral(" VALUES ");
    const qsizetype at = sql.startsWith(QStringLiteral("INSERT INTO ")) && sql.endsWith(u';')
        ? sql.indexOf(values)
        : -1;
    if (at < 0) {
        m_heads.append(sql); // alone, in its place: never merged
        m_rows.append(QStringList());
        return;
    }
    const QString head = sql.left(at + values.size());
    const QString row = sql.sliced(head.size()).chopped(1);
    qsizetype index = m_index.value(head, -1);
    if (index < 0) {
        index = m_heads.size();
        m_index.insert(head, index);
        m_heads.append(head);
        m_rows.append(QStringList());
    }
    m_rows[index].append(row);
}

QStringList MergedInserts::take()
{
    QStringList out;
    for (qsizetype i = 0; i < m_heads.size(); ++i) {
        const QString& head = m_heads.at(i);
        const QStringList& rows = m_rows.at(i);
        if (rows.isEmpty()) {
            out.append(head);
            continue;
        }
        QString sql;
        for (const QString& row : rows) {
            if (!sql.isEmpty() && sql.size() + row.size() > maxStatementLength) {
                out.append(sql + u';');
                sql.clear();
            }
            sql += sql.isEmpty() ? head : QStringLiteral(", ");
            sql += row;
        }
        out.append(sql + u';');
    }
    m_heads.clear();
    m_rows.clear();
    m_index.clear();
    return out;
}

} // namespace shell
