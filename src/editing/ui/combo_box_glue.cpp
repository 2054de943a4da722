/*
 * Applies the combo-box rules of combo_helpers to real QComboBox widgets. Each helper copies the
 * box's item texts or widths into a list and lets the rule pick an index, an insertion or a width.
 * It then writes the outcome back to the box. After any text change, showStart moves the line
 * edit's cursor to the beginning.
 */
#include "editing/ui/combo_box_glue.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>

#include "editing/combo_helpers.h"

namespace editing {

namespace {

QStringList itemsOf(const QComboBox* box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

} // namespace

void AddToCBOX(QComboBox* box, const QStringList& list)
{
    box->addItems(list);
}

void AddListItemsTo_CBOX(const QStringList& list, QComboBox* box)
{
    box->clear();
    for (const QString& item : list) {
        box->addItem(item);
        // Lets the event loop run after each item, so filling a long list does not freeze the
        // window.
        QApplication::processEvents();
    }
}

void AddItem_CBOX(QComboBox* box, const QString& text)
{
    QStringList items = itemsOf(box);
    const int index = AddItem_CBOX(items, text);
    if (index < 0)
        return;
    // The rule grows items only when text was new; the box then receives it at the top before the
    // returned index is selected.
    if (items.size() > box->count())
        box->insertItem(0, text);
    box->setCurrentIndex(index);
}

void ChangeTextWhenExit(QComboBox* box)
{
    // The rule gets the current text and the item texts; a negative index leaves the text as
    // typed.
    const int index = ChangeTextWhenExit(itemsOf(box), box->currentText());
    if (index >= 0) {
        box->setCurrentIndex(index);
        if (box->isEditable())
            box->setEditText(box->itemText(index));
    }
    showStart(box);
}

void ComboBox_AutoWidth(QComboBox* box)
{
    const QFontMetrics metrics(box->font());
    QList<int> widths;
    for (int i = 0; i < box->count(); ++i)
        widths.append(metrics.horizontalAdvance(box->itemText(i)));
    const int scrollBar = box->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, box);
    const int width = autoDropDownWidth(widths, box->width(), box->maxVisibleItems(), scrollBar);
    // Only a positive width is applied; otherwise the drop-down view keeps its present minimum
    // width.
    if (width > 0)
        box->view()->setMinimumWidth(width);
}

void showInBox(QComboBox* box, const QString& text)
{
    // With no match findText gives -1, which clears the selection, so the editable text set next
    // stands alone.
    box->setCurrentIndex(box->findText(text, Qt::MatchFixedString));
    if (box->isEditable())
        box->setEditText(text);
    showStart(box);
}

void showStart(QComboBox* box)
{
    // Setting a text leaves the cursor behind it, which scrolls the start out of view.
    if (QLineEdit* edit = box->lineEdit())
        edit->setCursorPosition(0);
}

} // namespace editing
