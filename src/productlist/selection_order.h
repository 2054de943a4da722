#pragma once

#include <QList>

namespace productlist {

// The rows of a multiple selection in the order the user picked them: the commands
// on selected products take them in that order, and the last one becomes current.
class SelectionOrder {
public:
    // A selection change: rows that left it go, rows that joined it are added at the
    // end, unless they are there already.
    void update(const QList<int>& selected, const QList<int>& deselected);
    // A new listing: the rows are other rows now.
    void clear() { m_rows.clear(); }
    const QList<int>& rows() const { return m_rows; }

private:
    QList<int> m_rows;
};

} // namespace productlist
