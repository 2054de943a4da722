// The main window's start-up, caption and shut-down; the other concerns are in main_window_*.cpp
// and in the window's parts.
#include "productlist/ui/main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QLocale>
#include <QTimer>

#include "editing/temporary_ids.h"
#include "model/listing.h"
#include "productlist/product_table_model.h"
#include "productlist/ui/bottom_panel.h"
#include "productlist/ui/command_groups.h"
#include "productlist/ui/filter_commands.h"
#include "productlist/ui/filter_panel.h"
#include "productlist/ui/grid_columns.h"
#include "productlist/ui/main_menus.h"
#include "productlist/ui/main_tool_bar.h"
#include "productlist/ui/status_bar_side.h"
#include "shell/app_state.h"
#include "shell/server_config.h"
#include "shell/startup.h"
#include "shell/ui/hover_emphasis.h"
#include "shell/version.h"

using namespace Qt::StringLiterals;

namespace productlist {

namespace {

const QString designCaption = u"Varnoka"_s;

} // namespace

MainWindow::MainWindow(shell::Interaction& io, QWidget* parent)
    : QMainWindow(parent), m_io(io), m_connection(std::make_unique<shell::Connection>()),
      m_model(new ProductTableModel(this)), m_menus(std::make_unique<MainMenus>(this)),
      m_work(std::make_unique<BackgroundWork>(*m_connection, io))
{
    m_pictureHooks.openUrl = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    setObjectName(u"TForm2"_s);
    setWindowTitle(designCaption);
    resize(1167, 620);
    m_model->setStockList(&m_work->lists().stock());
    connect(m_model, &model::QueryTableModel::listingCut, this,
            [this](const QString& error) { shell::Exception_Found(m_io, m_model->statement(), error); });
    m_searchDelay = new QTimer(this);
    m_searchDelay->setObjectName(u"searchDelay"_s);
    m_searchDelay->setSingleShot(true);
    m_searchDelay->setInterval(150);
    connect(m_searchDelay, &QTimer::timeout, this, &MainWindow::search);
    buildLayout();
    wireCommands();
    wireBackgroundWork();
    shell::HoverEmphasis::instance().install(this);
}

MainWindow::~MainWindow()
{
    shutDown();
    // The model outlives these members while the widgets are torn down.
    m_model->setCaptions(nullptr);
    m_model->setStockList(nullptr);
}

void MainWindow::startUp(const QStringList& arguments, const QString& executablePath)
{
    shell::AppState& state = shell::appState();
    shell::applySwitches(arguments, state);

    // Numbers are read and written with "." whatever the desktop's locale says.
    QLocale::setDefault(QLocale::c());
    state.separator = shell::GetValidDecimalSeparator();

    state.applicationpath = shell::applicationPathOf(executablePath);
    m_settings.applicationPath = state.applicationpath;
    m_settings.multiSelect = state.multiselect;

    m_bottomPanel->listSortColumns(productColumnCaptions());

    const shell::ConnectOutcome outcome = shell::ConnectToDatabase(state, *m_connection);
    // Said once, in a panel of its own: it stays in view without holding up the start.
    if (const QString warning = shell::serverConfExposureWarning(state.applicationpath + u"server.conf"_s);
        !warning.isEmpty())
        m_statusBarSide->showWarning(warning);
    // A file that is there but unusable is worth a word; a missing one starts quietly.
    if (outcome.kind == shell::ConnectOutcome::Kind::NoConfig && !outcome.error.isEmpty())
        m_io.message(outcome.error);
    if (outcome.kind == shell::ConnectOutcome::Kind::Failed) {
        // The window still opens, without a connection and with its design caption.
        m_io.message(outcome.error);
        return;
    }

    if (m_connection->isConnected()) {
        // Rows new products left under temporary ids when the program stopped before
        // their window was closed.
        editing::removeAbandonedTemporaryRows(*m_connection, m_io);
        m_gridConnection = m_connection->openWorkingConnection();
        runListing(model::startupListingSql());
        m_columns->load();
        if (!state.disable_filterupdate)
            loadValueLists();
        m_columns->apply();
        if (m_model->rowCount() > 0)
            m_grid->selectRow(0);
        m_bottomPanel->updatePrice(PriceTrigger::StartUp);
    }

    for (QComboBox* box : findChildren<QComboBox*>())
        box->setMaxVisibleItems(16);

    // Started whether or not the connection came up.
    m_work->startTimers();
    if (m_connection->wasOpened())
        m_filters->enable();

    state.do_parameter_convert = true;
    connectSelectors();

    updateCaption();
    m_startUpCompleted = true;
}

void MainWindow::loadValueLists()
{
    // The grid is usable meanwhile; the filter panel says which lists are still to come.
    m_statusBarSide->showLoading();
    m_work->loadValueLists();
    m_filters->panel()->refreshLoading();
}

void MainWindow::updateCaption()
{
    if (!m_connection->wasOpened()) {
        setWindowTitle(shell::notConnectedCaption(designCaption, shell::FileVersion()));
        return;
    }
    const shell::ConnectionSettings& settings = m_connection->settings();
    setWindowTitle(shell::mainWindowCaption(designCaption, settings.server, settings.database,
                                            shell::FileVersion(), m_work->isAway()));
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
    // The grid's session goes below: no listing or page reads from it any more.
    m_model->stopListing();
    m_work->stop();
    // Nothing can be written while the server is away; trying would only keep the
    // closing window waiting.
    if (!m_connection->wasOpened() || m_work->isAway())
        return;
    m_columns->save();
    m_gridConnection.reset();
    m_connection->close();
}

} // namespace productlist
