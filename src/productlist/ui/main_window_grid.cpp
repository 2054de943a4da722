// The main window's grid: listing, the current row and the selection (the captions and widths
// are its GridColumns'); the grid as the command groups see it.
#include "productlist/ui/main_window.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QTimer>

#include "model/listing.h"
#include "productlist/product_table_model.h"
#include "productlist/ui/bottom_panel.h"
#include "productlist/ui/grid_columns.h"
#include "productlist/ui/main_tool_bar.h"

using namespace Qt::StringLiterals;

namespace productlist {

// Runs sql on the grid's own connection. With no grid connection it returns false without a
// message. A failed run is reported with the statement and the model's error text, then returns
// false.
bool MainWindow::runListing(const QString& sql)
{
    if (!m_gridConnection)
        return false;
    if (m_model->run(*m_gridConnection, sql))
        return true;
    shell::Exception_Found(m_io, sql, m_model->errorText());
    return false;
}

void MainWindow::search()
{
    // Stops the pending typed-search delay, so a search already queued by typing does not run a
    // second time after this one.
    m_searchDelay->stop();
    // The bottom panel's selection is combined with the search text and the chosen search field.
    // An empty optional means there is nothing to list, and the grid keeps its current rows.
    const std::optional<QString> sql = model::listingSql(
        m_bottomPanel->selection(m_toolBar->searchBox()->text(), m_toolBar->searchFieldBox()->currentIndex()));
    if (!sql || !m_gridConnection)
        return;
    runListing(*sql);
    // The columns are re-applied after each listing. followListing then selects a row and
    // refreshes the price.
    m_columns->apply();
    followListing();
}

void MainWindow::RefreshGrid()
{
    if (!m_gridConnection)
        return;
    // Reruns the model's current statement on the grid connection. On failure, that statement is
    // reported with the model's error.
    if (!m_model->refresh(*m_gridConnection))
        shell::Exception_Found(m_io, m_model->statement(), m_model->errorText());
    m_columns->apply();
}

GridState MainWindow::gridState() const
{
    GridState state;
    state.connected = m_connection->isConnected();
    m_model->waitForRows(); // commands on the listing see all of it
    state.rowCount = m_model->rowCount();
    state.currentRow = currentRow();
    // With no current row, currentId is left at its default.
    if (state.currentRow >= 0)
        state.currentId = m_model->text(state.currentRow, u"id"_s);
    return state;
}

int MainWindow::currentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    // -1 stands for "no current row"; callers test it with < 0 or >= 0.
    return current.isValid() ? current.row() : -1;
}

void MainWindow::selectRow(int row)
{
    m_grid->selectRow(row);
}

QStringList MainWindow::GetMultiSelectIDs(const QString& field)
{
    QStringList values;
    const int column = m_model->fieldIndex(field);
    // Rows come in m_selectionOrder's order. Each row is made current with NoUpdate, so the
    // selection itself is not changed. std::max keeps the index on column 0 when fieldIndex is
    // negative.
    for (int row : m_selectionOrder.rows()) {
        m_grid->selectionModel()->setCurrentIndex(m_model->index(row, std::max(column, 0)),
                                                  QItemSelectionModel::NoUpdate);
        values.append(m_model->text(row, column));
    }
    return values;
}

QStringList MainWindow::listedIds()
{
    m_model->waitForRows();
    QStringList ids;
    ids.reserve(m_model->rowCount());
    // When the model holds exactly one key per row (for example 3 keys for 3 rows), the ids come
    // from the keys. Otherwise each row's id column is read.
    if (m_model->keys().size() == size_t(m_model->rowCount())) {
        for (qint64 id : m_model->keys()) // no row is read for them
            ids.append(QString::number(id));
        return ids;
    }
    for (int row = 0; row < m_model->rowCount(); ++row)
        ids.append(m_model->text(row, u"id"_s));
    return ids;
}

void MainWindow::followListing(int row)
{
    // Waits until row + 1 rows are loaded. For example, row 5 waits for 6 rows. A row outside
    // 0..rows-1 falls back to row 0. An empty listing selects nothing, but the price is still
    // refreshed.
    m_model->waitForRows(row + 1);
    const int rows = m_model->rowCount();
    if (rows > 0)
        m_grid->selectRow(row >= 0 && row < rows ? row : 0);
    m_bottomPanel->updatePrice(PriceTrigger::Relisted);
}

} // namespace productlist
