#include "productlist/ui/main_window.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QStatusBar>
#include <QVBoxLayout>

#include "shell/app_state.h"
#include "shell/version.h"

using namespace Qt::StringLiterals;

namespace productlist {

namespace {
const QString designCaption = u"Varnoka"_s;
}

MainWindow::MainWindow(shell::Interaction& io, QWidget* parent)
    : QMainWindow(parent), m_io(io), m_connection(std::make_unique<shell::Connection>())
{
    setObjectName(u"TForm2"_s);
    setWindowTitle(designCaption);
    resize(1167, 620);
    buildLayout();
}

MainWindow::~MainWindow()
{
    shutDown();
}

void MainWindow::buildLayout()
{
    m_toolBar = addToolBar(u"Toolbar"_s);
    m_toolBar->setObjectName(u"toolBar"_s);
    m_toolBar->setMovable(false);

    auto* central = new QWidget(this);
    central->setObjectName(u"gridPanel"_s);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_grid = new QTableView(central);
    m_grid->setObjectName(u"productGrid"_s);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setDefaultSectionSize(17);
    layout->addWidget(m_grid, 1);

    m_bottomPanel = new QWidget(central);
    m_bottomPanel->setObjectName(u"bottomPanel"_s);
    m_bottomPanel->setMinimumHeight(40);
    new QHBoxLayout(m_bottomPanel);
    layout->addWidget(m_bottomPanel);
    setCentralWidget(central);

    // Eleven panels: the first 100 pixels wide, the others 50.
    for (int i = 0; i < statusPanelCount; ++i) {
        auto* panel = new QLabel(this);
        panel->setObjectName(u"statusPanel%1"_s.arg(i + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMinimumWidth(i == 0 ? 100 : 50);
        statusBar()->addWidget(panel);
        m_statusPanels.append(panel);
    }
}

void MainWindow::startUp(const QStringList& arguments, const QString& executablePath)
{
    shell::AppState& state = shell::appState();
    shell::applySwitches(arguments, state);

    // Numbers are read and written with "." whatever the desktop's locale says.
    QLocale::setDefault(QLocale::c());
    state.separator = shell::GetValidDecimalSeparator();

    state.applicationpath = shell::applicationPathOf(executablePath);
    state.unique_id = shell::newUniqueId();

    m_outcome = shell::ConnectToDatabase(state, *m_connection);
    if (m_outcome.kind == shell::ConnectOutcome::Kind::Failed) {
        // The window still opens, without a connection and with its design caption.
        m_io.message(m_outcome.error);
        return;
    }

    for (QComboBox* box : findChildren<QComboBox*>())
        box->setMaxVisibleItems(16);

    state.do_parameter_convert = true;

    const shell::ConnectionSettings& settings = m_connection->settings();
    setWindowTitle(shell::mainWindowCaption(designCaption, settings.server, settings.database,
                                            shell::FileVersion()));
    m_startUpCompleted = true;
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
    if (m_connection->isConnected())
        m_connection->close();
}

} // namespace productlist
