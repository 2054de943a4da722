#pragma once

class QPushButton;
class QString;
class QTableView;
class QWidget;

namespace textgen {

class ManagedList;

// A manager's read-only grid on its listing: the current row follows the selection, and
// after each listing the columns are shown and sized as the list says.
QTableView* makeRecordGrid(QWidget* parent, ManagedList& list);
// Shows the list's current row and the columns' layout; call after every command.
void showRecordList(QTableView* grid, const ManagedList& list);
// The window's button with this caption.
QPushButton* findButton(const QWidget* window, const QString& caption);

} // namespace textgen
