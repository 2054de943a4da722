#pragma once

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <QStringList>

namespace productlist {

// A facet group's check list: the values a search shows, each with a check box. A
// model rather than list items, so that 100,000 ids fill it at once. A click toggles
// through toggle(); the view does not check items itself, which would toggle twice.
class CheckListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    // Shows these values, every one checked.
    void setValues(const QStringList& values);
    const QStringList& values() const { return m_values; }
    QStringList checkedValues() const;
    bool isChecked(int row) const { return m_checked.at(row); }
    void setChecked(int row, bool on);
    void toggle(int row);
    // The check-list menu: all, none, inverted.
    void setAllChecked(bool on);
    void invertChecks();
    // Gives every shown value of ids this check state.
    void setCheckedFor(const QStringList& ids, bool on);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QStringList m_values;
    QList<bool> m_checked;
    mutable QHash<QString, int> m_rowOf; // built on first use by setCheckedFor
};

} // namespace productlist
