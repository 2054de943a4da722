#pragma once

#include <QList>
#include <QObject>

#include "productlist/field_captions.h"

class QTableView;

namespace shell {
class Connection;
class Interaction;
} // namespace shell

namespace productlist {

class ProductTableModel;

// The grid's columns: their captions and widths as the fieldnames table stores them,
// applied after every listing, asked for on a title's click, noted when a column is
// dragged and stored when the window closes. The id column widens to its longest id.
class GridColumns : public QObject {
    Q_OBJECT
public:
    GridColumns(QTableView* grid, ProductTableModel* model, shell::Connection& connection, shell::Interaction& io);

    const QList<FieldCaption>& captions() const { return m_captions; }
    // Reads the captions of the grid's and the accessories' columns (asking for a missing one).
    void load();
    // Hides and sizes the columns as the captions say (reading them first when the
    // listing has other columns).
    void apply();
    // Writes the widths back to the fieldnames table.
    void save();

private:
    void fitIdColumn();
    void askWidth(int column);

    QTableView* m_grid;
    ProductTableModel* m_model;
    shell::Connection& m_connection;
    shell::Interaction& m_io;
    QList<FieldCaption> m_captions;
    QList<FieldCaption> m_stuffCaptions; // the accessories table's columns
    bool m_applying = false;
};

} // namespace productlist
