#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QThread>

#include "shell/connection.h"

namespace shell {

// The one connection of a background job (a timer's work), kept between turns. Every
// wait is bounded, and a server that cannot be reached makes the turn skip quietly;
// after a failed attempt the job waits a while before it tries to connect again.
class BackgroundSession {
public:
    struct Limits {
        ConnectionLimits connection{3, 5, 5};
        int retryAfterMs = 10000;
    };

    explicit BackgroundSession(const ConnectionSettings& settings);
    BackgroundSession(const ConnectionSettings& settings, const Limits& limits);

    // The session for this turn, or nullptr when the turn is to be skipped.
    Connection* session();
    // After a turn whose statements found the session lost: the next turn
    // reconnects (or waits, when that fails).
    void markLost(const QString& error);
    // Closes the kept session (on the thread that used it).
    void close() { m_connection.reset(); }

    // Why the last attempt failed; empty while the server answers.
    QString errorText() const { return m_error; }
    bool isAway() const { return !m_error.isEmpty(); }

private:
    ConnectionSettings m_settings;
    Limits m_limits;
    std::unique_ptr<Connection> m_connection;
    QElapsedTimer m_lastAttempt;
    QString m_error;
};

// A background job whose statements run on a thread of its own, with the job's kept
// session, so the interface thread never waits for the server: a turn hands over the
// work and gets the outcome back through its event loop. One turn at a time.
class BackgroundJob {
public:
    struct Outcome {
        bool ran = false; // the work ran on an answering session
        QString error;    // why the server is away; empty while it answers
    };

    BackgroundJob(const ConnectionSettings& settings, const BackgroundSession::Limits& limits);
    // Waits for a turn in progress, then closes the session on its own thread.
    ~BackgroundJob();
    BackgroundJob(const BackgroundJob&) = delete;
    BackgroundJob& operator=(const BackgroundJob&) = delete;

    // Runs work(session) on the job's thread, then done(outcome) on context's thread
    // (dropped when context is gone by then; context must outlive the job or be its
    // owner). False, doing nothing, while a turn is
    // still running.
    bool start(std::function<void(Connection&)> work, QObject* context,
               std::function<void(const Outcome&)> done);
    bool busy() const { return m_busy; }
    // Set when the job is being destroyed: long work checks it between steps and stops.
    bool stopRequested() const { return m_stopping; }

private:
    std::atomic_bool m_stopping = false;
    BackgroundSession m_session; // used on m_thread only
    QThread m_thread;
    QObject* m_receiver = nullptr; // lives on m_thread
    bool m_busy = false;           // read and written on the starting thread
};

// Whether the server is away, across the background jobs of a window: the first
// failure of an outage is the one to tell the user about, the first success after
// it the one that ends it.
class OutageState {
public:
    // True when this failure starts an outage.
    bool noteFailure() { return !std::exchange(m_away, true); }
    // True when this success ends one.
    bool noteSuccess() { return std::exchange(m_away, false); }
    bool isAway() const { return m_away; }

private:
    bool m_away = false;
};

// The message that starts an outage.
QString serverAwayMessage(const QString& error);

} // namespace shell
