#pragma once

#include <QHeaderView>

namespace productlist {

// Column titles that are cut at their end ("Többletnyere…") when the column is too
// narrow, and shown whole when it is wide enough. The stock header measures the
// title against the whole header instead of the section, so a narrow column showed
// the middle of a centred title.
class GridHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit GridHeader(QWidget* parent = nullptr);

    // The title as it is drawn in its section.
    QString shownTitle(int logicalIndex) const;

protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override;
};

} // namespace productlist
