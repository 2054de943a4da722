/*
 * Builds the widgets the category windows share: command buttons that carry an object name, and
 * grids set up to show whole records.
 */
#include "categories/ui/window_parts.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

namespace categories {

QPushButton* commandButton(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

void setUpRecordGrid(QTableView* grid, QAbstractItemModel* model, const QString& name)
{
    grid->setObjectName(name);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The last column takes the width the others leave, and hiding the row header drops the row
    // numbers.
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
}

} // namespace categories
