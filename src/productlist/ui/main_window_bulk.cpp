// The main window's commands on listed and selected products: menus, toolbar and
// the bottom panel's clean-up button. The rules live in productlist/.
#include "productlist/ui/main_window.h"

#include <QPointer>
#include <QScopeGuard>
#include <QWidgetAction>

#include "productlist/archive.h"
#include "productlist/unarchive.h"
#include "productlist/bulk_commands.h"
#include "model/markers.h"
#include "productlist/product_table_model.h"
#include "productlist/ui/main_menus.h"
#include "shell/app_state.h"

using namespace Qt::StringLiterals;

namespace productlist {

GridState MainWindow::gridState() const
{
    // A snapshot for commands: connection state, the full row count, the current row and, only
    // when there is one, its id.
    GridState state;
    state.connected = m_connection->isConnected();
    m_model->waitForRows(); // commands on the listing see all of it
    state.rowCount = m_model->rowCount();
    state.currentRow = currentRow();
    // With no current row (-1), currentId keeps its default value.
    if (state.currentRow >= 0)
        state.currentId = m_model->text(state.currentRow, u"id"_s);
    return state;
}

void MainWindow::pauseBackgroundWork()
{
    m_work->pause();
}

void MainWindow::resumeBackgroundWork()
{
    m_work->resume();
}

void MainWindow::runLongCommand(const std::function<void()>& work)
{
    // A call made while another long command runs returns without running its work.
    if (m_longCommandRunning)
        return;
    m_longCommandRunning = true;
    pauseBackgroundWork();
    m_work->deleteButtonsTimer()->stop();
    // Only controls that were on are recorded, so controls that were already off stay off
    // afterwards; QPointer turns a control deleted during the work into null, and the casts in the
    // guard skip it.
    QList<QPointer<QObject>> switchedOff;
    const auto switchOff = [&](QObject* control, bool enabled, auto disable) {
        if (enabled) {
            disable();
            switchedOff.append(control);
        }
    };
    for (QAction* action : m_menus->commands())
        switchOff(action, action->isEnabled(), [action] { action->setEnabled(false); });
    for (QAction* action : m_toolBar->actions()) {
        // The filter button stays usable; separators and actions that carry a widget are left as
        // they are.
        if (action != m_filterButton && !action->isSeparator() && !qobject_cast<QWidgetAction*>(action))
            switchOff(action, action->isEnabled(), [action] { action->setEnabled(false); });
    }
    for (QPushButton* button : m_bottomPanel->findChildren<QPushButton*>())
        switchOff(button, button->isEnabled(), [button] { button->setEnabled(false); });
    // The scope guard runs when work returns or throws, so the controls, the flag and the
    // background work are always restored.
    const auto restore = qScopeGuard([this, &switchedOff] {
        for (const QPointer<QObject>& control : switchedOff) {
            if (auto* action = qobject_cast<QAction*>(control))
                action->setEnabled(true);
            else if (auto* button = qobject_cast<QPushButton*>(control))
                button->setEnabled(true);
        }
        m_longCommandRunning = false;
        resumeBackgroundWork();
    });
    work();
}

void MainWindow::wireBulkCommands()
{
    // live turns an action on and connects it; the slot runs at once on the event.
    const auto live = [this](QAction* action, auto slot) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, slot);
    };
    // longRunning wraps a body so that triggering it goes through runLongCommand with its
    // switch-off rule.
    const auto longRunning = [this](auto work) {
        return [this, work] { runLongCommand(work); };
    };

    // "Csináld": the current product only; nothing happens without one.
    const struct {
        QString flag;
        QString column; // empty: the stock flag
    } flags[] = {{u"Publikál"_s, u"published"_s}, {u"Special"_s, u"special"_s}, {u"Raktárkészlet"_s, QString()}};
    for (const auto& f : flags) {
        for (const auto& [caption, value] : {std::pair{u"Igen"_s, u"1"_s}, std::pair{u"Nem"_s, u"0"_s}}) {
            live(m_menus->gridAction(u"Csináld/"_s + f.flag + u'/' + caption),
                 [this, column = f.column, value] {
                     const GridState grid = gridState();
                     // Nothing happens on an empty listing or without a current row.
                     if (grid.rowCount == 0 || grid.currentRow < 0)
                         return;
                     shell::Query query(*m_connection);
                     if (column.isEmpty())
                         model::ChangeRaktaron(m_io, query, grid.currentId, value);
                     else
                         model::ChangePublish(m_io, query, column, grid.currentId, value);
                 });
        }
    }
    live(m_menus->gridAction(u"Csináld/Add To A Betu/Selected Item"_s),
         [this] { addSelectedToA(m_io, *m_connection, gridState()); });
    // The whole listing is handled as a long command, and the callback moves the grid's selection
    // to the row being worked on.
    live(m_menus->gridAction(u"Csináld/Add To A Betu/All Items Listed"_s), longRunning([this] {
             addListedToA(m_io, *m_connection, gridState(), listedIds(), [this](int row) { m_grid->selectRow(row); });
         }));

    live(m_menus->option(u"EXPORT/Copy \"A\" betu TO \"B\" Betu"_s), [this] { model::copyAToB(m_io, *m_connection); });
    live(m_menus->option(u"EXPORT/Delete \"A\" Markers"_s), [this] { model::deleteAllAMarkers(m_io, *m_connection); });
    live(m_menus->option(u"FIX/Restore A Betu if Deleted"_s), longRunning([this] {
             model::restoreABetu(m_io, *m_connection, shell::appState().applicationpath);
         }));

    live(m_menus->gridAction(u"ARCHIVE THIS RECORD(S)"_s), longRunning([this] {
             archiveCommand(m_io, *m_connection, [this] {
                 // In multi-select mode the ids come in the order the rows were selected;
                 // otherwise it is the current id, or an empty list with no current row.
                 if (shell::appState().multiselect)
                     return GetMultiSelectIDs(u"id"_s);
                 const GridState grid = gridState();
                 return grid.currentRow < 0 ? QStringList() : QStringList{grid.currentId};
             });
         }));
    live(m_menus->option(u"MAINTENANCE/Archive Categories That are not used"_s),
         longRunning([this] { archiveUnusedCategories(m_io, *m_connection); }));
    live(m_menus->option(u"MAINTENANCE/Unarchive Products..."_s), longRunning([this] {
             // The grid is listed again only when the unarchive command reports true.
             if (unarchiveCommand(m_io, *m_connection))
                 RefreshGrid();
         }));
    live(m_menus->option(u"INITIATE/product_adatlap/All"_s),
         longRunning([this] { initiateAdatlap(m_io, *m_connection, false); }));
    live(m_menus->option(u"INITIATE/product_adatlap/Only Missing"_s),
         longRunning([this] { initiateAdatlap(m_io, *m_connection, true); }));

    live(m_toolBar->findChild<QAction*>(u"deleteButton"_s), [this] {
        const GridState grid = gridState();
        if (!deleteProduct(m_io, *m_connection, grid))
            return;
        RefreshGrid();
        // Waiting up to one row past the deleted position before reading rowCount means
        // rowAfterDelete gets a count that reaches that position where the new listing has it, not
        // just what has arrived so far.
        m_model->waitForRows(grid.currentRow + 1);
        followListing(rowAfterDelete(grid.currentRow, m_model->rowCount()));
    });
    live(m_toolBar->findChild<QAction*>(u"deleteAllButton"_s), longRunning([this] {
             if (deleteAllProducts(m_io, *m_connection, gridState())) {
                 RefreshGrid();
                 // With no argument the cursor goes to the first row.
                 followListing();
             }
         }));
    // The bottom panel must hold a button with this object name, as the result is used without a
    // check.
    auto* cleanUp = m_bottomPanel->findChild<QPushButton*>(u"quasteButton"_s);
    cleanUp->setEnabled(true);
    connect(cleanUp, &QPushButton::clicked, this,
            longRunning([this] { cleanUpUnpublishedStock(m_io, *m_connection); }));
}

} // namespace productlist
