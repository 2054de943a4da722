// The main window's status bar and background turns: counts, stock, value lists, outage.
#include "productlist/ui/main_window.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

#include "productlist/product_table_model.h"
#include "productlist/status_counts.h"
#include "productlist/ui/main_menus.h"
#include "productlist/ui/status_panel_strip.h"
#include "shell/ui/hover_emphasis.h"
#include "shell/ui/initialize_progress_window.h"

using namespace Qt::StringLiterals;

namespace productlist {

void MainWindow::noteServerAway(const QString& error)
{
    if (error.isEmpty() || !m_outage.noteFailure())
        return;
    updateCaption();
    m_io.message(shell::serverAwayMessage(error));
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
    shell::InitializeProgressWindow window(this, QSize(400, 80),
                                           shell::InitializeProgressWindow::Placement::ScreenCorner);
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
            QMetaObject::invokeMethod(&window, [&window, text, percent] { window.showStep(text, percent); },
                                      Qt::QueuedConnection);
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

} // namespace productlist
