#pragma once

#include <QStringList>

class QComboBox;
class QWidget;

// The combo-box helpers on real boxes; the rules themselves are in editing/combo_helpers.h.
namespace editing {

// Adds every entry, in order.
void AddToCBOX(QComboBox* box, const QStringList& list);
// Clears the box first.
void AddListItemsTo_CBOX(const QStringList& list, QComboBox* box);
// Selects the item equal to text ignoring case, or inserts text at the top and selects it.
void AddItem_CBOX(QComboBox* box, const QString& text);
// Leaving a box: its text takes the spelling of the last item equal to it ignoring case.
void ChangeTextWhenExit(QComboBox* box);
// Widens the drop-down list to the longest item.
void ComboBox_AutoWidth(QComboBox* box);
// Shows text: the item equal to it ignoring case selected when there is one, then the
// box's text set to text itself.
void showInBox(QComboBox* box, const QString& text);
// An editable box whose text is longer than the box shows its start, not its end.
void showStart(QComboBox* box);

} // namespace editing
