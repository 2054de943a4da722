/*
 * A horizontal header that cuts each title at its right end to fit its own section's label area.
 * shownTitle builds the option the same way painting does, so it returns the text actually drawn.
 */
#include "productlist/ui/grid_header.h"

#include <QStyleOptionHeader>

namespace productlist {

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setTextElideMode(Qt::ElideRight);
}

void GridHeader::initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const
{
    QHeaderView::initStyleOptionForIndex(option, logicalIndex);
    // The base class may already have put text in the option; it is replaced with the model's
    // DisplayRole title, or left empty when there is no model.
    option->text = model() ? model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString()
                           : QString();
    QStyleOptionHeader section = *option;
    // The label width is measured on a rect covering only this section, at its viewport position
    // with the full header height, not on the whole header.
    section.rect = QRect(sectionViewportPosition(logicalIndex), 0, sectionSize(logicalIndex), height());
    const QRect textRect = style()->subElementRect(QStyle::SE_HeaderLabel, &section, this);
    option->text = option->fontMetrics.elidedText(option->text, textElideMode(), textRect.width());
}

QString GridHeader::shownTitle(int logicalIndex) const
{
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    return option.text;
}

} // namespace productlist
