#pragma once

#include <functional>

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace shell {

class Connection;
class Interaction;
class Transaction;

// A long writer's products written many rows per statement. Each product gives its rows
// by kind of statement (an insert's VALUES rows, a delete's keys, ...); a batch of
// products goes to the server as one statement per kind, in kind order, in one
// transaction. When a statement of the batch is refused, the batch is rolled back and
// written again product by product, each under its own savepoint, so that a refused
// product (told through the interaction, as any refused statement) is left out alone
// and the others are kept. Batches grow from one product (the first lands at once) to
// perCommit; one is written once it has run for a second, however few it holds. A run
// killed at any moment loses whole products only. A batch the server undoes for a
// conflict with another transaction (a deadlock, a cluster's certification failure, at
// a statement or at COMMIT) is written once more, then reported.
class RowBatches {
public:
    // One kind of statement: head + rows joined by separator + tail.
    struct Kind {
        QString head;
        QString separator;
        QString tail;
    };

    enum class Step {
        Done,    // kept (written, or waiting in the batch)
        Refused, // mayCommit said no: the batch's products were rolled back
        Failed,  // the transaction could not be kept whole or committed: errorText()
    };

    // mayCommit is asked before each commit (the catalogue lock is still held, say).
    RowBatches(Connection& connection, Interaction& io, QList<Kind> kinds, std::function<bool()> mayCommit = {},
               int perCommit = 512);
    ~RowBatches(); // products not written yet are dropped

    // The product in hand gets a row of the kind (an index into the kinds).
    void add(int kind, const QString& row);
    // The product's rows are complete; tag names it in committed() and refused(). A
    // product without rows is kept at once. The batch is written when full.
    Step endProduct(qint64 tag);
    // Writes what the batch holds.
    Step finish();

    // Products written since the last call, in their order (taken: the list is emptied).
    QList<qint64> takeCommitted();
    // Products whose statements the server refused (told already), left out.
    QList<qint64> takeRefused();
    // Products in the batch, not written yet.
    int pending() const { return int(m_products.size()); }
    QString errorText() const { return m_error; }
    // Batches whose transaction lost to a conflicting one and were written once more.
    int replayed() const { return m_replayed; }

    // Every statement is shown here before it runs (the progress window's label).
    void setStatementShown(std::function<void(const QString&)> shown) { m_shown = std::move(shown); }

private:
    struct Row {
        int kind;
        QString text;
    };
    struct Product {
        qint64 tag;
        qsizetype firstRow; // into m_rows
        qsizetype rowCount;
    };

    Step write();
    Step writeOnce(QList<qint64>& refused);
    bool commit(Transaction& transaction);
    bool writeTogether();
    bool writeOneByOne(Transaction& transaction, QList<qint64>& refused);
    QStringList statements(qsizetype firstProduct, qsizetype productCount) const;
    bool run(const QString& sql, bool reported);

    Connection& m_connection;
    Interaction& m_io;
    const QList<Kind> m_kinds;
    std::function<bool()> m_mayCommit;
    const int m_perCommit;
    int m_size = 1;
    QElapsedTimer m_started;
    QList<Row> m_rows;
    qsizetype m_productStart = 0; // first row of the product in hand
    QList<Product> m_products;
    QList<qint64> m_committed;
    QList<qint64> m_refused;
    QString m_error;
    bool m_conflict = false; // the last failure was a conflict with another transaction
    int m_replayed = 0;
    std::function<void(const QString&)> m_shown;
};

// A statement of one kind with one row: head + row + tail.
QString statementOf(const RowBatches::Kind& kind, const QString& row);

// Rows of many statements gathered and sent as one statement per kind, the rows in the
// order given, split where one would grow too long; kinds keep the order they first
// came in.
class MergedInserts {
public:
    void add(const RowBatches::Kind& kind, const QString& row);
    // The merged statements, and the gathered rows forgotten.
    QStringList take();

private:
    QList<RowBatches::Kind> m_kinds;
    QList<QStringList> m_rows; // per kind
    QHash<QString, qsizetype> m_index;
};

} // namespace shell
