/*
 * Wires the bulk and maintenance commands to their actions and buttons. Quick edits run at once
 * through live, and heavy ones go through the host's long-command runner. Every command reads the
 * grid's state from the host at the moment it fires, not when it is wired. The delete buttons'
 * timer calls deleteButtonsTick, which keeps both buttons on only while the listing has rows.
 */
#include "productlist/ui/bulk_group.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>

#include "model/markers.h"
#include "productlist/archive.h"
#include "productlist/background_work.h"
#include "productlist/bulk_commands.h"
#include "productlist/unarchive.h"
#include "productlist/product_table_model.h"
#include "shell/connection.h"

using namespace Qt::StringLiterals;

namespace productlist {

BulkGroup::BulkGroup(CommandHost& host, const MainMenuActions& actions, BackgroundWork& work, const Buttons& buttons)
    : CommandGroup(host, actions), m_work(work), m_buttons(buttons)
{
    // "Csináld": the current product only; nothing happens without one.
    const struct {
        // One entry per flag, listing its yes and no actions and the column each one writes.
        const MainMenuActions::YesNo& actions;
        QString column; // empty: the stock flag
    } flags[] = {{actions.published, u"published"_s}, {actions.special, u"special"_s}, {actions.inStock, QString()}};
    for (const auto& f : flags) {
        // Each flag's yes action writes "1" and its no action "0", which wires six actions in all.
        for (const auto& [action, value] : {std::pair{f.actions.yes, u"1"_s}, std::pair{f.actions.no, u"0"_s}}) {
            live(action, [this, column = f.column, value] {
                const GridState grid = m_host.gridState();
                // An empty listing or no current row leaves the flag unchanged.
                if (grid.rowCount == 0 || grid.currentRow < 0)
                    return;
                shell::Query query(db());
                if (column.isEmpty())
                    model::ChangeRaktaron(io(), query, grid.currentId, value);
                else
                    model::ChangePublish(io(), query, column, grid.currentId, value);
            });
        }
    }
    live(actions.addSelectedToA, [this] { addSelectedToA(io(), db(), m_host.gridState()); });
    longRunning(actions.addListedToA, [this] {
        // The callback lets the command move the grid's selection row by row as it works.
        addListedToA(io(), db(), m_host.gridState(), m_host.listedIds(), [this](int row) { m_host.selectRow(row); });
    });

    live(actions.copyAToB, [this] { model::copyAToB(io(), db()); });
    live(actions.deleteAMarkers, [this] { model::deleteAllAMarkers(io(), db()); });
    longRunning(actions.restoreA, [this] {
        model::restoreABetu(io(), db(), m_host.commandSettings().applicationPath);
    });

    longRunning(actions.archiveRecords, [this] {
        archiveCommand(io(), db(), [this] {
            // In multi-select mode every selected id is archived; otherwise only the current one,
            // or none when there is no current row.
            if (m_host.commandSettings().multiSelect)
                return m_host.GetMultiSelectIDs(u"id"_s);
            const GridState grid = m_host.gridState();
            return grid.currentRow < 0 ? QStringList() : QStringList{grid.currentId};
        });
    });
    longRunning(actions.archiveUnusedCategories, [this] { archiveUnusedCategories(io(), db()); });
    longRunning(actions.unarchiveProducts, [this] {
        // The grid is listed again only when the unarchive reports that it did something.
        if (unarchiveCommand(io(), db()))
            m_host.RefreshGrid();
    });
    longRunning(actions.adatlapAll, [this] { initiateAdatlap(io(), db(), false); });
    longRunning(actions.adatlapMissing, [this] { initiateAdatlap(io(), db(), true); });

    live(buttons.deleteButton, [this] {
        const GridState grid = m_host.gridState();
        if (!deleteProduct(io(), db(), grid))
            return;
        // After a delete, the command lists the grid again and waits until the deleted row's
        // successor is loaded. For example, deleting row 4 waits for 5 rows. Only then does it
        // move to the row rowAfterDelete picks from the new count.
        m_host.RefreshGrid();
        m_host.model()->waitForRows(grid.currentRow + 1);
        m_host.followListing(rowAfterDelete(grid.currentRow, m_host.model()->rowCount()));
    });
    longRunning(buttons.deleteAllButton, [this] {
        if (deleteAllProducts(io(), db(), m_host.gridState())) {
            m_host.RefreshGrid();
            m_host.followListing(0);
        }
    });
    // The clean-up button is turned on only here, when this group takes it over.
    buttons.cleanUpButton->setEnabled(true);
    connect(buttons.cleanUpButton, &QPushButton::clicked, this,
            [this] { m_host.runLongCommand([&] { cleanUpUnpublishedStock(io(), db()); }); });
    connect(m_work.deleteButtonsTimer(), &QTimer::timeout, this, &BulkGroup::deleteButtonsTick);
}

void BulkGroup::deleteButtonsTick()
{
    QTimer* timer = m_work.deleteButtonsTimer();
    // The timer is stopped during the check. It is not restarted while a long command runs,
    // because that command restarts it.
    timer->stop();
    if (m_host.longCommandRunning())
        return; // the long command turns the buttons back on and restarts this
    const bool rows = m_host.model()->rowCount() > 0;
    for (QAction* button : {m_buttons.deleteButton, m_buttons.deleteAllButton}) {
        // Only a button whose state differs from the listing's is touched.
        if (button->isEnabled() != rows)
            button->setEnabled(rows);
    }
    timer->start();
}

} // namespace productlist
