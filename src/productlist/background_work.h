#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include <QObject>
#include <QString>

#include "model/value_lists.h"
#include "shell/background_session.h"

class QThread;
class QTimer;

namespace shell {
class Connection;
class Interaction;
}

namespace productlist {

// The wait before a job's next turn: its interval, or ten times the last turn when
// that is longer, so that the job keeps the server busy a tenth of the time at most.
int nextTurnWait(int intervalMs, qint64 turnMs);
// The status bar's hint for a job whose turns come less often than its interval
// (what, e.g. "Status counts"); empty when they come on time.
QString slowTurnHint(const QString& what, int intervalMs, qint64 turnMs);

// One count of the status bar: panels 1 to 10, nullopt for a panel to leave as it is.
using StatusTexts = std::array<std::optional<QString>, 10>;

// The main window's work between user actions: the status counts, the in-stock ids and
// the value lists (loaded at start-up, topped up every ten minutes), with the timers
// that start them and whether the server is away. Each job reads on a thread and a
// session of its own; results arrive as signals on this object's thread, so whoever
// shows them never waits for the server. The server going away is told once through
// the Interaction.
class BackgroundWork : public QObject {
    Q_OBJECT
public:
    BackgroundWork(shell::Connection& connection, shell::Interaction& io, QObject* parent = nullptr);
    ~BackgroundWork() override;

    model::ValueLists& lists() { return m_lists; }
    const model::ValueLists& lists() const { return m_lists; }
    // How long the jobs may wait for the server; takes effect for jobs not made yet.
    void setLimits(const shell::BackgroundSession::Limits& limits) { m_limits = limits; }

    // Starts reading every value list on a thread of its own and returns at once: each
    // list takes its place as it arrives (listLoaded), loadProgress follows the reading
    // and valueListsLoaded tells the end (a failure is told then).
    void loadValueLists();
    bool listsLoading() const { return m_loading; }
    // False while the list is still to come from a load in progress.
    bool isListLoaded(int index) const { return m_loaded.at(std::size_t(index)); }
    // Lets events through until the lists are there; false when they were not in time.
    bool waitForValueLists(int timeoutMs);

    // One turn of each job; a turn still running makes the next one drop out. A turn
    // that keeps the server busy longer than a tenth of its job's interval puts the next
    // one off in proportion (turnHint says so).
    void statusTick();
    void stockTick();
    void topUpTick();
    bool topUpRunning() const { return m_topUpRunning; }
    // Lets events through until the turns in progress have delivered their results;
    // false when they did not within the time.
    bool waitForTurns(int timeoutMs);

    // The timers of the three jobs: started once at start-up, resting while a long
    // command runs, left stopped by turns that end after stop().
    void startTimers();
    void pause();
    void resume();
    void stop();
    // The delete buttons' timer runs from the end of the first export on; once it
    // does, resume() starts it again after a long command stopped it.
    void startDeleteButtonsTimer();

    bool isAway() const { return m_outage.isAway(); }
    QTimer* statusTimer() const { return m_statusTimer; }
    QTimer* stockTimer() const { return m_stockTimer; }
    QTimer* topUpTimer() const { return m_topUpTimer; }
    QTimer* deleteButtonsTimer() const { return m_deleteButtonsTimer; }

Q_SIGNALS:
    void loadProgress(const QString& text, int percent);
    void statusCounted(const productlist::StatusTexts& texts);
    // The in-stock ids in lists() changed.
    void stockChanged();
    void topUpStarted();
    void topUpProgress(const QString& panelText);
    void topUpEnded();
    void listLoaded(int index);
    void valueListsLoaded();
    // Why the status or stock turns come less often than their intervals; empty when
    // they do not.
    void turnHint(const QString& hint);
    // The server went away (true) or answers again (false).
    void outageChanged(bool away);

private:
    shell::BackgroundJob& job(std::unique_ptr<shell::BackgroundJob>& slot);
    // True when the turn's results may be used; tells the user once when the server
    // goes away.
    bool noteOutcome(const shell::BackgroundJob::Outcome& outcome);
    // Starts the timer again for the next turn, after interval or longer when this turn
    // took turnMs of the server's time.
    void restartAfterTurn(QTimer* timer, int intervalMs = 0, qint64 turnMs = 0);
    // Lets events through until done() or the time is out; true when done() holds.
    bool waitUntil(const std::function<bool()>& done, int timeoutMs);
    void noteTurnHint(QString& jobHint, const QString& hint);
    void endLoading(const QString& notConnected, const std::optional<model::FailedStatement>& failed);

    shell::Connection& m_connection;
    shell::Interaction& m_io;
    model::ValueLists m_lists;
    shell::BackgroundSession::Limits m_limits;
    shell::OutageState m_outage;
    QTimer* m_statusTimer = nullptr;
    QTimer* m_stockTimer = nullptr;
    QTimer* m_topUpTimer = nullptr;
    QTimer* m_deleteButtonsTimer = nullptr;
    bool m_started = false;
    bool m_paused = false;
    bool m_stopped = false;
    bool m_topUpRunning = false;
    bool m_deleteButtonsLive = false;
    bool m_loading = false;
    std::array<bool, model::valueListCount> m_loaded;
    std::atomic_bool m_loaderStop = false;
    std::unique_ptr<QThread> m_loader;
    QString m_statusHint;
    QString m_stockHint;
    // Last, so they go first: their turns end before the lists and timers do.
    std::unique_ptr<shell::BackgroundJob> m_statusJob;
    std::unique_ptr<shell::BackgroundJob> m_statusSideJob;
    std::unique_ptr<shell::BackgroundJob> m_stockJob;
    std::unique_ptr<shell::BackgroundJob> m_topUpJob;
};

} // namespace productlist
