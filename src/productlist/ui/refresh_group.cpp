/*
 * Wires the REFRESH menu: the constructor turns on the items that have work behind them and binds
 * Refresh All to a job that gathers the checked options and settings into an import::RefreshRun,
 * runs import::refreshAll on the shared interaction and database, and then re-lists the grid.
 */
#include "productlist/ui/refresh_group.h"

#include <QAction>

#include "import/supplier_refresh.h"
#include "import/ui/refresh_report_dialog.h"

namespace productlist {

RefreshGroup::RefreshGroup(CommandHost& host, const MainMenuActions& actions) : CommandGroup(host, actions)
{
    // Only ATC has a price list to read; the other suppliers' items stay off.
    for (QAction* item : {actions.refreshSuppliers[1], actions.refreshPrices, actions.refreshAvailability})
        item->setEnabled(true);
    longRunning(actions.refreshAll, [this] {
        const MainMenuActions& a = m_actions;
        // The settings file and the work directory both come from the application path, so a
        // refresh reads and writes next to the program.
        const QString applicationPath = m_host.commandSettings().applicationPath;
        import::RefreshRun run;
        run.settingsPath = import::refreshSettingsPath(applicationPath);
        run.settings = import::readRefreshSettings(run.settingsPath);
        run.workDirectory = applicationPath;
        run.choice = {a.refreshPrices->isChecked(), a.refreshAvailability->isChecked()};
        // The choice is captured by value, so the report dialog sees the options the run started
        // with even if the menu checks change while it is open.
        run.review = [this, choice = run.choice](const import::RefreshReport& report) {
            return import::RefreshReportDialog::review(m_host.hostWidget(), report, choice);
        };
        const import::SupplierChoice suppliers{a.refreshSuppliers[0]->isChecked(), a.refreshSuppliers[1]->isChecked(),
                                              a.refreshSuppliers[2]->isChecked(), a.refreshSuppliers[3]->isChecked()};
        import::refreshAll(io(), db(), suppliers, run);
        // Re-lists only after refreshAll returns, so the grid shows what the refresh wrote.
        m_host.RefreshGrid();
    });
}

} // namespace productlist
