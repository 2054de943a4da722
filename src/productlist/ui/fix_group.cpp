/*
 * Connects the FIX actions of the main menu and the grid menu to the category-rule fixes, the
 * Implication Manager and the per-site filter file fixes. Every command except the Implication
 * Manager is registered as long-running; the Implication Manager runs live as a modal window. The
 * grid-menu versions go through onCurrent, which reads the grid state when the action fires and
 * passes the current product id on. It does nothing on an empty grid or when there is no current
 * row.
 */
#include "productlist/ui/fix_group.h"

#include <QAction>

#include "categories/theme_association.h"
#include "categories/ui/association_progress_window.h"
#include "categories/ui/implication_windows.h"
#include "export/filter_exporter.h"
#include "export/ui/export_progress_window.h"
#include "shell/connection.h"

using namespace Qt::StringLiterals;

namespace productlist {

FixGroup::FixGroup(CommandHost& host, const MainMenuActions& actions) : CommandGroup(host, actions)
{
    // This is a factory, not a single window: each rule run calls forRun again for its own
    // progress window, parented to the host widget.
    const auto windows = [this] { return categories::AssociationProgressWindow::forRun(m_host.hostWidget()); };
    // The grid menu's entries work on the current product; nothing happens without one.
    const auto onCurrent = [this](std::function<void(const QString& id)> fix) {
        return [this, fix = std::move(fix)] {
            const GridState grid = m_host.gridState();
            if (grid.rowCount == 0 || grid.currentRow < 0)
                return;
            fix(grid.currentId);
        };
    };

    longRunning(actions.fixAll, [this, windows] { categories::fixAllForAllProducts(db(), io(), windows()); });
    longRunning(actions.gridFixAll, onCurrent([this, windows](const QString& id) {
                    categories::fixAllForProduct(id, db(), io(), windows());
                }));
    live(actions.implicationManager, [this] {
        categories::ImplicationManagerWindow window(db(), io(), m_host.hostWidget());
        if (window.isConnected())
            window.exec();
    });
    for (int theme = 0; theme < MainMenuActions::themeCount; ++theme) {
        longRunning(actions.fixThemes[theme], [this, windows, theme] {
            // The main-menu theme fix passes false and an empty id, while the grid version passes
            // true and the current product's id.
            categories::FIXASSOC_Main(theme, true, false, {}, db(), io(), windows());
        });
        longRunning(actions.gridFixThemes[theme], onCurrent([this, windows, theme](const QString& id) {
                        categories::FIXASSOC_Main(theme, true, true, id, db(), io(), windows());
                    }));
    }
    // Off, like every command, while one runs: a second run would write the same files.
    const QString sites[] = {u"hu"_s, u"sk"_s, u"cz"_s};
    for (int site = 0; site < 3; ++site) {
        longRunning(actions.fixFilters[site], [this, language = sites[site]] {
            exporting::ExportWindowInteraction windowIo(io(), m_host.hostWidget());
            // The files go under the program's folder plus "export", the same root that the export
            // commands write to.
            exporting::FIXFilters(db(), windowIo, language, m_host.commandSettings().applicationPath + u"export"_s);
        });
    }
}

} // namespace productlist
