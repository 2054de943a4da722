// The main window's command wiring: menus, selectors, the filter panel's buttons.
#include "productlist/ui/main_window.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "categories/ui/category_manager_window.h"
#include "import/ui/import_window.h"
#include "managers/ui/blogs_window.h"
#include "managers/ui/category_custom_fields_window.h"
#include "managers/ui/custom_fields_window.h"
#include "managers/ui/modules_window.h"
#include "pricing/ui/rate_table_window.h"
#include "productlist/facet_filter.h"
#include "productlist/product_table_model.h"
#include "productlist/ui/filter_panel.h"
#include "productlist/ui/main_menus.h"
#include "shell/app_state.h"
#include "textgen/ui/translation_manager_window.h"

using namespace Qt::StringLiterals;

namespace productlist {

void MainWindow::wireCommands()
{
    QHeaderView* header = m_grid->horizontalHeader();
    connect(header, &QHeaderView::sectionClicked, this, &MainWindow::askColumnWidth);
    connect(header, &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { storeColumnWidth(column, width); });
    connect(m_grid, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_menus->grid()->popup(m_grid->viewport()->mapToGlobal(pos)); });
    connect(m_grid, &QTableView::clicked, this, [this] { updatePriceLabel(PriceTrigger::GridClick); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_selectionOrder.clear(); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                const auto rows = [](const QItemSelection& s) {
                    QList<int> list;
                    for (const QModelIndex& index : s.indexes())
                        list.append(index.row());
                    return list;
                };
                m_selectionOrder.update(rows(selected), rows(deselected));
            });

    QAction* visit = m_menus->option(u"VISIT/Beszerzési link"_s);
    QAction* gridVisit = m_menus->gridAction(u"Mutasd - Beszerzesi link"_s);
    for (QAction* a : {visit, gridVisit}) {
        a->setEnabled(true);
        connect(a, &QAction::triggered, this, &MainWindow::visitProcurementLink);
    }
    const struct {
        QString caption;
        pricing::RateTable table;
    } rateTables[] = {{u"Exchange Rates"_s, pricing::RateTable::ExchangeRates},
                      {u"Taxes"_s, pricing::RateTable::Taxes},
                      {u"Profit Margins"_s, pricing::RateTable::ProfitMargins}};
    for (const auto& t : rateTables) {
        QAction* action = m_menus->option(u"SET/"_s + t.caption);
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, [this, table = t.table] {
            pricing::RateTableWindow window(table, *m_connection, m_io, this);
            if (window.isConnected())
                window.exec();
        });
    }

    QAction* translations = m_menus->option(u"MODIFY/Translations"_s);
    translations->setEnabled(true);
    connect(translations, &QAction::triggered, this, [this] {
        textgen::TranslationManagerWindow window(*m_connection, m_io, this);
        if (window.isConnected())
            window.exec();
    });

    // The import rewrites the catalogue: the background work waits, and the grid is
    // listed again once the window closes.
    QAction* cleanImport = m_menus->option(u"IMPORT/Clean Import"_s);
    cleanImport->setEnabled(true);
    connect(cleanImport, &QAction::triggered, this, [this] {
        runLongCommand([this] {
            import::ImportWindow window(*m_connection, m_io, this);
            window.exec();
        });
        search();
    });

    QAction* categoryManager = m_menus->option(u"MODIFY/Categories"_s);
    categoryManager->setEnabled(true);
    connect(categoryManager, &QAction::triggered, this, [this] {
        categories::CategoryManagerWindow window(*m_connection, m_io, this);
        if (window.isConnected())
            window.exec();
    });

    // The content managers of the whole catalogue.
    const auto wireManager = [this](const QString& path, std::function<void()> open) {
        QAction* action = m_menus->option(path);
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, std::move(open));
    };
    wireManager(u"MODIFY/Modules"_s, [this] { managers::ModulesWindow(*m_connection, m_io, {}, this).exec(); });
    wireManager(u"MODIFY/Custom Fields/CREATE Custom Fields"_s,
                [this] { managers::CustomFieldsWindow(*m_connection, m_io, this).exec(); });
    wireManager(u"MODIFY/Custom Fields For Categories"_s,
                [this] { managers::CategoryCustomFieldsWindow(*m_connection, m_io, this).exec(); });
    wireManager(u"MODIFY/Blogs/CREATE Blogs"_s, [this] { managers::BlogsWindow(*m_connection, m_io, this).exec(); });

    connect(m_filterButton, &QAction::triggered, this, &MainWindow::toggleFilterPanel);
    connect(m_filterPanel, &FilterPanel::applyRequested, this, &MainWindow::applyFilters);
    connect(m_filterPanel, &FilterPanel::deactivateRequested, this, &MainWindow::deactivateFilters);
    connect(m_filterPanel, &FilterPanel::cancelRequested, this, &MainWindow::toggleFilterPanel);
    QAction* filterUpdate = m_menus->option(u"RUN/Filter Update - Get Strings for Product Filters"_s);
    connect(filterUpdate, &QAction::triggered, this, &MainWindow::filterUpdateTick);

    QAction* multi = m_menus->option(u"OPTIONS/MultiSelect"_s);
    multi->setEnabled(true);
    connect(multi, &QAction::toggled, this, &MainWindow::setMultiSelect);
    QAction* convert = m_menus->option(u"OPTIONS/Do Parameter Convert On Product Detail Windows"_s);
    convert->setEnabled(true);
    connect(convert, &QAction::toggled, this, [](bool on) { shell::appState().do_parameter_convert = on; });
    wireBulkCommands();
    wireFixCommands();
    wireExportCommands();
    wireRecordCommands();
    wireRefreshCommands();
    wirePictureCommands();
}

void MainWindow::connectSelectors()
{
    connect(m_searchBox, &QLineEdit::textChanged, this, [this] { m_searchDelay->start(); });
    for (QComboBox* box : {m_searchFieldBox, m_sortColumnBox, m_orderBox, m_limitBox})
        connect(box, &QComboBox::currentIndexChanged, this, &MainWindow::search);
    connect(m_siteBox, &QComboBox::currentIndexChanged, this,
            [this] { updatePriceLabel(PriceTrigger::SiteChange); });
}

void MainWindow::visitProcurementLink()
{
    const LinkTarget target = procurementLink(*m_model, currentRow());
    if (!target.url)
        m_io.message(target.message);
    else if (!m_openUrl(*target.url))
        m_io.message(cannotOpenLinkMessage(target.link));
}

void MainWindow::setMultiSelect(bool on)
{
    shell::appState().multiselect = on;
    m_grid->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    if (!on && currentRow() >= 0)
        m_grid->selectRow(currentRow());
}

void MainWindow::toggleFilterPanel()
{
    if (m_filterPanel->isVisible()) {
        m_filterPanel->hide();
        return;
    }
    m_filterPanel->showActiveGroups();
    m_filterPanel->show();
}

void MainWindow::applyFilters()
{
    const model::ListingSelection s = selection();
    const QString sql = filterSql(m_filterPanel->activeFacets(), m_filterPanel->operatorIndex(),
                                  model::GetOrderBy(s.sortColumn, s.order, s.limit));
    runListing(sql);
    DesignSetup();
    followListing();
    m_filterPanel->hide();
    m_filterButton->setText(u"FILTER - ACTIVATED"_s);
}

void MainWindow::deactivateFilters()
{
    // The grid keeps its rows until the listing is rebuilt.
    m_filterPanel->deactivateAll();
    m_filterButton->setText(u"FILTER - DEACTIVATED"_s);
    m_filterPanel->hide();
}

} // namespace productlist
