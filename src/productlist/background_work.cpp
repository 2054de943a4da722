#include "productlist/background_work.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include "productlist/status_counts.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace productlist {

namespace {

QTimer* makeTimer(QObject* parent, const QString& name, int intervalMs)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setInterval(intervalMs);
    return timer;
}

} // namespace

BackgroundWork::BackgroundWork(shell::Connection& connection, shell::Interaction& io, QObject* parent)
    : QObject(parent), m_connection(connection), m_io(io)
{
    m_statusTimer = makeTimer(this, u"statusTimer"_s, 2000);
    connect(m_statusTimer, &QTimer::timeout, this, &BackgroundWork::statusTick);
    m_stockTimer = makeTimer(this, u"stockTimer"_s, 15000);
    connect(m_stockTimer, &QTimer::timeout, this, &BackgroundWork::stockTick);
    m_topUpTimer = makeTimer(this, u"filterUpdateTimer"_s, 600000);
    connect(m_topUpTimer, &QTimer::timeout, this, &BackgroundWork::topUpTick);
    m_deleteButtonsTimer = makeTimer(this, u"deleteButtonsTimer"_s, 100);
    InitializeLists(m_lists);
}

BackgroundWork::~BackgroundWork() = default;

shell::BackgroundJob& BackgroundWork::job(std::unique_ptr<shell::BackgroundJob>& slot)
{
    if (!slot)
        slot = std::make_unique<shell::BackgroundJob>(m_connection.settings(), m_limits);
    return *slot;
}

bool BackgroundWork::noteOutcome(const shell::BackgroundJob::Outcome& outcome)
{
    if (!outcome.error.isEmpty()) {
        if (m_outage.noteFailure()) {
            Q_EMIT outageChanged(true);
            m_io.message(shell::serverAwayMessage(outcome.error));
        }
        return false;
    }
    if (m_outage.noteSuccess())
        Q_EMIT outageChanged(false);
    return outcome.ran;
}

void BackgroundWork::restartAfterTurn(QTimer* timer)
{
    if (!m_paused && !m_stopped)
        timer->start();
}

void BackgroundWork::statusTick()
{
    if (!m_connection.wasOpened())
        return; // started without a connection: nothing to count
    m_statusTimer->stop();
    auto texts = std::make_shared<StatusTexts>();
    // While the last turn is still counting this one is dropped: that turn restarts the timer.
    job(m_statusJob).start(
        [texts](shell::Connection& session) { *texts = statusPanelTexts(session); }, this,
        [this, texts](const shell::BackgroundJob::Outcome& outcome) {
            restartAfterTurn(m_statusTimer);
            if (!noteOutcome(outcome))
                return; // the server is away: the panels keep their texts
            // Keeps the main session alive; the server has just answered, so this is quick.
            m_connection.ping();
            Q_EMIT statusCounted(*texts);
        });
}

void BackgroundWork::stockTick()
{
    if (!m_connection.wasOpened())
        return;
    m_stockTimer->stop();
    auto stock = std::make_shared<ValueList>(m_lists.stock());
    auto changed = std::make_shared<bool>(false);
    job(m_stockJob).start(
        [stock, changed](shell::Connection& session) { *changed = refreshStockList(session, *stock); }, this,
        [this, stock, changed](const shell::BackgroundJob::Outcome& outcome) {
            restartAfterTurn(m_stockTimer);
            // An unreachable server says nothing about the stock.
            if (!noteOutcome(outcome) || !*changed)
                return;
            m_lists.stock() = *stock;
            Q_EMIT stockChanged();
        });
}

void BackgroundWork::topUpTick()
{
    if (!m_connection.wasOpened() || m_topUpRunning)
        return;
    m_topUpRunning = true;
    m_topUpTimer->stop();
    Q_EMIT topUpStarted();
    shell::BackgroundJob& topUp = job(m_topUpJob);
    // Pages are read on the job's thread; each page's values come back here to be
    // added, so this thread never waits for a page.
    topUp.start(
        // Values are only ever added: the job starts from the lists as they are (a
        // cheap shared copy) and hands over only what is new to them.
        [this, &topUp, handedOver = m_lists](shell::Connection& session) mutable {
            shell::Query query(session);
            for (int offset = 0; !topUp.stopRequested(); offset += topUpPageSize) {
                QMetaObject::invokeMethod(this, [this, offset] { Q_EMIT topUpProgress(topUpPanelText(offset)); },
                                          Qt::QueuedConnection);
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
        [this](const shell::BackgroundJob::Outcome& outcome) {
            m_topUpRunning = false;
            restartAfterTurn(m_topUpTimer);
            Q_EMIT topUpEnded();
            noteOutcome(outcome);
        });
}

bool BackgroundWork::waitForTurns(int timeoutMs)
{
    const auto idle = [this] {
        for (const auto* slot : {&m_statusJob, &m_stockJob, &m_topUpJob}) {
            if (*slot && (*slot)->busy())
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

void BackgroundWork::loadValueLists()
{
    // The lists are read on a thread of their own, so the caller's window keeps
    // answering while the biggest of them arrives; progress follows through posted events.
    ValueLists loaded;
    std::optional<FailedStatement> failed;
    QString notConnected;
    std::unique_ptr<QThread> loader(QThread::create([&] {
        auto working = m_connection.openWorkingConnection();
        if (!working->isConnected()) {
            notConnected = working->errorText();
            return;
        }
        // A new list is told at once and progress within one every few milliseconds:
        // a flood of posted updates would keep the window as busy as loading on its
        // own thread would.
        QElapsedTimer sinceShown;
        QString shownLabel;
        failed = loadFieldLists(*working, loaded, [&](const QString& text, int percent) {
            if (text == shownLabel && percent < 100 && sinceShown.isValid() && sinceShown.elapsed() < 25)
                return;
            shownLabel = text;
            sinceShown.start();
            QMetaObject::invokeMethod(this, [this, text, percent] { Q_EMIT loadProgress(text, percent); },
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

void BackgroundWork::startTimers()
{
    m_started = true;
    m_statusTimer->start();
    m_stockTimer->start();
    m_topUpTimer->start();
}

void BackgroundWork::pause()
{
    m_paused = true;
    m_statusTimer->stop();
    m_stockTimer->stop();
    m_topUpTimer->stop();
}

void BackgroundWork::resume()
{
    m_paused = false;
    if (!m_started)
        return; // not started yet: start-up starts them
    m_statusTimer->start();
    m_stockTimer->start();
    if (!m_topUpRunning) // a running top-up restarts its timer when it ends
        m_topUpTimer->start();
    if (m_deleteButtonsLive)
        m_deleteButtonsTimer->start();
}

void BackgroundWork::stop()
{
    m_stopped = true;
}

void BackgroundWork::startDeleteButtonsTimer()
{
    m_deleteButtonsLive = true;
    m_deleteButtonsTimer->start();
}

} // namespace productlist
