#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace shell {
class Connection;
class Interaction;
} // namespace shell

// The rules behind the drop-down boxes of the record window and the component
// editors; editing/ui/combo_box_glue.h applies them to real boxes.
namespace editing {

// The readable form of every value of a column's value list, in order (neither
// sorted nor freed of duplicates). Component columns go through their builder; a
// value that does not build shows as stored, so it can still be picked and mended.
// The free-text and identity columns are copied; any other name gives an empty list.
QStringList MakeListReadable(const QStringList& list, const QString& column, shell::Interaction& io);

// The index of the last item equal to text ignoring case; -1 when none, or when the
// text is empty. Leaving a box selects it, taking on the item's spelling.
int ChangeTextWhenExit(const QStringList& items, const QString& text);

// Deletes every entry exactly equal to the one after it, in a list already sorted.
void Sort(QStringList& list);
// Sorted ignoring case, then freed of adjacent equal entries: an editor's drop-down.
QStringList sortedChoices(QStringList list);

// Where AddItem_CBOX puts text among items: the index of an item equal to it ignoring
// case, or 0 after inserting it at the top. -1 for an empty text (nothing changes).
int AddItem_CBOX(QStringList& items, const QString& text);

// Asks for a new item name until the answer is not empty; "exit" cancels (empty).
QString GetNewItem(shell::Interaction& io);

// The drop-down list width ComboBox_AutoWidth sets, or 0 to leave the box alone: the
// widest item plus 8 pixels, at most 600, when that exceeds the box's width; a vertical
// scroll bar's width more when the box holds more items than it drops down.
int autoDropDownWidth(const QList<int>& itemWidths, int boxWidth, int dropDownCount, int scrollBarWidth);

// The warehouse choices "name|id", newest first. Read only while the connection is up;
// list keeps what it held when the read fails. False then.
bool GetNagyraktarList(shell::Connection& main, QStringList& list);

} // namespace editing
