// The REFRESH menu and the warehouse exclusions.
#include "productlist/ui/main_window.h"

#include "import/supplier_refresh.h"
#include "import/ui/refresh_report_dialog.h"
#include "productlist/ui/main_menus.h"
#include "shell/app_state.h"
#include "tools/ui/exclusion_manager_window.h"

using namespace Qt::StringLiterals;

namespace productlist {

void MainWindow::wireRefreshCommands()
{
    // Reads a REFRESH option's check mark at the moment it is called, so each run uses the choices
    // ticked when it starts.
    const auto ticked = [this](const QString& caption) { return m_menus->option(u"REFRESH/"_s + caption)->isChecked(); };
    // Only ATC has a price list to read; the other suppliers' items stay off.
    for (const QString& item : {u"ATC"_s, u"REFRESH - Prices"_s, u"REFRESH - Availability"_s})
        m_menus->option(u"REFRESH/"_s + item)->setEnabled(true);
    QAction* all = m_menus->option(u"REFRESH/REFRESH - All"_s);
    all->setEnabled(true);
    connect(all, &QAction::triggered, this, [this, ticked] {
        runLongCommand([this, ticked] {
            const QString applicationPath = shell::appState().applicationpath;
            import::RefreshRun run;
            // The settings file path is derived from the application path and read fresh on every
            // run.
            run.settingsPath = import::refreshSettingsPath(applicationPath);
            run.settings = import::readRefreshSettings(run.settingsPath);
            run.workDirectory = applicationPath;
            // The choice is the pair (prices, availability), and the same pair is captured into
            // the review callback below.
            run.choice = {ticked(u"REFRESH - Prices"_s), ticked(u"REFRESH - Availability"_s)};
            run.review = [this, choice = run.choice](const import::RefreshReport& report) {
                return import::RefreshReportDialog::review(this, report, choice);
            };
            // Supplier flags are given in the order AGEM, ATC, eD'System, Asbis.
            const import::SupplierChoice suppliers{ticked(u"AGEM"_s), ticked(u"ATC"_s), ticked(u"eD'System"_s),
                                                  ticked(u"Asbis"_s)};
            import::refreshAll(m_io, *m_connection, suppliers, run);
            // Still inside the long command, the grid reruns its statement after the refresh, so
            // refreshed values are listed.
            RefreshGrid();
        });
    });

    QAction* byWarehouse = m_menus->option(u"MODIFY/Exclusions/By Warehouse"_s);
    byWarehouse->setEnabled(true);
    byWarehouse->setToolTip(u"It excludes all Product from a specific Warehouse for a specific site"_s);
    // The status bar shows the same text as the tooltip.
    byWarehouse->setStatusTip(byWarehouse->toolTip());
    connect(byWarehouse, &QAction::triggered, this, [this] {
        tools::ExclusionManagerWindow window(*m_connection, m_io, this);
        // The exclusion window opens modally only when it reports a connection; otherwise nothing
        // is shown.
        if (window.isConnected())
            window.exec();
    });
}

} // namespace productlist
