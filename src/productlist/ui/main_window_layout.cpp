// The main window's widgets and their layout (toolbar, filter panel, grid, bottom panel,
// status bar), and how the parts, the grid and the switches are wired.
#include "productlist/ui/main_window.h"

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include "productlist/column_widths.h"
#include "productlist/product_table_model.h"
#include "productlist/ui/bottom_panel.h"
#include "productlist/ui/command_groups.h"
#include "productlist/ui/filter_commands.h"
#include "productlist/ui/filter_panel.h"
#include "productlist/ui/grid_columns.h"
#include "productlist/ui/grid_delegate.h"
#include "productlist/ui/grid_header.h"
#include "productlist/ui/main_menus.h"
#include "productlist/ui/main_tool_bar.h"
#include "productlist/ui/status_bar_side.h"
#include "shell/app_state.h"

using namespace Qt::StringLiterals;

namespace productlist {

// m_menus and m_work must already exist, since both are used here. The tool bar is built first
// because FilterCommands takes its filter button at the end, together with the bottom panel built
// above it.
void MainWindow::buildLayout()
{
    m_toolBar = new MainToolBar(this);
    addToolBar(m_toolBar);

    auto* central = new QWidget(this);
    central->setObjectName(u"gridPanel"_s);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // The filter panel starts hidden and sits above the grid in the same zero-margin column.
    auto* filterPanel = new FilterPanel(m_work->lists(), *m_connection, m_io, central);
    filterPanel->setMinimumHeight(380);
    filterPanel->hide();
    layout->addWidget(filterPanel);

    m_grid = new QTableView(central);
    m_grid->setObjectName(u"productGrid"_s);
    m_grid->setHorizontalHeader(new GridHeader(m_grid));
    // After setModel the view owns the selection model that wireCommands connects to, so this must
    // run before it.
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new GridDelegate(m_grid));
    // Whole rows are selected, one at a time, until setMultiSelect switches the grid to extended
    // selection.
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One-line rows: a text that does not fit is cut at its end, not wrapped away.
    m_grid->setWordWrap(false);
    m_grid->setTextElideMode(Qt::ElideRight);
    m_grid->setSortingEnabled(false);
    // Rows are fixed at 17 pixels. The minimum section size is set to the same 17.
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->verticalHeader()->setDefaultSectionSize(17);
    m_grid->verticalHeader()->setMinimumSectionSize(17);
    m_grid->verticalHeader()->hide();
    QFont titleFont = m_grid->horizontalHeader()->font();
    titleFont.setBold(true);
    m_grid->horizontalHeader()->setFont(titleFont);
    m_grid->horizontalHeader()->setFixedHeight(20);
    m_grid->horizontalHeader()->setMinimumSectionSize(minimumColumnWidth);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Grid events pass through eventFilter, where a key release refreshes the price.
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);

    // The lambda gives the bottom panel the current row's id, or nullopt when no row is current.
    m_bottomPanel = new BottomPanel(
        m_menus->options(), *m_connection, m_io,
        [this]() -> std::optional<QString> {
            const int row = currentRow();
            return row < 0 ? std::nullopt : std::optional(m_model->text(row, u"id"_s));
        },
        central);
    layout->addWidget(m_bottomPanel);
    setCentralWidget(central);

    m_statusBarSide = new StatusBarSide(statusBar(), *m_work);

    // FilterCommands gets the hidden panel, the tool bar's filter button, the filter-update
    // action, the background work and the bottom panel.
    m_filters = std::make_unique<FilterCommands>(filterPanel, m_toolBar->filterButton(),
                                                 m_menus->actions().filterUpdate, *m_work, *m_bottomPanel);
}

void MainWindow::wireCommands()
{
    // Uses m_grid, m_filters and m_toolBar, so this must run after buildLayout.
    m_columns = new GridColumns(m_grid, m_model, *m_connection, m_io);
    connect(m_grid, &QTableView::customContextMenuRequested, this,
            [this](const QPoint& pos) { m_menus->grid()->popup(m_grid->viewport()->mapToGlobal(pos)); });
    connect(m_grid, &QTableView::clicked, this, [this] { m_bottomPanel->updatePrice(PriceTrigger::GridClick); });
    // Selection order is cleared on each model reset, because its row numbers belong to the
    // previous listing.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { m_selectionOrder.clear(); });
    connect(m_grid->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                // s.indexes() yields one index per selected cell. With whole-row selection a row
                // therefore appears once per column: a row selected across 5 columns is listed 5
                // times.
                const auto rows = [](const QItemSelection& s) {
                    QList<int> list;
                    for (const QModelIndex& index : s.indexes())
                        list.append(index.row());
                    return list;
                };
                m_selectionOrder.update(rows(selected), rows(deselected));
            });

    // Apply's listing, followed as after a search.
    connect(m_filters.get(), &FilterCommands::listingRequested, this, [this](const QString& sql) {
        runListing(sql);
        m_columns->apply();
        followListing();
    });
    // Clearing the search runs it at once, not through the delay timer.
    connect(m_toolBar, &MainToolBar::searchCleared, this, &MainWindow::search);

    const MainMenuActions& actions = m_menus->actions();
    actions.multiSelect->setEnabled(true);
    connect(actions.multiSelect, &QAction::toggled, this, &MainWindow::setMultiSelect);
    actions.parameterConvert->setEnabled(true);
    connect(actions.parameterConvert, &QAction::toggled, this,
            [](bool on) { shell::appState().do_parameter_convert = on; });

    // The command groups get this window as host, the menu actions, the background work, and the
    // tool bar, clean-up button and grid.
    m_commands = std::make_unique<CommandGroups>(
        *this, actions, *m_work, CommandGroups::Controls{m_toolBar, m_bottomPanel->cleanUpButton(), m_grid});
}

void MainWindow::wireBackgroundWork()
{
    BackgroundWork* work = m_work.get();
    // These signals only repaint the grid's viewport. The model is not reset, so the selection and
    // scroll position stay as they were.
    connect(work, &BackgroundWork::stockChanged, this, [this] { m_grid->viewport()->update(); });
    connect(work, &BackgroundWork::outageChanged, this, &MainWindow::updateCaption);
    // The stock colours.
    connect(work, &BackgroundWork::valueListsLoaded, this, [this] { m_grid->viewport()->update(); });
    connect(work, &BackgroundWork::topUpEnded, this, [this] { m_grid->viewport()->update(); });
}

void MainWindow::connectSelectors()
{
    // Each keystroke restarts m_searchDelay instead of searching. A search-field change or a
    // bottom-panel selector change searches at once.
    connect(m_toolBar->searchBox(), &QLineEdit::textChanged, this, [this] { m_searchDelay->start(); });
    connect(m_toolBar->searchFieldBox(), &QComboBox::currentIndexChanged, this, &MainWindow::search);
    connect(m_bottomPanel, &BottomPanel::selectorChanged, this, &MainWindow::search);
    connect(m_bottomPanel, &BottomPanel::siteChanged, this,
            [this] { m_bottomPanel->updatePrice(PriceTrigger::SiteChange); });
}

// The setting is written both to the application state and to this window's settings. Turning
// multi-select off reselects only the current row: with rows 2, 4 and 7 selected and 7 current,
// only row 7 stays selected.
void MainWindow::setMultiSelect(bool on)
{
    shell::appState().multiselect = on;
    m_settings.multiSelect = on;
    m_grid->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    if (!on && currentRow() >= 0)
        m_grid->selectRow(currentRow());
}

// A key release on the grid refreshes the price. The event is never consumed, so the grid still
// handles it.
bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_grid && event->type() == QEvent::KeyRelease)
        m_bottomPanel->updatePrice(PriceTrigger::KeyRelease);
    return QMainWindow::eventFilter(watched, event);
}

} // namespace productlist
