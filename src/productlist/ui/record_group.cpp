/*
 * Runs Add, Edit and Clone. Each fills the shared m_editing record, opens the record window
 * modally, then has the host rerun the grid and reselect a row. Add and Clone take a serial number
 * and hold a temporary id, which is released after the window closes, or at once when Clone's read
 * fails. Edit and Clone first pass the grid through gridRefusal and open a working connection in
 * productInHand. Opening the window waits for the background value lists, with m_waitingForLists
 * turning away a second click during that wait.
 */
#include "productlist/ui/record_group.h"

#include <limits>

#include <QAction>
#include <QGuiApplication>
#include <QTableView>

#include "editing/product_record_io.h"
#include "editing/serial_numbers.h"
#include "editing/side_records.h"
#include "editing/temporary_ids.h"
#include "editing/ui/record_window.h"
#include "productlist/background_work.h"
#include "shell/app_state.h"
#include "shell/connection.h"

using namespace Qt::StringLiterals;

namespace productlist {

namespace {

using editing::RecordWindow;

// Edit's and Clone's checks of the grid; the message when one fails.
QString gridRefusal(const GridState& grid)
{
    // The checks run in order: connection, then rows, then current row; the first one that fails
    // gives the message. An empty string means all checks passed.
    if (!grid.connected)
        return u"You are not connected to the server"_s;
    if (grid.rowCount == 0)
        return u"No data in query"_s;
    if (grid.currentRow < 0)
        return u"No records is selected"_s;
    return {};
}

} // namespace

RecordGroup::RecordGroup(CommandHost& host, const MainMenuActions& actions, BackgroundWork& work,
                         const Triggers& triggers)
    : CommandGroup(host, actions), m_work(work)
{
    live(triggers.addButton, [this] { addRecord(); });
    live(triggers.editButton, [this] { editRecord(); });
    live(triggers.cloneButton, [this] { cloneRecord(); });
    // A double click on a grid row edits it, like the Edit button.
    connect(triggers.grid, &QTableView::doubleClicked, this, &RecordGroup::editRecord);
}

void RecordGroup::openRecordWindow(int mode, int row, int minimumRow)
{
    // Its drop-down lists are the value lists: it opens once they are all there.
    if (m_work.listsLoading()) {
        if (m_waitingForLists)
            return; // a second click while the first one waits
        m_waitingForLists = true;
        // The window keeps painting meanwhile; the cursor says why the record is not there yet.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Blocks until the value lists are in, with the largest int passed as the limit.
        m_work.waitForValueLists(std::numeric_limits<int>::max());
        QGuiApplication::restoreOverrideCursor();
        m_waitingForLists = false;
    }
    {
        // The window is scoped so it is destroyed before the grid is refreshed.
        RecordWindow window(db(), io(), m_work.lists(), m_editing, RecordWindow::Mode(mode), m_host.hostWidget());
        window.pictureHooks() = m_host.currentPictureHooks();
        window.showRecord();
        // The flag is cleared after showRecord and before exec, so only changes made while the
        // window is open count.
        m_editing.modification_made = false;
        window.exec();
    }
    m_host.RefreshGrid();
    // Rows below minimumRow fall back to 0. Add passes 1, so a current row of -1 or 0 gives 0 and
    // row 4 stays 4. Edit and Clone pass 0, so only -1 becomes 0.
    m_host.followListing(row >= minimumRow ? row : 0);
}

std::optional<qint32> RecordGroup::holdTemporaryId()
{
    // A held id is also stored as the application-wide unique_id.
    const std::optional<qint32> id = editing::holdTemporaryId(db(), io());
    if (id)
        shell::appState().unique_id = *id;
    return id;
}

void RecordGroup::addRecord()
{
    if (m_host.longCommandRunning())
        return; // a double click in the grid while a long command lets events through
    const int row = m_host.currentRow();
    // The serial number is taken before the temporary id, so if it fails, nothing has been held
    // yet.
    const std::optional<QString> serial = editing::GetNextSorszam(db(), io());
    if (!serial)
        return; // told why no number can be handed out
    const std::optional<qint32> temporaryId = holdTemporaryId();
    if (!temporaryId)
        return; // reported
    m_editing.records = editing::NewRecord(*serial);
    // The new record carries the temporary id as its id while the window is open.
    m_editing.records.id = QString::number(*temporaryId);
    openRecordWindow(int(RecordWindow::Mode::Add), row, 1);
    // Released only after the modal window has closed and the grid has been refreshed.
    editing::releaseTemporaryId(db(), io(), *temporaryId);
}

// Fills working only when the grid passes every check. It returns nullopt on any failure, showing
// a message only for a grid refusal, not for a long command or a failed connection.
std::optional<GridState> RecordGroup::productInHand(std::unique_ptr<shell::Connection>& working)
{
    if (m_host.longCommandRunning())
        return std::nullopt; // a double click in the grid while a long command lets events through
    const GridState grid = m_host.gridState();
    if (const QString refusal = gridRefusal(grid); !refusal.isEmpty()) {
        io().message(refusal);
        return std::nullopt;
    }
    working = db().openWorkingConnection();
    if (!working->isConnected())
        return std::nullopt;
    return grid;
}

void RecordGroup::editRecord()
{
    std::unique_ptr<shell::Connection> working;
    const std::optional<GridState> inHand = productInHand(working);
    if (!inHand)
        return;
    const GridState& grid = *inHand;
    shell::Query query(*working);
    // Reads the current product into m_editing.records over the working connection.
    const editing::RecordRead read = editing::EditRecord(query, io(), grid.currentId, m_editing.records);
    if (read != editing::RecordRead::Loaded) {
        // Never open one product's window over another product's data.
        io().message(editing::unreadableProductText(read, grid.currentId));
        return;
    }
    openRecordWindow(int(RecordWindow::Mode::Edit), grid.currentRow, 0);
}

void RecordGroup::cloneRecord()
{
    std::unique_ptr<shell::Connection> working;
    const std::optional<GridState> inHand = productInHand(working);
    if (!inHand)
        return;
    const GridState& grid = *inHand;
    // The serial number comes from the main connection, not the working one.
    const std::optional<QString> serial = editing::GetNextSorszam(db(), io());
    if (!serial)
        return;
    const std::optional<qint32> held = holdTemporaryId();
    if (!held)
        return; // reported
    shell::Query query(*working);
    const QString temporaryId = QString::number(*held);
    const editing::RecordRead read =
        editing::CloneRecord(query, io(), grid.currentId, temporaryId, *serial, m_editing.records);
    if (read != editing::RecordRead::Loaded) {
        // On a failed read the temporary id is released before the message, so nothing stays held.
        editing::releaseTemporaryId(db(), io(), *held);
        io().message(editing::unreadableProductText(read, grid.currentId));
        return;
    }
    // The current product's side records are copied to the temporary id before the window opens on
    // the clone.
    editing::copySideRecords(query, io(), grid.currentId, temporaryId);
    openRecordWindow(int(RecordWindow::Mode::Clone), grid.currentRow, 0);
    // Released after the window closes and the grid has been refreshed, as in Add.
    editing::releaseTemporaryId(db(), io(), *held);
}

} // namespace productlist
