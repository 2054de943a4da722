#include "productlist/background_work.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <algorithm>
#include <limits>

#include <QDeadlineTimer>
#include <QStringList>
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

constexpr int statusIntervalMs = 2000;
constexpr int stockIntervalMs = 15000;

QString seconds(qint64 ms)
{
    return QString::number(double(ms) / 1000.0, 'f', 1) + u" s"_s;
}

} // namespace

int nextTurnWait(int intervalMs, qint64 turnMs)
{
    return int(std::clamp<qint64>(turnMs * 10, intervalMs, std::numeric_limits<int>::max()));
}

QString slowTurnHint(const QString& what, int intervalMs, qint64 turnMs)
{
    const int wait = nextTurnWait(intervalMs, turnMs);
    if (wait <= intervalMs)
        return {};
    return what + u" took "_s + seconds(turnMs) + u" on the server: refreshed every "_s + seconds(wait)
        + u" instead of "_s + seconds(intervalMs) + u"."_s;
}

BackgroundWork::BackgroundWork(shell::Connection& connection, shell::Interaction& io, QObject* parent)
    : QObject(parent), m_connection(connection), m_io(io)
{
    m_statusTimer = makeTimer(this, u"statusTimer"_s, statusIntervalMs);
    connect(m_statusTimer, &QTimer::timeout, this, &BackgroundWork::statusTick);
    m_stockTimer = makeTimer(this, u"stockTimer"_s, stockIntervalMs);
    connect(m_stockTimer, &QTimer::timeout, this, &BackgroundWork::stockTick);
    m_topUpTimer = makeTimer(this, u"filterUpdateTimer"_s, 600000);
    connect(m_topUpTimer, &QTimer::timeout, this, &BackgroundWork::topUpTick);
    m_deleteButtonsTimer = makeTimer(this, u"deleteButtonsTimer"_s, 100);
    model::InitializeLists(m_lists);
    m_loaded.fill(true); // nothing to wait for before a load starts
}

BackgroundWork::~BackgroundWork()
{
    // A list being read is finished first; the rest are not started.
    m_loaderStop = true;
    if (m_loader)
        m_loader->wait();
}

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

void BackgroundWork::restartAfterTurn(QTimer* timer, int intervalMs, qint64 turnMs)
{
    if (intervalMs > 0)
        timer->setInterval(nextTurnWait(intervalMs, turnMs));
    if (!m_paused && !m_stopped)
        timer->start();
}

void BackgroundWork::statusTick()
{
    if (!m_connection.wasOpened())
        return; // started without a connection: nothing to count
    m_statusTimer->stop();
    // While the last turn is still counting this one is dropped: that turn restarts the timer.
    if ((m_statusJob && m_statusJob->busy()) || (m_statusSideJob && m_statusSideJob->busy()))
        return;
    // The counts in two halves on two sessions at once: the result is there after the
    // longer half, and the server's time is what both took together.
    struct Turn {
        std::array<StatusTexts, 2> halves;
        std::array<qint64, 2> took{};
        std::array<shell::BackgroundJob::Outcome, 2> outcomes;
        int pending = 2;
    };
    auto turn = std::make_shared<Turn>();
    const auto finishHalf = [this, turn] {
        if (--turn->pending > 0)
            return;
        const qint64 took = turn->took[0] + turn->took[1];
        restartAfterTurn(m_statusTimer, statusIntervalMs, took);
        noteTurnHint(m_statusHint, slowTurnHint(u"Status counts"_s, statusIntervalMs, took));
        // A half that found the server away speaks for the turn.
        shell::BackgroundJob::Outcome outcome = turn->outcomes[0].error.isEmpty() ? turn->outcomes[1] : turn->outcomes[0];
        outcome.ran = outcome.error.isEmpty() && turn->outcomes[0].ran && turn->outcomes[1].ran;
        if (!noteOutcome(outcome))
            return; // the server is away: the panels keep their texts
        // Keeps the main session alive; the server has just answered, so this is quick.
        m_connection.ping();
        StatusTexts texts = turn->halves[0];
        for (std::size_t i = 5; i < texts.size(); ++i)
            texts[i] = turn->halves[1][i];
        Q_EMIT statusCounted(texts);
    };
    const auto startHalf = [&](std::unique_ptr<shell::BackgroundJob>& slot, int half) {
        job(slot).start(
            [turn, half](shell::Connection& session) {
                QElapsedTimer clock;
                clock.start();
                turn->halves[std::size_t(half)] = half == 0 ? productCountTexts(session) : sideCountTexts(session);
                turn->took[std::size_t(half)] = clock.elapsed();
            },
            this,
            [turn, half, finishHalf](const shell::BackgroundJob::Outcome& outcome) {
                turn->outcomes[std::size_t(half)] = outcome;
                finishHalf();
            });
    };
    startHalf(m_statusJob, 0);
    startHalf(m_statusSideJob, 1);
}

void BackgroundWork::stockTick()
{
    if (!m_connection.wasOpened())
        return;
    m_stockTimer->stop();
    auto stock = std::make_shared<model::ValueList>(m_lists.stock());
    auto changed = std::make_shared<bool>(false);
    auto took = std::make_shared<qint64>(0);
    job(m_stockJob).start(
        [stock, changed, took](shell::Connection& session) {
            QElapsedTimer turn;
            turn.start();
            *changed = refreshStockList(session, *stock);
            *took = turn.elapsed();
        },
        this,
        [this, stock, changed, took](const shell::BackgroundJob::Outcome& outcome) {
            restartAfterTurn(m_stockTimer, stockIntervalMs, *took);
            noteTurnHint(m_stockHint, slowTurnHint(u"Stock list"_s, stockIntervalMs, *took));
            // An unreachable server says nothing about the stock.
            if (!noteOutcome(outcome) || !*changed)
                return;
            m_lists.stock() = *stock;
            Q_EMIT stockChanged();
        });
}

void BackgroundWork::topUpTick()
{
    if (!m_connection.wasOpened() || m_topUpRunning || m_loading)
        return; // the load in progress brings what the update would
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
            // The copy is made here, not where the window adds to its lists.
            handedOver.detach();
            shell::Query query(session);
            qint64 before = model::topUpFromNewest; // pages by key: each costs the same however deep it is
            model::TopUpMarks seen;
            QElapsedTimer told; // the panel follows a few times a second, not every page
            for (int offset = 0; !topUp.stopRequested(); offset += model::topUpPageSize) {
                if (!told.isValid() || told.elapsed() >= 100) {
                    told.start();
                    QMetaObject::invokeMethod(this, [this, offset] { Q_EMIT topUpProgress(model::topUpPanelText(offset)); },
                                              Qt::QueuedConnection);
                }
                model::ValueLists page;
                // A page that cannot be read ends the update; it is not tried again.
                if (model::topUpPage(query, before, page) <= 0)
                    break;
                model::topUpMarkersAndStock(query, page, seen);
                auto fresh = std::make_shared<model::ValueLists>();
                if (handedOver.addFrom(page, fresh.get()) > 0)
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

bool BackgroundWork::waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    // An event loop that sleeps between events, looking every few milliseconds.
    QDeadlineTimer deadline(timeoutMs);
    QEventLoop waiting;
    QTimer look;
    connect(&look, &QTimer::timeout, &waiting, [&] {
        if (done() || deadline.hasExpired())
            waiting.quit();
    });
    look.start(5);
    if (!done())
        waiting.exec();
    return done();
}

bool BackgroundWork::waitForTurns(int timeoutMs)
{
    return waitUntil(
        [this] {
            if (m_loading)
                return false;
            for (const auto* slot : {&m_statusJob, &m_statusSideJob, &m_stockJob, &m_topUpJob}) {
                if (*slot && (*slot)->busy())
                    return false;
            }
            return true;
        },
        timeoutMs);
}

bool BackgroundWork::waitForValueLists(int timeoutMs)
{
    return waitUntil([this] { return !m_loading; }, timeoutMs);
}

void BackgroundWork::noteTurnHint(QString& jobHint, const QString& hint)
{
    if (jobHint == hint)
        return;
    jobHint = hint;
    QStringList parts;
    for (const QString* part : {&m_statusHint, &m_stockHint}) {
        if (!part->isEmpty())
            parts.append(*part);
    }
    Q_EMIT turnHint(parts.join(u'\n'));
}

void BackgroundWork::loadValueLists()
{
    if (m_loading)
        return;
    m_loading = true;
    m_loaded.fill(false);
    // The lists are read on a thread of their own: the window is usable meanwhile, and
    // each list is handed over here as soon as it is complete.
    const shell::ConnectionSettings settings = m_connection.settings();
    const shell::ConnectionLimits limits = m_connection.limits();
    m_loader.reset(QThread::create([this, settings, limits] {
        shell::Connection working;
        working.setLimits(limits);
        if (!working.open(settings)) {
            QMetaObject::invokeMethod(this, [this, error = working.errorText()] { endLoading(error, {}); },
                                      Qt::QueuedConnection);
            return;
        }
        // A new step is told at once and progress within one every few milliseconds:
        // a flood of posted updates would keep the window busy.
        QElapsedTimer sinceShown;
        QString shownLabel;
        shell::Query query(working);
        model::ValueLists loaded;
        std::optional<model::FailedStatement> failed;
        model::loadFieldLists(
            query, loaded,
            [&](const QString& label, int percent) {
                if (label == shownLabel && percent < 100 && sinceShown.isValid() && sinceShown.elapsed() < 25)
                    return;
                shownLabel = label;
                sinceShown.start();
                QMetaObject::invokeMethod(this, [this, label, percent] { Q_EMIT loadProgress(label, percent); },
                                          Qt::QueuedConnection);
            },
            [&](int index) {
                // A shared copy: the list is not touched here again.
                QMetaObject::invokeMethod(
                    this,
                    [this, index, list = loaded.list(index)] {
                        m_lists.list(index) = list;
                        m_loaded.at(std::size_t(index)) = true;
                        Q_EMIT listLoaded(index);
                    },
                    Qt::QueuedConnection);
            },
            [&](const model::FailedStatement& statement) { failed = statement; }, &m_loaderStop);
#ifdef __GLIBC__
        // The loading's working memory (rows collected, sort keys) is free again: give
        // it back rather than keep it as long as the window is open. Done here, since
        // going through every heap takes a while.
        malloc_trim(0);
#endif
        QMetaObject::invokeMethod(this, [this, failed] { endLoading({}, failed); }, Qt::QueuedConnection);
    }));
    m_loader->start();
}

void BackgroundWork::endLoading(const QString& notConnected, const std::optional<model::FailedStatement>& failed)
{
    m_loader->wait();
    m_loader.reset();

    m_loading = false;
    m_loaded.fill(true); // what did not come stays empty
    Q_EMIT valueListsLoaded();
    if (!notConnected.isEmpty())
        m_io.message(notConnected);
    else if (failed)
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
