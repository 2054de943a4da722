/*
 * Ties a table view to a ManagedList: the view reads the list's model, reports its selection back
 * as the list's current row, and is later made to show the list's current row and column layout
 * again.
 */
#include "textgen/ui/record_grid.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

#include "textgen/managed_list.h"

namespace textgen {

QTableView* makeRecordGrid(QWidget* parent, ManagedList& list)
{
    auto* grid = new QTableView(parent);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setModel(&list.model());
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    // The list is captured by reference, so it must outlive the grid; a cleared current index sets
    // the row to -1.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
                     [&list](const QModelIndex& current) { list.setCurrentRow(current.isValid() ? current.row() : -1); });
    return grid;
}

void showRecordList(QTableView* grid, const ManagedList& list)
{
    for (int c = 0; c < list.model().columnCount(); ++c) {
        grid->setColumnHidden(c, !list.isColumnShown(c));
        // A width of zero or less keeps the grid's present width.
        if (const int width = list.columnWidth(c); width > 0)
            grid->setColumnWidth(c, width);
    }
    // Blocking stops the selection change below from reporting back into setCurrentRow.
    const QSignalBlocker blocker(grid->selectionModel());
    const int row = list.currentRow();
    if (row >= 0)
        grid->selectionModel()->setCurrentIndex(list.model().index(row, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        grid->selectionModel()->clear();
}

QPushButton* findButton(const QWidget* window, const QString& caption)
{
    for (QPushButton* b : window->findChildren<QPushButton*>()) {
        if (b->text() == caption)
            return b;
    }
    return nullptr;
}

} // namespace textgen
