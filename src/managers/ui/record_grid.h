#pragma once

class QPushButton;
class QString;
class QTableView;
class QWidget;

namespace managers {

class RecordList;

// A manager's read-only grid on its listing: the current row follows the selection, and
// after each listing the columns take their visibility and widths.
QTableView* makeRecordGrid(QWidget* parent, RecordList& list);
// Shows the list's current row and the columns' layout; call after every command.
void showRecordList(QTableView* grid, const RecordList& list);
// The window's button with this caption.
QPushButton* findButton(const QWidget* window, const QString& caption);

} // namespace managers
