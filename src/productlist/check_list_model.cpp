/*
 * Backs a check-box list with two parallel lists, m_values and m_checked, that always have the
 * same length and share a row index. setValues replaces both in a model reset and clears the
 * id-to-row hash. setCheckedFor rebuilds that hash lazily on its next call, so it never maps rows
 * of an old list. Single-row changes signal only their own row. The bulk operations signal the
 * whole range under Qt::CheckStateRole.
 */
#include "productlist/check_list_model.h"

namespace productlist {

void CheckListModel::setValues(const QStringList& values)
{
    beginResetModel();
    m_values = values;
    // Every new value starts checked, so a fresh search filters on everything it found.
    m_checked = QList<bool>(values.size(), true);
    m_rowOf.clear();
    endResetModel();
}

QStringList CheckListModel::checkedValues() const
{
    QStringList checked;
    for (qsizetype row = 0; row < m_values.size(); ++row) {
        if (m_checked.at(row))
            checked.append(m_values.at(row));
    }
    return checked;
}

void CheckListModel::setChecked(int row, bool on)
{
    // When the row is out of range or the state is already `on`, nothing changes and no signal is
    // sent.
    if (row < 0 || row >= m_values.size() || m_checked.at(row) == on)
        return;
    m_checked[row] = on;
    const QModelIndex at = index(row);
    Q_EMIT dataChanged(at, at, {Qt::CheckStateRole});
}

void CheckListModel::toggle(int row)
{
    if (row >= 0 && row < m_values.size())
        setChecked(row, !m_checked.at(row));
}

void CheckListModel::setAllChecked(bool on)
{
    m_checked.fill(on);
    // An empty model has no valid index(0), so no signal is sent in that case.
    if (!m_values.isEmpty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

void CheckListModel::invertChecks()
{
    for (bool& checked : m_checked)
        checked = !checked;
    if (!m_values.isEmpty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

void CheckListModel::setCheckedFor(const QStringList& ids, bool on)
{
    if (m_rowOf.isEmpty()) {
        m_rowOf.reserve(m_values.size());
        for (int row = 0; row < m_values.size(); ++row)
            m_rowOf.insert(m_values.at(row), row);
    }
    for (const QString& id : ids) {
        const auto found = m_rowOf.constFind(id);
        // Ids that are not shown are ignored.
        if (found != m_rowOf.cend())
            m_checked[*found] = on;
    }
    // The whole range is reported even when no id matched.
    if (!m_values.isEmpty())
        Q_EMIT dataChanged(index(0), index(rowCount() - 1), {Qt::CheckStateRole});
}

int CheckListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_values.size());
}

QVariant CheckListModel::data(const QModelIndex& index, int role) const
{
    // Rejects rows past the end, so a stale index reads nothing instead of out of range.
    if (!index.isValid() || index.row() >= m_values.size())
        return {};
    if (role == Qt::DisplayRole)
        return m_values.at(index.row());
    if (role == Qt::CheckStateRole)
        return m_checked.at(index.row()) ? Qt::Checked : Qt::Unchecked;
    return {};
}

} // namespace productlist
