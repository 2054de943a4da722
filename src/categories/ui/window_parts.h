#pragma once

#include <QString>

class QAbstractItemModel;
class QPushButton;
class QTableView;
class QWidget;

// Pieces the category windows build alike.
namespace categories {

// A named push button that Enter does not press by itself.
QPushButton* commandButton(const QString& caption, const QString& name, QWidget* parent);
// A read-only grid of whole rows, one selectable at a time.
void setUpRecordGrid(QTableView* grid, QAbstractItemModel* model, const QString& name);

} // namespace categories
