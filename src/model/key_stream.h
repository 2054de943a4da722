#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <QString>

#include "shell/connection.h"

namespace model {

// The keys of one listing, read on a thread and a session of their own as the server
// sends them. The reader takes what has come so far whenever it likes; stop() ends the
// reading early (a new listing replaces this one).
class KeyStream {
public:
    // Told on the reading thread when keys have come (at most once until the next
    // take()), and when the reading ends.
    using Arrived = std::function<void()>;

    KeyStream(const shell::ConnectionSettings& settings, const shell::ConnectionLimits& limits, QString sql,
              Arrived arrived);
    // Stops the reading and waits for the thread.
    ~KeyStream();
    KeyStream(const KeyStream&) = delete;
    KeyStream& operator=(const KeyStream&) = delete;

    struct Taken {
        std::vector<qint64> keys; // in order, after those taken before
        bool done = false;        // nothing more will come
        QString error;            // why the reading failed, when it did
    };
    // The keys that have come since the last take.
    Taken take();
    // Waits until at least `count` keys are waiting to be taken (or, with 0 or less, for
    // nothing in particular), the reading has ended, or `ms` have passed (-1: no limit).
    void wait(qsizetype count, int ms = -1);
    // Asks the reading to end; keys already come can still be taken. With a session of
    // the same user, the statement is also ended on the server, so that what it would
    // still send is neither computed nor waited for.
    void stop(shell::Connection* killer = nullptr);
    bool finished() const { return m_finished; }

private:
    void read(const shell::ConnectionSettings& settings, const shell::ConnectionLimits& limits);
    // Reads until the end or a stop, handing batches over; the error, if any.
    QString readKeys(const shell::ConnectionSettings& settings, const shell::ConnectionLimits& limits,
                     std::vector<qint64>& batch);
    void deliver(std::vector<qint64>& batch, bool done, const QString& error);

    const QString m_sql;
    const Arrived m_arrived;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<qint64> m_keys; // come and not yet taken
    bool m_done = false;
    QString m_error;
    bool m_told = false; // arrived() was called and nothing was taken since
    std::atomic_bool m_stop = false;
    std::atomic_bool m_finished = false;
    std::atomic<qint64> m_serverThread = 0; // the reading session's id on the server
    std::thread m_thread;
};

} // namespace model
