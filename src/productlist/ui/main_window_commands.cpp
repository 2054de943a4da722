// The main window as its command groups' host: the groups, the long-command rule, the
// grid as the commands see it; and the selectors, the switches and the filter panel's buttons.
#include "productlist/ui/main_window.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QScopeGuard>
#include <QWidgetAction>

#include "productlist/facet_filter.h"
#include "productlist/product_table_model.h"
#include "productlist/ui/bulk_group.h"
#include "productlist/ui/catalogue_windows_group.h"
#include "productlist/ui/export_group.h"
#include "productlist/ui/filter_panel.h"
#include "productlist/ui/fix_group.h"
#include "productlist/ui/main_menus.h"
#include "productlist/ui/picture_group.h"
#include "productlist/ui/record_group.h"
#include "productlist/ui/refresh_group.h"
#include "shell/app_state.h"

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

    connect(m_filterButton, &QAction::triggered, this, &MainWindow::toggleFilterPanel);
    connect(m_filterPanel, &FilterPanel::applyRequested, this, &MainWindow::applyFilters);
    connect(m_filterPanel, &FilterPanel::deactivateRequested, this, &MainWindow::deactivateFilters);
    connect(m_filterPanel, &FilterPanel::cancelRequested, this, &MainWindow::toggleFilterPanel);
    const MainMenuActions& actions = m_menus->actions();
    connect(actions.filterUpdate, &QAction::triggered, m_work.get(), &BackgroundWork::topUpTick);

    actions.multiSelect->setEnabled(true);
    connect(actions.multiSelect, &QAction::toggled, this, &MainWindow::setMultiSelect);
    actions.parameterConvert->setEnabled(true);
    connect(actions.parameterConvert, &QAction::toggled, this,
            [](bool on) { shell::appState().do_parameter_convert = on; });

    const auto toolButton = [this](const char* name) {
        return m_toolBar->findChild<QAction*>(QString::fromLatin1(name));
    };
    m_bulkGroup = std::make_unique<BulkGroup>(
        *this, actions,
        BulkGroup::Buttons{toolButton("deleteButton"), toolButton("deleteAllButton"),
                           m_bottomPanel->findChild<QPushButton*>(u"quasteButton"_s)});
    m_fixGroup = std::make_unique<FixGroup>(*this, actions);
    m_exportGroup = std::make_unique<ExportGroup>(*this, actions, *m_work);
    m_recordGroup = std::make_unique<RecordGroup>(
        *this, actions, *m_work,
        RecordGroup::Triggers{toolButton("addButton"), toolButton("editButton"), toolButton("cloneButton"), m_grid});
    m_refreshGroup = std::make_unique<RefreshGroup>(*this, actions);
    m_pictureGroup = std::make_unique<PictureGroup>(*this, actions);
    m_windowsGroup = std::make_unique<CatalogueWindowsGroup>(*this, actions);
}

GridState MainWindow::gridState() const
{
    GridState state;
    state.connected = m_connection->isConnected();
    m_model->waitForRows(); // commands on the listing see all of it
    state.rowCount = m_model->rowCount();
    state.currentRow = currentRow();
    if (state.currentRow >= 0)
        state.currentId = m_model->text(state.currentRow, u"id"_s);
    return state;
}

void MainWindow::runLongCommand(const std::function<void()>& work)
{
    if (m_longCommandRunning)
        return;
    m_longCommandRunning = true;
    m_work->pause();
    m_work->deleteButtonsTimer()->stop();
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
        if (action != m_filterButton && !action->isSeparator() && !qobject_cast<QWidgetAction*>(action))
            switchOff(action, action->isEnabled(), [action] { action->setEnabled(false); });
    }
    for (QPushButton* button : m_bottomPanel->findChildren<QPushButton*>())
        switchOff(button, button->isEnabled(), [button] { button->setEnabled(false); });
    const auto restore = qScopeGuard([this, &switchedOff] {
        for (const QPointer<QObject>& control : switchedOff) {
            if (auto* action = qobject_cast<QAction*>(control))
                action->setEnabled(true);
            else if (auto* button = qobject_cast<QPushButton*>(control))
                button->setEnabled(true);
        }
        m_longCommandRunning = false;
        m_work->resume();
    });
    work();
}

tools::PictureCommandHooks MainWindow::currentPictureHooks() const
{
    tools::PictureCommandHooks hooks = m_pictureHooks;
    hooks.openUrl = m_openUrl;
    return hooks;
}

editing::EditingState& MainWindow::editingState()
{
    return m_recordGroup->editingState();
}

void MainWindow::connectSelectors()
{
    connect(m_searchBox, &QLineEdit::textChanged, this, [this] { m_searchDelay->start(); });
    for (QComboBox* box : {m_searchFieldBox, m_sortColumnBox, m_orderBox, m_limitBox})
        connect(box, &QComboBox::currentIndexChanged, this, &MainWindow::search);
    connect(m_siteBox, &QComboBox::currentIndexChanged, this,
            [this] { updatePriceLabel(PriceTrigger::SiteChange); });
}

void MainWindow::setMultiSelect(bool on)
{
    shell::appState().multiselect = on;
    m_settings.multiSelect = on;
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
