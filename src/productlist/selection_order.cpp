/*
 * Keeps the selected rows in picking order: deselected rows are dropped first, then new rows are
 * appended.
 */
#include "productlist/selection_order.h"

namespace productlist {

void SelectionOrder::update(const QList<int>& selected, const QList<int>& deselected)
{
    for (int row : deselected)
        m_rows.removeAll(row);
    for (int row : selected) {
        if (!m_rows.contains(row))
            m_rows.append(row);
    }
}

} // namespace productlist
