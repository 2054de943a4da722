// The main window's side of the background work (BackgroundWork): the status bar's
// panels, the stock shown in the grid, the top-up's panel and the caption in an outage.
#include "productlist/ui/main_window.h"

#include <QTimer>

#include "productlist/product_table_model.h"
#include "productlist/ui/main_menus.h"
#include "productlist/ui/status_panel_strip.h"
#include "shell/ui/hover_emphasis.h"
#include "shell/ui/initialize_progress_window.h"

using namespace Qt::StringLiterals;

namespace productlist {

namespace {

const QString topUpCommand = u"RUN/Filter Update - Get Strings for Product Filters"_s;

} // namespace

void MainWindow::wireBackgroundWork()
{
    BackgroundWork* work = m_work.get();
    connect(work->deleteButtonsTimer(), &QTimer::timeout, this, &MainWindow::deleteButtonsTick);
    connect(work, &BackgroundWork::statusCounted, this, [this](const StatusTexts& texts) {
        for (size_t i = 0; i < texts.size(); ++i) {
            if (texts[i])
                setStatusPanelText(m_statusPanels.at(static_cast<int>(i)), *texts[i]);
        }
    });
    connect(work, &BackgroundWork::stockChanged, this, [this] { m_grid->viewport()->update(); });
    connect(work, &BackgroundWork::outageChanged, this, &MainWindow::updateCaption);
    connect(work, &BackgroundWork::topUpStarted, this, [this] {
        m_menus->option(topUpCommand)->setEnabled(false);
        m_topUpPanel = new QLabel;
        m_topUpPanel->setObjectName(u"statusPanel12"_s);
        m_topUpPanel->setProperty(shell::HoverEmphasis::optOutProperty, true);
        m_topUpPanel->setFrameShape(QFrame::Panel);
        m_topUpPanel->setFrameShadow(QFrame::Sunken);
        m_topUpPanel->setMinimumWidth(50);
        m_statusStrip->addPanel(m_topUpPanel);
    });
    connect(work, &BackgroundWork::topUpProgress, this, [this](const QString& text) {
        if (m_topUpPanel)
            setStatusPanelText(m_topUpPanel, text);
    });
    connect(work, &BackgroundWork::topUpEnded, this, [this] {
        m_statusStrip->removePanel(std::exchange(m_topUpPanel, nullptr));
        m_menus->option(topUpCommand)->setEnabled(true);
        m_grid->viewport()->update();
    });
}

void MainWindow::statusBarTick()
{
    m_work->statusTick();
}

void MainWindow::stockTick()
{
    m_work->stockTick();
}

void MainWindow::filterUpdateTick()
{
    m_work->topUpTick();
}

bool MainWindow::waitForBackgroundTurns(int timeoutMs)
{
    return m_work->waitForTurns(timeoutMs);
}

void MainWindow::deleteButtonsTick()
{
    QTimer* timer = m_work->deleteButtonsTimer();
    timer->stop();
    if (m_longCommandRunning)
        return; // the long command turns the buttons back on and restarts this
    const bool rows = m_model->rowCount() > 0;
    for (const char* name : {"deleteButton", "deleteAllButton"}) {
        QAction* button = m_toolBar->findChild<QAction*>(QString::fromLatin1(name));
        if (button->isEnabled() != rows)
            button->setEnabled(rows);
    }
    timer->start();
}

void MainWindow::startDeleteButtonsTimer()
{
    m_work->startDeleteButtonsTimer();
}

void MainWindow::setStatusPanelText(QLabel* panel, const QString& text)
{
    panel->setText(text);
    panel->setFixedWidth(panel->fontMetrics().horizontalAdvance(text) + 30);
}

void MainWindow::loadValueLists()
{
    shell::InitializeProgressWindow window(this, QSize(400, 80),
                                           shell::InitializeProgressWindow::Placement::ScreenCorner);
    connect(m_work.get(), &BackgroundWork::loadProgress, &window, &shell::InitializeProgressWindow::showStep);
    window.show();
    m_work->loadValueLists();
}

} // namespace productlist
