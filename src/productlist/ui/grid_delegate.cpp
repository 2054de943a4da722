/*
 * Chooses each row's colours and font. rowLook passes the row's selected, published and in-stock
 * flags to rowStyle and maps the result to a RowLook. initStyleOption lays that look over the
 * style's defaults for every cell. paint only forces the active state, then leaves the drawing to
 * the base class.
 */
#include "productlist/ui/grid_delegate.h"

#include <QPainter>

#include "productlist/product_table_model.h"

namespace productlist {

RowLook rowLook(bool selected, bool published, bool inStock)
{
    switch (rowStyle(selected, published, inStock)) {
    case RowStyle::SelectedPublished:
        return {QColor(0, 128, 0), Qt::white, true, false, false};
    case RowStyle::Selected:
        return {Qt::blue, Qt::white, true, false, false};
    case RowStyle::InStock:
        return {Qt::yellow, Qt::black, true, false, false};
    case RowStyle::Unpublished:
        return {Qt::red, Qt::white, false, true, false};
    case RowStyle::Normal:
        break;
    }
    // RowStyle::Normal lands here: useDefault tells initStyleOption to keep the style's own look
    // untouched.
    return {{}, {}, false, false, true};
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    const bool selected = option->state & QStyle::State_Selected;
    const RowLook look = rowLook(selected, index.data(ProductTableModel::PublishedRole).toBool(),
                                 index.data(ProductTableModel::InStockRole).toBool());
    if (look.useDefault)
        return;
    option->font.setBold(look.bold);
    option->font.setItalic(look.italic);
    option->backgroundBrush = look.background;
    // Text and HighlightedText get the same colour, and Highlight takes the look's background, so
    // a selected cell is drawn in the look's colours rather than the palette's selection colours.
    option->palette.setColor(QPalette::Text, look.text);
    option->palette.setColor(QPalette::HighlightedText, look.text);
    option->palette.setColor(QPalette::Highlight, look.background);
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Selected rows keep their colour when the grid loses focus.
    QStyleOptionViewItem opt = option;
    opt.state |= QStyle::State_Active;
    QStyledItemDelegate::paint(painter, opt, index);
}

} // namespace productlist
