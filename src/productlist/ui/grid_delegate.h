#pragma once

#include <QStyledItemDelegate>

namespace productlist {

// Paints rows in the colours of their kind (selected, in stock, unpublished).
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

struct RowLook {
    QColor background;
    QColor text;
    bool bold = false;
    bool italic = false;
    bool useDefault = false;
};

RowLook rowLook(bool selected, bool published, bool inStock);

} // namespace productlist
