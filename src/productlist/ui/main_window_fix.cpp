// The main window's FIX commands: the category rules (the main menu runs every
// product, the grid menu the current one; the rules live in categories/) and the
// stand-alone filter files of a site (export/).
#include "productlist/ui/main_window.h"

#include "categories/theme_association.h"
#include "categories/ui/association_progress_window.h"
#include "categories/ui/implication_windows.h"
#include "export/filter_exporter.h"
#include "export/ui/export_progress_window.h"
#include "productlist/ui/main_menus.h"
#include "shell/app_state.h"

using namespace Qt::StringLiterals;

namespace productlist {

// Every FIX entry is turned on and wired here; all except the Implication Manager run as long
// commands.
void MainWindow::wireFixCommands()
{
    // Each run calls windows() inside its slot, so it gets its own progress windows from forRun.
    const auto windows = [this] { return categories::AssociationProgressWindow::forRun(this); };
    const auto longRunning = [this](auto work) {
        return [this, work] { runLongCommand(work); };
    };
    const auto live = [this](QAction* action, auto slot) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, slot);
    };
    const QString mainMenu = u"FIX/Category Associations/"_s;
    // The grid's menu has its own path, reached through gridAction instead of option.
    const QString gridMenu = u"FIX Category Associations/"_s;

    live(m_menus->option(mainMenu + u"FIX ALL"_s), longRunning([this, windows] {
             categories::fixAllForAllProducts(*m_connection, m_io, windows());
         }));
    live(m_menus->gridAction(gridMenu + u"FIX ALL"_s), longRunning([this, windows] {
             const GridState grid = gridState();
             // The per-product runs do nothing on an empty listing or without a current row.
             if (grid.rowCount == 0 || grid.currentRow < 0)
                 return;
             categories::fixAllForProduct(grid.currentId, *m_connection, m_io, windows());
         }));
    live(m_menus->option(u"FIX/Implication Manager"_s), [this] {
        categories::ImplicationManagerWindow window(*m_connection, m_io, this);
        // The manager window opens only when it reports a connection.
        if (window.isConnected())
            window.exec();
    });
    const QStringList captions = MainMenus::themeCaptions();
    // Each theme caption gets a main-menu entry for every product and a grid entry for the current
    // one; the caption's index is the theme number, so index 2 runs FIXASSOC_Main with theme 2.
    for (int theme = 0; theme < captions.size(); ++theme) {
        live(m_menus->option(mainMenu + captions.at(theme)), longRunning([this, windows, theme] {
                 categories::FIXASSOC_Main(theme, true, false, {}, *m_connection, m_io, windows());
             }));
        live(m_menus->gridAction(gridMenu + captions.at(theme)), longRunning([this, windows, theme] {
                 const GridState grid = gridState();
                 if (grid.rowCount == 0 || grid.currentRow < 0)
                     return;
                 categories::FIXASSOC_Main(theme, true, true, grid.currentId, *m_connection, m_io, windows());
             }));
    }
    // Off, like every command, while one runs: a second run would write the same files.
    for (const QString& site : {u"HU"_s, u"SK"_s, u"CZ"_s}) {
        live(m_menus->option(u"FIX/Filters/"_s + site), longRunning([this, site] {
                 exporting::ExportWindowInteraction io(m_io, this);
                 // The site name is passed in lower case ("HU" becomes "hu"), and the files go
                 // under the application path's export folder.
                 exporting::FIXFilters(*m_connection, io, site.toLower(),
                                       shell::appState().applicationpath + u"export"_s);
             }));
    }
}

} // namespace productlist
