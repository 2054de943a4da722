#pragma once

#include <optional>

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>

#include "textgen/managed_list.h"

namespace shell {
class Connection;
class Interaction;
} // namespace shell

// What every manager window shares: a read-only listing of whole table rows with
// captions and visibility per column, a current row, and the guards before a command.
namespace managers {

struct ColumnLayout {
    QStringList captions;    // one per table column, in table order
    QList<bool> visible;     // parallel to captions
    QList<int> widths = {};  // empty: the grid's default
};

// The rows of a listing, every cell as text.
class RecordListModel : public QAbstractTableModel {
public:
    explicit RecordListModel(ColumnLayout layout, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void setRows(QStringList columns, QList<QStringList> rows);
    void setLayout(ColumnLayout layout);
    const QList<QStringList>& rows() const { return m_rows; }
    const QStringList& columnNames() const { return m_columns; }
    const ColumnLayout& layout() const { return m_layout; }
    // The cell of the named column; empty for an unknown row or column.
    QString text(int row, const QString& column) const;

private:
    ColumnLayout m_layout;
    QStringList m_columns;
    QList<QStringList> m_rows;
};

// A listing on the manager's own connection, with the row commands act on.
class RecordList : public textgen::ManagedList {
public:
    RecordList(shell::Connection* connection, shell::Interaction& io, ColumnLayout layout);

    RecordListModel& model() override { return m_model; }
    const RecordListModel& model() const override { return m_model; }
    bool isConnected() const;
    int rowCount() const { return m_model.rowCount(); }
    // The first row after each listing.
    int currentRow() const override { return m_currentRow; }
    void setCurrentRow(int row) override { m_currentRow = row; }
    QString current(const QString& column) const { return m_model.text(m_currentRow, column); }
    // As the model's layout has them.
    bool isColumnShown(int column) const override;
    int columnWidth(int column) const override;

    // Runs a statement that lists whole rows. A failure is reported and the rows stay.
    bool list(const QString& sql);
    // Runs a statement that changes rows; a failure is reported.
    bool run(const QString& sql);

    // The guard of EDIT and DELETE: noRows without rows, noSelection without a current
    // row (each told when not empty); true when a row is current.
    bool checkCurrent(const QString& noRows, const QString& noSelection);
    // The guard of DELETE ALL: noRows (told when not empty) without rows.
    bool checkRows(const QString& noRows);

protected:
    shell::Connection* connection() const { return m_connection; }
    shell::Interaction& io() { return m_io; }

private:
    shell::Connection* m_connection;
    shell::Interaction& m_io;
    RecordListModel m_model;
    int m_currentRow = -1;
};

// An editor's caption made from its design caption: every "item" in any case becomes
// mode ("add" or "edit") and, where given, every "site" becomes site.
QString editorCaption(const QString& design, const QString& mode, const QString& site = {});
// Whether the caption asks for an insert: it contains "ADD" in any case.
bool isAddCaption(const QString& caption);
// The text between the first "(" and the following ")"; empty without them.
QString captionSite(const QString& caption);

// Inserts text at the top of items when no item equals it; returns its index.
int insertAtTopWhenMissing(QStringList& items, const QString& text);
// Distinct texts (exact), empties dropped, sorted ignoring case; texts equal but for case
// keep the order they came in.
QStringList sortedDistinct(const QStringList& values);

// The sites of the per-site tables, in lower case.
bool isSiteCode(const QString& site);
// A site box's choice as a table's site: its code in lower case, "hu" for anything else.
QString siteOrHu(const QString& choice);

} // namespace managers
