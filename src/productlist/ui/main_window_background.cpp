// The main window's side of the background work (BackgroundWork): the status bar's
// panels, the stock shown in the grid, the top-up's panel and the caption in an outage.
#include "productlist/ui/main_window.h"

#include <QStatusBar>
#include <QTimer>

#include "productlist/product_table_model.h"
#include "productlist/ui/filter_panel.h"
#include "productlist/ui/main_menus.h"
#include "productlist/ui/status_panel_strip.h"
#include "shell/ui/hover_emphasis.h"

using namespace Qt::StringLiterals;

namespace productlist {

// Each BackgroundWork signal is tied to a widget change here, so the work itself never touches the
// window's widgets.
void MainWindow::wireBackgroundWork()
{
    BackgroundWork* work = m_work.get();
    // The timer's timeout drives deleteButtonsTick, which stops the timer and starts it again
    // unless a long command is running.
    connect(work->deleteButtonsTimer(), &QTimer::timeout, this, &MainWindow::deleteButtonsTick);
    connect(work, &BackgroundWork::statusCounted, this, [this](const StatusTexts& texts) {
        // Index i of the counted texts belongs to the panel at the same position in
        // m_statusPanels; an entry without a value leaves its panel's current text alone.
        for (size_t i = 0; i < texts.size(); ++i) {
            if (texts[i])
                setStatusPanelText(m_statusPanels.at(static_cast<int>(i)), *texts[i]);
        }
    });
    // The stock colours are painted from what the work holds, so a repaint of the grid's viewport
    // is enough and no listing is run again.
    connect(work, &BackgroundWork::stockChanged, this, [this] { m_grid->viewport()->update(); });
    connect(work, &BackgroundWork::outageChanged, this, &MainWindow::updateCaption);
    connect(work, &BackgroundWork::loadProgress, this, [this](const QString& text, int percent) {
        // Progress that comes in after valueListsLoaded has removed the panel finds a null pointer
        // and is dropped.
        if (m_loadPanel)
            setStatusPanelText(m_loadPanel, text + u" "_s + QString::number(percent) + u"%"_s);
    });
    // The filter panel asks the work itself, by list index, whether a list has arrived.
    m_filterPanel->setListReady([work](int list) { return work->isListLoaded(list); });
    connect(work, &BackgroundWork::listLoaded, this, [this](int index) { m_filterPanel->listArrived(index); });
    connect(work, &BackgroundWork::valueListsLoaded, this, [this] {
        // std::exchange passes the panel to removePanel and leaves m_loadPanel null in the same
        // step, which is what the null check in the loadProgress handler relies on.
        m_statusStrip->removePanel(std::exchange(m_loadPanel, nullptr));
        m_filterPanel->refreshLoading();
        m_grid->viewport()->update(); // the stock colours
    });
    connect(work, &BackgroundWork::turnHint, this, [this](const QString& hint) { statusBar()->setToolTip(hint); });
    connect(work, &BackgroundWork::topUpStarted, this, [this] {
        // The update command stays off from topUpStarted until topUpEnded turns it back on.
        m_menus->actions().filterUpdate->setEnabled(false);
        m_topUpPanel = new QLabel;
        m_topUpPanel->setObjectName(u"statusPanel12"_s);
        m_topUpPanel->setProperty(shell::HoverEmphasis::optOutProperty, true);
        m_topUpPanel->setFrameShape(QFrame::Panel);
        m_topUpPanel->setFrameShadow(QFrame::Sunken);
        // The minimum width is only a floor; setStatusPanelText later fixes the width to the text.
        m_topUpPanel->setMinimumWidth(50);
        m_statusStrip->addPanel(m_topUpPanel);
    });
    connect(work, &BackgroundWork::topUpProgress, this, [this](const QString& text) {
        if (m_topUpPanel)
            setStatusPanelText(m_topUpPanel, text);
    });
    // Mirrors topUpStarted: the panel goes, the update command comes back and the grid repaints
    // its stock colours.
    connect(work, &BackgroundWork::topUpEnded, this, [this] {
        m_statusStrip->removePanel(std::exchange(m_topUpPanel, nullptr));
        m_menus->actions().filterUpdate->setEnabled(true);
        m_grid->viewport()->update();
    });
}

void MainWindow::deleteButtonsTick()
{
    QTimer* timer = m_work->deleteButtonsTimer();
    // Stopping first means the timer stays stopped when the tick returns early for a long command;
    // it is started again only at the end.
    timer->stop();
    if (m_longCommandRunning)
        return; // the long command turns the buttons back on and restarts this
    // Both delete buttons are on exactly when the model has at least one row, so with 0 rows both
    // go off.
    const bool rows = m_model->rowCount() > 0;
    for (const char* name : {"deleteButton", "deleteAllButton"}) {
        // The result is used without a check, so the toolbar must hold actions with both of these
        // object names.
        QAction* button = m_toolBar->findChild<QAction*>(QString::fromLatin1(name));
        if (button->isEnabled() != rows)
            button->setEnabled(rows);
    }
    timer->start();
}

void MainWindow::setStatusPanelText(QLabel* panel, const QString& text)
{
    panel->setText(text);
    // The width follows the text both ways: text 70 pixels wide gives a 100-pixel panel, and
    // shorter text later shrinks it.
    panel->setFixedWidth(panel->fontMetrics().horizontalAdvance(text) + 30);
}

// The panel is added before the work starts, so progress reported from the start has a label to
// write to; refreshLoading then shows which lists are pending.
void MainWindow::loadValueLists()
{
    // The grid is usable meanwhile; the filter panel says which lists are still to come.
    m_loadPanel = new QLabel;
    m_loadPanel->setObjectName(u"statusPanelLoading"_s);
    m_loadPanel->setProperty(shell::HoverEmphasis::optOutProperty, true);
    m_loadPanel->setFrameShape(QFrame::Panel);
    m_loadPanel->setFrameShadow(QFrame::Sunken);
    m_statusStrip->addPanel(m_loadPanel);
    m_work->loadValueLists();
    m_filterPanel->refreshLoading();
}

} // namespace productlist
