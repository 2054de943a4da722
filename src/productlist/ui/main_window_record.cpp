// The main window's Add, Edit and Clone: the record window on a new product, the grid's
// current one, or a copy of it. Loading and saving live in editing/.
#include "productlist/ui/main_window.h"

#include <limits>

#include <QGuiApplication>

#include "editing/product_record_io.h"
#include "editing/serial_numbers.h"
#include "editing/side_records.h"
#include "editing/temporary_ids.h"
#include "editing/ui/record_window.h"
#include "productlist/product_table_model.h"
#include "shell/app_state.h"

using namespace Qt::StringLiterals;

namespace productlist {

namespace {

using editing::RecordWindow;

} // namespace

void MainWindow::wireRecordCommands()
{
    const struct {
        const char* name;
        void (MainWindow::*command)();
    } commands[] = {{"addButton", &MainWindow::addRecord},
                    {"editButton", &MainWindow::editRecord},
                    {"cloneButton", &MainWindow::cloneRecord}};
    for (const auto& c : commands) {
        QAction* action = m_toolBar->findChild<QAction*>(QString::fromLatin1(c.name));
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, c.command);
    }
    connect(m_grid, &QTableView::doubleClicked, this, &MainWindow::editRecord);
}

void MainWindow::openRecordWindow(int mode, int row, int minimumRow)
{
    // Its drop-down lists are the value lists: it opens once they are all there.
    if (m_work->listsLoading()) {
        if (m_waitingForLists)
            return; // a second click while the first one waits
        m_waitingForLists = true;
        // The window keeps painting meanwhile; the cursor says why the record is not there yet.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        m_work->waitForValueLists(std::numeric_limits<int>::max());
        QGuiApplication::restoreOverrideCursor();
        m_waitingForLists = false;
    }
    {
        RecordWindow window(*m_connection, m_io, m_work->lists(), m_editing, RecordWindow::Mode(mode), this);
        window.setPictureHooks(currentPictureHooks());
        window.showRecord();
        m_editing.modification_made = false;
        window.exec();
    }
    RefreshGrid();
    followListing(row >= minimumRow ? row : 0);
}

std::optional<qint32> MainWindow::holdTemporaryId()
{
    const std::optional<qint32> id = editing::holdTemporaryId(*m_connection, m_io);
    if (id)
        shell::appState().unique_id = *id;
    return id;
}

void MainWindow::addRecord()
{
    if (m_longCommandRunning)
        return; // a double click in the grid while a long command lets events through
    const int row = currentRow();
    const std::optional<QString> serial = editing::GetNextSorszam(*m_connection, m_io);
    if (!serial)
        return; // told why no number can be handed out
    const std::optional<qint32> temporaryId = holdTemporaryId();
    if (!temporaryId)
        return; // reported
    m_editing.records = editing::NewRecord(*serial);
    m_editing.records.id = QString::number(*temporaryId);
    openRecordWindow(int(RecordWindow::Mode::Add), row, 1);
    editing::releaseTemporaryId(*m_connection, m_io, *temporaryId);
}

namespace {

// Edit's and Clone's checks of the grid; the message when one fails.
QString gridRefusal(const GridState& grid)
{
    if (!grid.connected)
        return u"You are not connected to the server"_s;
    if (grid.rowCount == 0)
        return u"No data in query"_s;
    if (grid.currentRow < 0)
        return u"No records is selected"_s;
    return {};
}

} // namespace

void MainWindow::editRecord()
{
    if (m_longCommandRunning)
        return; // a double click in the grid while a long command lets events through
    const GridState grid = gridState();
    if (const QString refusal = gridRefusal(grid); !refusal.isEmpty()) {
        m_io.message(refusal);
        return;
    }
    const std::unique_ptr<shell::Connection> working = m_connection->openWorkingConnection();
    if (!working->isConnected())
        return;
    shell::Query query(*working);
    const editing::RecordRead read = editing::EditRecord(query, m_io, grid.currentId, m_editing.records);
    if (read != editing::RecordRead::Loaded) {
        // Never open one product's window over another product's data.
        m_io.message(editing::unreadableProductText(read, grid.currentId));
        return;
    }
    openRecordWindow(int(RecordWindow::Mode::Edit), grid.currentRow, 0);
}

void MainWindow::cloneRecord()
{
    if (m_longCommandRunning)
        return; // a double click in the grid while a long command lets events through
    const GridState grid = gridState();
    if (const QString refusal = gridRefusal(grid); !refusal.isEmpty()) {
        m_io.message(refusal);
        return;
    }
    const std::unique_ptr<shell::Connection> working = m_connection->openWorkingConnection();
    if (!working->isConnected())
        return;
    const std::optional<QString> serial = editing::GetNextSorszam(*m_connection, m_io);
    if (!serial)
        return;
    const std::optional<qint32> held = holdTemporaryId();
    if (!held)
        return; // reported
    shell::Query query(*working);
    const QString temporaryId = QString::number(*held);
    const editing::RecordRead read =
        editing::CloneRecord(query, m_io, grid.currentId, temporaryId, *serial, m_editing.records);
    if (read != editing::RecordRead::Loaded) {
        editing::releaseTemporaryId(*m_connection, m_io, *held);
        m_io.message(editing::unreadableProductText(read, grid.currentId));
        return;
    }
    editing::copySideRecords(query, m_io, grid.currentId, temporaryId);
    openRecordWindow(int(RecordWindow::Mode::Clone), grid.currentRow, 0);
    editing::releaseTemporaryId(*m_connection, m_io, *held);
}

} // namespace productlist
