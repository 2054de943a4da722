// The main window's category FIX commands: the main menu runs every product, the
// grid menu the current one. The rules live in categories/.
#include "productlist/ui/main_window.h"

#include "categories/theme_association.h"
#include "categories/ui/association_progress_window.h"
#include "categories/ui/implication_windows.h"
#include "productlist/ui/main_menus.h"

using namespace Qt::StringLiterals;

namespace productlist {

void MainWindow::wireFixCommands()
{
    const auto windows = [this] { return categories::AssociationProgressWindow::open(this); };
    const auto longRunning = [this](auto work) {
        return [this, work] { runLongCommand(work); };
    };
    const auto live = [this](QAction* action, auto slot) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, slot);
    };
    const QString mainMenu = u"FIX/Category Associations/"_s;
    const QString gridMenu = u"FIX Category Associations/"_s;

    live(m_menus->option(mainMenu + u"FIX ALL"_s), longRunning([this, windows] {
             categories::fixAllForAllProducts(*m_connection, m_io, windows);
         }));
    live(m_menus->gridAction(gridMenu + u"FIX ALL"_s), longRunning([this, windows] {
             const GridState grid = gridState();
             if (grid.rowCount == 0 || grid.currentRow < 0)
                 return;
             categories::fixAllForProduct(grid.currentId, *m_connection, m_io, windows);
         }));
    live(m_menus->option(u"FIX/Implication Manager"_s), [this] {
        categories::ImplicationManagerWindow window(*m_connection, m_io, this);
        if (window.isConnected())
            window.exec();
    });
    const QStringList captions = MainMenus::themeCaptions();
    for (int theme = 0; theme < captions.size(); ++theme) {
        live(m_menus->option(mainMenu + captions.at(theme)), longRunning([this, windows, theme] {
                 categories::FIXASSOC_Main(theme, true, false, {}, *m_connection, m_io, windows);
             }));
        live(m_menus->gridAction(gridMenu + captions.at(theme)), longRunning([this, windows, theme] {
                 const GridState grid = gridState();
                 if (grid.rowCount == 0 || grid.currentRow < 0)
                     return;
                 categories::FIXASSOC_Main(theme, true, true, grid.currentId, *m_connection, m_io, windows);
             }));
    }
}

} // namespace productlist
