#pragma once

#include <memory>

#include <QElapsedTimer>
#include <QString>

#include "shell/connection.h"

namespace shell {

// The one connection of a background job (a timer's work), kept between turns. It
// runs on the interface thread, so every wait is bounded, and a server that cannot
// be reached makes the turn skip quietly; after a failed attempt the job waits a
// while before it tries to connect again.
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
