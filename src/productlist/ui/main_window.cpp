#include "productlist/ui/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLocale>
#include <QMouseEvent>
#include <QEventLoop>
#include <QProgressBar>
#include <QThread>
#include <QStatusBar>
#include <QStyle>
#include <QVBoxLayout>

#include "categories/ui/category_manager_window.h"
#include "editing/temporary_ids.h"
#include "model/product_columns.h"
#include "pricing/price_calculation.h"
#include "pricing/ui/rate_table_window.h"
#include "textgen/ui/translation_manager_window.h"
#include "productlist/column_widths.h"
#include "productlist/grid_commands.h"
#include "productlist/product_table_model.h"
#include "productlist/status_counts.h"
#include "productlist/ui/filter_panel.h"
#include "productlist/ui/grid_delegate.h"
#include "productlist/ui/grid_header.h"
#include "productlist/ui/main_menus.h"
#include "productlist/ui/status_panel_strip.h"
#include "shell/app_state.h"
#include "shell/server_config.h"
#include "shell/ui/hover_emphasis.h"
#include "shell/version.h"

using namespace Qt::StringLiterals;

namespace productlist {

namespace {

const QString designCaption = u"Varnoka"_s;

QStringList columnCaptions()
{
    QStringList captions;
    for (int i = 0; i < model::productColumnCount; ++i)
        captions.append(model::productColumnCaption(i));
    return captions;
}

QLabel* labelFor(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    return label;
}

} // namespace

MainWindow::MainWindow(shell::Interaction& io, QWidget* parent)
    : QMainWindow(parent), m_io(io), m_connection(std::make_unique<shell::Connection>()),
      m_priceReader(*m_connection, io), m_model(new ProductTableModel(this)),
      m_menus(std::make_unique<MainMenus>(this)),
      m_openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    m_priceSource = [this](const QString& id, const QString& site) {
        return pricing::RowClicked(m_priceReader, id, site);
    };
    setObjectName(u"TForm2"_s);
    setWindowTitle(designCaption);
    resize(1167, 620);
    m_model->setCaptions(&m_fieldnames);
    m_model->setStockList(&m_lists.stock());
    m_searchDelay = new QTimer(this);
    m_searchDelay->setObjectName(u"searchDelay"_s);
    m_searchDelay->setSingleShot(true);
    m_searchDelay->setInterval(150);
    connect(m_searchDelay, &QTimer::timeout, this, &MainWindow::search);
    m_statusTimer = new QTimer(this);
    m_statusTimer->setObjectName(u"statusTimer"_s);
    m_statusTimer->setInterval(2000);
    connect(m_statusTimer, &QTimer::timeout, this, &MainWindow::statusBarTick);
    m_stockTimer = new QTimer(this);
    m_stockTimer->setObjectName(u"stockTimer"_s);
    m_stockTimer->setInterval(15000);
    connect(m_stockTimer, &QTimer::timeout, this, &MainWindow::stockTick);
    m_filterUpdateTimer = new QTimer(this);
    m_filterUpdateTimer->setObjectName(u"filterUpdateTimer"_s);
    m_filterUpdateTimer->setInterval(600000);
    connect(m_filterUpdateTimer, &QTimer::timeout, this, &MainWindow::filterUpdateTick);
    m_deleteButtonsTimer = new QTimer(this);
    m_deleteButtonsTimer->setObjectName(u"deleteButtonsTimer"_s);
    m_deleteButtonsTimer->setInterval(100);
    connect(m_deleteButtonsTimer, &QTimer::timeout, this, &MainWindow::deleteButtonsTick);
    InitializeLists(m_lists);
    buildLayout();
    wireCommands();
    shell::HoverEmphasis::instance().install(this);
}

MainWindow::~MainWindow()
{
    shutDown();
    // The model outlives these members while the widgets are torn down.
    m_model->setCaptions(nullptr);
    m_model->setStockList(nullptr);
}

void MainWindow::buildLayout()
{
    buildToolBar();

    auto* central = new QWidget(this);
    central->setObjectName(u"gridPanel"_s);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_filterPanel = new FilterPanel(m_lists, *m_connection, m_io, central);
    m_filterPanel->setMinimumHeight(380);
    m_filterPanel->hide();
    layout->addWidget(m_filterPanel);

    m_grid = new QTableView(central);
    m_grid->setObjectName(u"productGrid"_s);
    m_grid->setHorizontalHeader(new GridHeader(m_grid));
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(new GridDelegate(m_grid));
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One-line rows: a text that does not fit is cut at its end, not wrapped away.
    m_grid->setWordWrap(false);
    m_grid->setTextElideMode(Qt::ElideRight);
    m_grid->setSortingEnabled(false);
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
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);

    m_bottomPanel = new QWidget(central);
    m_bottomPanel->setObjectName(u"bottomPanel"_s);
    layout->addWidget(m_bottomPanel);
    buildBottomPanel();
    setCentralWidget(central);

    // Eleven panels: the first 100 pixels wide, the others 50.
    auto* strip = m_statusStrip = new StatusPanelStrip(statusBar());
    for (int i = 0; i < statusPanelCount; ++i) {
        auto* panel = new QLabel(strip);
        panel->setObjectName(u"statusPanel%1"_s.arg(i + 1));
        panel->setProperty(shell::HoverEmphasis::optOutProperty, true);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMinimumWidth(i == 0 ? 100 : 50);
        strip->addPanel(panel);
        m_statusPanels.append(panel);
    }
    statusBar()->addWidget(strip, 1);
}

void MainWindow::buildToolBar()
{
    m_toolBar = addToolBar(u"Toolbar"_s);
    m_toolBar->setObjectName(u"toolBar"_s);
    m_toolBar->setMovable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    const struct {
        const char* name;
        QString caption;
    } buttons[] = {{"addButton", u"Add"_s},       {"editButton", u"Edit"_s},
                   {"cloneButton", u"Clone"_s},   {"deleteButton", u"Delete"_s},
                   {"deleteAllButton", u"Delete All"_s}, {"viewButton", u"View"_s}};
    for (const auto& b : buttons) {
        QAction* action = m_toolBar->addAction(b.caption);
        action->setObjectName(QString::fromLatin1(b.name));
        action->setEnabled(false); // the record window and the bulk commands plug in here
    }
    m_toolBar->findChild<QAction*>(u"viewButton"_s)->setVisible(false);
    m_toolBar->addSeparator();
    m_filterButton = m_toolBar->addAction(u"FILTER - DEACTIVATED"_s);
    m_filterButton->setObjectName(u"filterButton"_s);
    m_filterButton->setEnabled(false); // until the lists and the listing are there
    m_toolBar->addSeparator();

    m_searchBox = new QLineEdit(m_toolBar);
    m_searchBox->setObjectName(u"searchBox"_s);
    m_searchBox->setMinimumWidth(220);
    m_searchBox->setClearButtonEnabled(false);
    m_toolBar->addWidget(m_searchBox);
    m_searchFieldBox = new QComboBox(m_toolBar);
    m_searchFieldBox->setObjectName(u"searchFieldBox"_s);
    m_searchFieldBox->addItems(columnCaptions());
    m_searchFieldBox->setCurrentIndex(defaultSearchField);
    m_toolBar->addWidget(m_searchFieldBox);

    auto* spacer = new QWidget(m_toolBar);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_toolBar->addWidget(spacer);
    m_clearSearchImage = new QLabel(m_toolBar);
    m_clearSearchImage->setObjectName(u"clearSearchImage"_s);
    m_clearSearchImage->setProperty(shell::HoverEmphasis::optOutProperty, true);
    m_clearSearchImage->setPixmap(style()->standardIcon(QStyle::SP_LineEditClearButton).pixmap(16, 16));
    m_clearSearchImage->setToolTip(u"Double click: clear the search"_s);
    m_clearSearchImage->installEventFilter(this);
    m_toolBar->addWidget(m_clearSearchImage);
}

void MainWindow::buildBottomPanel()
{
    auto* row = new QHBoxLayout(m_bottomPanel);
    row->setContentsMargins(6, 4, 6, 4);

    m_priceLabel = new QLabel(m_bottomPanel);
    m_priceLabel->setObjectName(u"priceLabel"_s);
    m_priceLabel->setProperty(shell::HoverEmphasis::optOutProperty, true);
    m_priceLabel->setToolTip(u"Regular Price / Fix Price"_s);
    m_priceLabel->setMinimumWidth(220);
    QFont priceFont = m_priceLabel->font();
    priceFont.setBold(true);
    priceFont.setPointSizeF(priceFont.pointSizeF() * 1.3);
    m_priceLabel->setFont(priceFont);
    m_priceLabel->installEventFilter(this);
    row->addWidget(m_priceLabel);

    row->addWidget(labelFor(u"Select site:"_s, m_bottomPanel));
    m_siteBox = new QComboBox(m_bottomPanel);
    m_siteBox->setObjectName(u"siteBox"_s);
    m_siteBox->addItems({u"HU"_s, u"SK"_s, u"CZ"_s});
    row->addWidget(m_siteBox);

    auto* quasteButton = new QPushButton(u"Button - ONLY FOR QUASTE"_s, m_bottomPanel);
    quasteButton->setObjectName(u"quasteButton"_s);
    quasteButton->setEnabled(false);
    row->addWidget(quasteButton);

    auto* optionsButton = new QToolButton(m_bottomPanel);
    optionsButton->setObjectName(u"optionsButton"_s);
    optionsButton->setText(u"Options"_s);
    optionsButton->setPopupMode(QToolButton::InstantPopup);
    optionsButton->setMenu(m_menus->options());
    row->addWidget(optionsButton);
    row->addStretch(1);

    row->addWidget(labelFor(u"Rendezés oszlopa:"_s, m_bottomPanel));
    m_sortColumnBox = new QComboBox(m_bottomPanel);
    m_sortColumnBox->setObjectName(u"sortColumnBox"_s);
    row->addWidget(m_sortColumnBox);
    row->addWidget(labelFor(u"Rendezési sorrend:"_s, m_bottomPanel));
    m_orderBox = new QComboBox(m_bottomPanel);
    m_orderBox->setObjectName(u"orderBox"_s);
    m_orderBox->addItems(orderCaptions());
    m_orderBox->setCurrentIndex(defaultOrder);
    row->addWidget(m_orderBox);
    row->addWidget(labelFor(u"LIMIT:"_s, m_bottomPanel));
    m_limitBox = new QComboBox(m_bottomPanel);
    m_limitBox->setObjectName(u"limitBox"_s);
    m_limitBox->addItems(limitCaptions());
    m_limitBox->setCurrentIndex(defaultLimit);
    row->addWidget(m_limitBox);
}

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
                for (const QModelIndex& index : deselected.indexes())
                    m_selectionOrder.removeAll(index.row());
                for (const QModelIndex& index : selected.indexes()) {
                    if (!m_selectionOrder.contains(index.row()))
                        m_selectionOrder.append(index.row());
                }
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

    QAction* categoryManager = m_menus->option(u"MODIFY/Categories"_s);
    categoryManager->setEnabled(true);
    connect(categoryManager, &QAction::triggered, this, [this] {
        categories::CategoryManagerWindow window(*m_connection, m_io, this);
        if (window.isConnected())
            window.exec();
    });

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
}

void MainWindow::connectSelectors()
{
    connect(m_searchBox, &QLineEdit::textChanged, this, [this] { m_searchDelay->start(); });
    for (QComboBox* box : {m_searchFieldBox, m_sortColumnBox, m_orderBox, m_limitBox})
        connect(box, &QComboBox::currentIndexChanged, this, &MainWindow::search);
    connect(m_siteBox, &QComboBox::currentIndexChanged, this,
            [this] { updatePriceLabel(PriceTrigger::SiteChange); });
}

void MainWindow::startUp(const QStringList& arguments, const QString& executablePath)
{
    shell::AppState& state = shell::appState();
    shell::applySwitches(arguments, state);

    // Numbers are read and written with "." whatever the desktop's locale says.
    QLocale::setDefault(QLocale::c());
    state.separator = shell::GetValidDecimalSeparator();

    state.applicationpath = shell::applicationPathOf(executablePath);

    m_sortColumnBox->addItems(columnCaptions());
    m_sortColumnBox->setCurrentIndex(defaultSortColumn);

    m_outcome = shell::ConnectToDatabase(state, *m_connection);
    // A file that is there but unusable is worth a word; a missing one starts quietly.
    if (m_outcome.kind == shell::ConnectOutcome::Kind::NoConfig && !m_outcome.error.isEmpty())
        m_io.message(m_outcome.error);
    if (m_outcome.kind == shell::ConnectOutcome::Kind::Failed) {
        // The window still opens, without a connection and with its design caption.
        m_io.message(m_outcome.error);
        return;
    }

    if (m_connection->isConnected()) {
        // Rows new products left under temporary ids when the program stopped before
        // their window was closed.
        editing::removeAbandonedTemporaryRows(*m_connection, m_io);
        m_gridConnection = m_connection->openWorkingConnection();
        runListing(startupListingSql());
        GetFieldNames();
        if (!state.disable_filterupdate)
            loadValueLists();
        DesignSetup();
        if (m_model->rowCount() > 0)
            m_grid->selectRow(0);
        updatePriceLabel(PriceTrigger::StartUp);
    }

    for (QComboBox* box : findChildren<QComboBox*>())
        box->setMaxVisibleItems(16);

    // Started whether or not the connection came up.
    m_statusTimer->start();
    m_stockTimer->start();
    m_filterUpdateTimer->start();
    if (m_connection->wasOpened()) {
        m_filterButton->setEnabled(true);
        m_menus->option(u"RUN/Filter Update - Get Strings for Product Filters"_s)->setEnabled(true);
    }

    state.do_parameter_convert = true;
    connectSelectors();

    updateCaption();
    m_startUpCompleted = true;
}

ListingSelection MainWindow::selection() const
{
    return {m_searchBox->text(), m_searchFieldBox->currentIndex(), m_sortColumnBox->currentIndex(),
            m_orderBox->currentIndex(), m_limitBox->currentIndex()};
}

bool MainWindow::runListing(const QString& sql)
{
    if (!m_gridConnection)
        return false;
    if (m_model->run(*m_gridConnection, sql))
        return true;
    shell::Exception_Found(m_io, sql, m_model->errorText());
    return false;
}

void MainWindow::search()
{
    m_searchDelay->stop();
    const std::optional<QString> sql = listingSql(selection());
    if (!sql || !m_gridConnection)
        return;
    runListing(*sql);
    DesignSetup();
    followListing();
}

void MainWindow::RefreshGrid()
{
    if (!m_gridConnection)
        return;
    if (!m_model->refresh(*m_gridConnection))
        shell::Exception_Found(m_io, m_model->statement(), m_model->errorText());
    DesignSetup();
}

void MainWindow::GetFieldNames()
{
    m_fieldnames = loadFieldCaptions(*m_connection, m_io, m_model->fieldNames());
    m_fieldnamesStuff = loadFieldCaptions(*m_connection, m_io, stuffFieldNames(*m_connection, m_io));
    m_model->setCaptions(&m_fieldnames);
}

void MainWindow::DesignSetup()
{
    if (m_model->columnCount() != m_fieldnames.size() && m_connection->isConnected())
        GetFieldNames();
    m_applyingDesign = true;
    QHeaderView* header = m_grid->horizontalHeader();
    const QStringList fields = m_model->fieldNames();
    for (int column = 0; column < fields.size(); ++column) {
        for (const FieldCaption& c : std::as_const(m_fieldnames)) {
            if (c.fieldname != fields.at(column))
                continue;
            m_grid->setColumnHidden(column, !c.visible);
            header->resizeSection(column, shownColumnWidth(c));
        }
    }
    fitIdColumn();
    m_applyingDesign = false;
}

void MainWindow::fitIdColumn()
{
    // Ids grow past what a stored width shows; the column widens to the longest one
    // listed (in bold, as selected and in-stock rows are drawn).
    const int column = m_model->fieldIndex(u"id"_s);
    if (column < 0)
        return;
    // Rows are read from the result in order, so only the first screenfuls are looked at.
    QString widest;
    for (int row = 0; row < std::min(m_model->rowCount(), 1000); ++row) {
        const QString text = m_model->text(row, column);
        if (text.size() > widest.size())
            widest = text;
    }
    QFont bold = m_grid->font();
    bold.setBold(true);
    const int margin = m_grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grid) + 1;
    const int width = std::max(QFontMetrics(bold).horizontalAdvance(widest) + 2 * margin + 1,
                               m_grid->horizontalHeader()->sectionSizeHint(column));
    if (m_grid->columnWidth(column) < width)
        m_grid->horizontalHeader()->resizeSection(column, width);
}

void MainWindow::storeColumnWidth(int column, int width)
{
    if (!m_applyingDesign)
        productlist::storeColumnWidth(m_fieldnames, m_model->fieldNames(), column, width);
}

void MainWindow::askColumnWidth(int column)
{
    const std::optional<int> width = productlist::askColumnWidth(m_io, m_grid->columnWidth(column));
    if (!width)
        return;
    m_grid->horizontalHeader()->resizeSection(column, *width);
    productlist::storeColumnWidth(m_fieldnames, m_model->fieldNames(), column, *width);
}

int MainWindow::currentRow() const
{
    const QModelIndex current = m_grid->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QStringList MainWindow::GetMultiSelectIDs(const QString& field)
{
    QStringList values;
    const int column = m_model->fieldIndex(field);
    for (int row : std::as_const(m_selectionOrder)) {
        m_grid->selectionModel()->setCurrentIndex(m_model->index(row, std::max(column, 0)),
                                                  QItemSelectionModel::NoUpdate);
        values.append(m_model->text(row, column));
    }
    return values;
}

void MainWindow::setMultiSelect(bool on)
{
    shell::appState().multiselect = on;
    m_grid->setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    if (!on && currentRow() >= 0)
        m_grid->selectRow(currentRow());
}

void MainWindow::visitProcurementLink()
{
    const LinkTarget target = procurementLink(*m_model, currentRow());
    if (!target.url)
        m_io.message(target.message);
    else if (!m_openUrl(*target.url))
        m_io.message(cannotOpenLinkMessage(target.link));
}

void MainWindow::updatePriceLabel(PriceTrigger trigger)
{
    const int row = currentRow();
    const std::optional<QString> id = row < 0 ? std::nullopt : std::optional(m_model->text(row, u"id"_s));
    const QString site = m_siteBox->currentText().toLower();
    std::function<QString(const QString&)> price;
    if (m_priceSource)
        price = [&](const QString& product) { return m_priceSource(product, site); };
    const std::optional<QString> text = priceLabelText(trigger, m_connection->isRemote(), id, price);
    if (text)
        m_priceLabel->setText(*text);
}

void MainWindow::followListing(int row)
{
    const int rows = m_model->rowCount();
    if (rows > 0)
        m_grid->selectRow(row >= 0 && row < rows ? row : 0);
    updatePriceLabel(PriceTrigger::Relisted);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_clearSearchImage && event->type() == QEvent::MouseButtonDblClick) {
        m_searchBox->clear();
        search();
        return true;
    }
    if (watched == m_priceLabel && event->type() == QEvent::MouseButtonRelease)
        updatePriceLabel(PriceTrigger::LabelClick);
    if (watched == m_grid && event->type() == QEvent::KeyRelease)
        updatePriceLabel(PriceTrigger::KeyRelease);
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::noteServerAway(const QString& error)
{
    if (error.isEmpty() || !m_outage.noteFailure())
        return;
    updateCaption();
    m_io.message(shell::serverAwayMessage(error));
}

void MainWindow::updateCaption()
{
    if (!m_connection->wasOpened()) {
        setWindowTitle(shell::notConnectedCaption(designCaption, shell::FileVersion()));
        return;
    }
    const shell::ConnectionSettings& settings = m_connection->settings();
    setWindowTitle(shell::mainWindowCaption(designCaption, settings.server, settings.database,
                                            shell::FileVersion(), m_outage.isAway()));
}

shell::BackgroundJob& MainWindow::threadedJob(std::unique_ptr<shell::BackgroundJob>& job)
{
    if (!job)
        job = std::make_unique<shell::BackgroundJob>(m_connection->settings(), m_backgroundLimits);
    return *job;
}

bool MainWindow::noteBackgroundOutcome(const shell::BackgroundJob::Outcome& outcome)
{
    if (!outcome.error.isEmpty()) {
        noteServerAway(outcome.error);
        return false;
    }
    if (m_outage.noteSuccess())
        updateCaption();
    return outcome.ran;
}

void MainWindow::statusBarTick()
{
    if (!m_connection->wasOpened())
        return; // started without a connection: nothing to count
    m_statusTimer->stop();
    auto texts = std::make_shared<std::array<std::optional<QString>, 10>>();
    // While the last turn is still counting this one is dropped: that turn restarts the timer.
    threadedJob(m_statusJob).start(
        [texts](shell::Connection& session) { *texts = statusPanelTexts(session); }, this,
        [this, texts](const shell::BackgroundJob::Outcome& outcome) {
            if (!m_backgroundPaused && !m_shutDown)
                m_statusTimer->start();
            if (!noteBackgroundOutcome(outcome))
                return; // the server is away: the panels keep their texts
            // Keeps the main session alive; the server has just answered, so this is quick.
            m_connection->ping();
            for (size_t i = 0; i < texts->size(); ++i) {
                if ((*texts)[i])
                    setStatusPanelText(m_statusPanels.at(static_cast<int>(i)), *(*texts)[i]);
            }
        });
}

void MainWindow::stockTick()
{
    if (!m_connection->wasOpened())
        return;
    m_stockTimer->stop();
    auto stock = std::make_shared<ValueList>(m_lists.stock());
    auto changed = std::make_shared<bool>(false);
    threadedJob(m_stockJob).start(
        [stock, changed](shell::Connection& session) { *changed = refreshStockList(session, *stock); }, this,
        [this, stock, changed](const shell::BackgroundJob::Outcome& outcome) {
            if (!m_backgroundPaused && !m_shutDown)
                m_stockTimer->start();
            // An unreachable server says nothing about the stock.
            if (!noteBackgroundOutcome(outcome) || !*changed)
                return;
            m_lists.stock() = *stock;
            m_grid->viewport()->update();
        });
}

bool MainWindow::waitForBackgroundTurns(int timeoutMs)
{
    const auto idle = [this] {
        for (const auto* job : {&m_statusJob, &m_stockJob, &m_filterUpdateJob}) {
            if (*job && (*job)->busy())
                return false;
        }
        return true;
    };
    // An event loop that sleeps between events, looking every few milliseconds.
    QDeadlineTimer deadline(timeoutMs);
    QEventLoop waiting;
    QTimer look;
    connect(&look, &QTimer::timeout, &waiting, [&] {
        if (idle() || deadline.hasExpired())
            waiting.quit();
    });
    look.start(5);
    if (!idle())
        waiting.exec();
    return idle();
}

void MainWindow::deleteButtonsTick()
{
    m_deleteButtonsTimer->stop();
    if (m_longCommandRunning)
        return; // the long command turns the buttons back on and restarts this
    const bool rows = m_model->rowCount() > 0;
    for (const char* name : {"deleteButton", "deleteAllButton"}) {
        QAction* button = m_toolBar->findChild<QAction*>(QString::fromLatin1(name));
        if (button->isEnabled() != rows)
            button->setEnabled(rows);
    }
    m_deleteButtonsTimer->start();
}

void MainWindow::startDeleteButtonsTimer()
{
    m_exportFinished = true;
    m_deleteButtonsTimer->start();
}

void MainWindow::resumeDeleteButtonsTimer()
{
    if (m_exportFinished)
        m_deleteButtonsTimer->start();
}

void MainWindow::setStatusPanelText(QLabel* panel, const QString& text)
{
    panel->setText(text);
    panel->setFixedWidth(panel->fontMetrics().horizontalAdvance(text) + 30);
}

void MainWindow::loadValueLists()
{
    // A small tool window at the screen's corner, its label over the gauge.
    QWidget window(this, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window.setObjectName(u"initializeProgress"_s);
    window.setWindowTitle(u"Initialize Progress..."_s);
    window.setGeometry(10, 10, 400, 80);
    auto* gauge = new QProgressBar(&window);
    gauge->setGeometry(8, 8, 384, 64);
    gauge->setRange(0, 100);
    gauge->setTextVisible(false);
    auto* label = new QLabel(&window);
    label->setGeometry(8, 8, 384, 64);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(16);
    label->setFont(font);
    label->setStyleSheet(u"color: red;"_s);
    window.show();

    // The lists are read on a thread of their own, so the window keeps answering
    // while the biggest of them arrives; the gauge follows through posted events.
    ValueLists loaded;
    std::optional<FailedStatement> failed;
    QString notConnected;
    std::unique_ptr<QThread> loader(QThread::create([&] {
        auto working = m_connection->openWorkingConnection();
        if (!working->isConnected()) {
            notConnected = working->errorText();
            return;
        }
        // The gauge is told a new list at once and progress within one every few
        // milliseconds: a flood of posted updates would keep the window as busy as
        // loading on its own thread would.
        QElapsedTimer sinceShown;
        QString shownLabel;
        failed = loadFieldLists(*working, loaded, [&](const QString& text, int percent) {
            if (text == shownLabel && percent < 100 && sinceShown.isValid() && sinceShown.elapsed() < 25)
                return;
            shownLabel = text;
            sinceShown.start();
            QMetaObject::invokeMethod(&window, [label, gauge, text, percent] {
                label->setText(text);
                gauge->setValue(percent);
            }, Qt::QueuedConnection);
        });
    }));
    QEventLoop waiting;
    connect(loader.get(), &QThread::finished, &waiting, &QEventLoop::quit);
    loader->start();
    waiting.exec();
    loader->wait();
    if (!notConnected.isEmpty()) {
        m_io.message(notConnected);
        return;
    }
    m_lists = std::move(loaded); // up to a failed statement, as far as it got
    if (failed)
        shell::Exception_Found(m_io, failed->sql, failed->error);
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
    const ListingSelection s = selection();
    const QString sql = filterSql(m_filterPanel->activeFacets(), m_filterPanel->operatorIndex(),
                                  GetOrderBy(s.sortColumn, s.order, s.limit));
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

void MainWindow::filterUpdateTick()
{
    if (!m_connection->wasOpened() || m_filterUpdating)
        return;
    m_filterUpdating = true;
    QAction* command = m_menus->option(u"RUN/Filter Update - Get Strings for Product Filters"_s);
    command->setEnabled(false);
    m_filterUpdateTimer->stop();
    auto* panel = new QLabel;
    panel->setObjectName(u"statusPanel12"_s);
    panel->setProperty(shell::HoverEmphasis::optOutProperty, true);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setMinimumWidth(50);
    m_statusStrip->addPanel(panel);
    shell::BackgroundJob& job = threadedJob(m_filterUpdateJob);
    // Pages are read on the job's thread; each page's values come back here to be
    // added, so the window never waits for a page.
    job.start(
        // Values are only ever added: the job starts from the lists as they are (a
        // cheap shared copy) and hands over only what is new to them.
        [this, panel, &job, handedOver = m_lists](shell::Connection& session) mutable {
            shell::Query query(session);
            for (int offset = 0; !job.stopRequested(); offset += topUpPageSize) {
                QMetaObject::invokeMethod(this, [this, panel, offset] {
                    setStatusPanelText(panel, topUpPanelText(offset));
                }, Qt::QueuedConnection);
                ValueLists page;
                // A page that cannot be read ends the update; it is not tried again.
                if (topUpPage(query, offset, page) <= 0)
                    break;
                topUpMarkersAndStock(query, page);
                auto fresh = std::make_shared<ValueLists>();
                handedOver.addFrom(page, fresh.get());
                QMetaObject::invokeMethod(this, [this, fresh] { m_lists.addFrom(*fresh); }, Qt::QueuedConnection);
            }
        },
        this,
        [this, command, panel](const shell::BackgroundJob::Outcome& outcome) {
            m_statusStrip->removePanel(panel);
            m_filterUpdating = false;
            if (!m_backgroundPaused && !m_shutDown)
                m_filterUpdateTimer->start();
            command->setEnabled(true);
            noteBackgroundOutcome(outcome);
            m_grid->viewport()->update();
        });
}

void MainWindow::bringToFront()
{
    if (isMinimized())
        showNormal();
    show();
    raise();
    activateWindow();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    shutDown();
    event->accept();
}

void MainWindow::shutDown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    // Nothing can be written while the server is away; trying would only keep the
    // closing window waiting.
    if (!m_connection->wasOpened() || m_outage.isAway())
        return;
    SetFieldNames(*m_connection, m_io, m_fieldnames);
    m_gridConnection.reset();
    m_connection->close();
}

} // namespace productlist
