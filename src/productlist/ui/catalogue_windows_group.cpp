/*
 * Wires the Options menu entries that open whole-catalogue windows. Most of them go through
 * connectedWindow. It builds the window each time the action fires and shows it only when the
 * window reports a connection. The content managers open without that check. The Clean Import runs
 * as a long command, and the grid is searched again after it.
 */
#include "productlist/ui/catalogue_windows_group.h"

#include <QAction>

#include "categories/ui/category_manager_window.h"
#include "import/ui/import_window.h"
#include "managers/ui/blogs_window.h"
#include "managers/ui/category_custom_fields_window.h"
#include "managers/ui/custom_fields_window.h"
#include "managers/ui/modules_window.h"
#include "pricing/ui/rate_table_window.h"
#include "textgen/ui/translation_manager_window.h"
#include "tools/ui/exclusion_manager_window.h"

using namespace Qt::StringLiterals;

namespace productlist {

// The extra arguments are copied into the slot and passed first. The database, the interaction and
// the host widget always follow them.
template <typename Window, typename... Args>
void CatalogueWindowsGroup::connectedWindow(QAction* action, Args... args)
{
    live(action, [this, args...] {
        Window window(args..., db(), io(), m_host.hostWidget());
        if (window.isConnected())
            window.exec();
    });
}

CatalogueWindowsGroup::CatalogueWindowsGroup(CommandHost& host, const MainMenuActions& actions)
    : CommandGroup(host, actions)
{
    // Kept in the same order as actions.rateTables, which is indexed 0 to 2 below.
    const pricing::RateTable tables[] = {pricing::RateTable::ExchangeRates, pricing::RateTable::Taxes,
                                         pricing::RateTable::ProfitMargins};
    for (int i = 0; i < 3; ++i)
        connectedWindow<pricing::RateTableWindow>(actions.rateTables[i], tables[i]);
    connectedWindow<textgen::TranslationManagerWindow>(actions.translations);

    // The import rewrites the catalogue: the background work waits, and the grid is
    // listed again once the window closes.
    live(actions.cleanImport, [this] {
        m_host.runLongCommand([this] {
            import::ImportWindow window(db(), io(), m_host.hostWidget());
            window.exec();
        });
        // This runs after runLongCommand returns, so the search sees the imported catalogue.
        m_host.search();
    });

    connectedWindow<categories::CategoryManagerWindow>(actions.categories);

    // The content managers of the whole catalogue.
    live(actions.modules, [this] { managers::ModulesWindow(db(), io(), {}, m_host.hostWidget()).exec(); });
    live(actions.customFields, [this] { managers::CustomFieldsWindow(db(), io(), m_host.hostWidget()).exec(); });
    live(actions.categoryCustomFields,
         [this] { managers::CategoryCustomFieldsWindow(db(), io(), m_host.hostWidget()).exec(); });
    live(actions.blogs, [this] { managers::BlogsWindow(db(), io(), m_host.hostWidget()).exec(); });

    QAction* byWarehouse = actions.excludeByWarehouse;
    byWarehouse->setToolTip(u"It excludes all Product from a specific Warehouse for a specific site"_s);
    // The status bar shows the same text as the tool tip.
    byWarehouse->setStatusTip(byWarehouse->toolTip());
    connectedWindow<tools::ExclusionManagerWindow>(byWarehouse);
}

} // namespace productlist
