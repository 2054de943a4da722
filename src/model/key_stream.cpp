/*
 * Reads one listing's integer keys on a thread and database session of its own and hands them to
 * the owner in batches under a mutex. The reader thread appends to m_keys in deliver; the owner
 * drains it with take or blocks in wait. The Arrived callback signals that keys are waiting, and
 * take re-arms it. stop sets a flag the read loop checks, and given a second connection it also
 * ends the statement on the server.
 */
#include "model/key_stream.h"

#include <chrono>

#include <QElapsedTimer>

#include "shell/streaming_query.h"

using namespace Qt::StringLiterals;

namespace model {

namespace {

// Keys are handed over in batches: at most this many, or what came in this long.
constexpr std::size_t batchKeys = 8192;
// A batch is handed over at 8192 keys or once 15 ms have passed since the last hand-over,
// whichever comes first.
constexpr qint64 batchMs = 15;

} // namespace

KeyStream::KeyStream(const shell::ConnectionSettings& settings, const shell::ConnectionLimits& limits, QString sql,
                     Arrived arrived)
    : m_sql(std::move(sql)), m_arrived(std::move(arrived))
{
    // settings and limits are captured by value, because the references passed in end with the
    // constructor.
    m_thread = std::thread([this, settings, limits] { read(settings, limits); });
}

KeyStream::~KeyStream()
{
    // Stopping first lets the read loop end early; without it the destructor would wait for the
    // whole listing.
    stop();
    if (m_thread.joinable())
        m_thread.join();
}

void KeyStream::stop(shell::Connection* killer)
{
    // exchange makes only the first stop act; once m_finished is set the session is closed and
    // there is nothing to end.
    if (m_stop.exchange(true) || !killer || m_finished)
        return;
    // The id stays 0 until the session opens; a stop before then is caught by the m_stop check
    // after opening.
    if (const qint64 thread = m_serverThread; thread > 0) {
        shell::Query kill(*killer);
        kill.exec(u"KILL QUERY "_s + QString::number(thread) + u';'); // gone already: nothing to end
    }
}

void KeyStream::read(const shell::ConnectionSettings& settings, const shell::ConnectionLimits& limits)
{
    std::vector<qint64> batch;
    const QString error = readKeys(settings, limits, batch);
    deliver(batch, true, error);
    // Set only after the final deliver, so finished() implies every key and the error are waiting
    // to be taken.
    m_finished = true;
}

QString KeyStream::readKeys(const shell::ConnectionSettings& settings, const shell::ConnectionLimits& limits,
                            std::vector<qint64>& batch)
{
    // A session belongs to the thread that opens it; this one ends with the reading.
    // What the server still sends of a stopped listing is read away as the query and
    // the session close, off the window's thread.
    shell::Connection session;
    session.setLimits(limits);
    if (!session.open(settings))
        return session.errorText();
    m_serverThread = session.serverThreadId();
    if (m_stop)
        return {};
    shell::StreamingQuery query(session);
    if (!query.exec(m_sql))
        return query.errorText();
    QElapsedTimer since;
    since.start();
    while (!m_stop && query.next()) {
        const std::optional<qint64> key = query.integer(0);
        // A null or non-integer value ends the reading; the keys already batched are still
        // delivered by read().
        if (!key)
            return u"The listing holds a key that is not a whole number: "_s + query.text(0);
        batch.push_back(*key);
        // Time is checked only when a row arrives: keys trickling in slowly are handed over about
        // every 15 ms, while a fast stream is handed over 8192 at a time.
        if (batch.size() >= batchKeys || since.elapsed() >= batchMs) {
            deliver(batch, false, {});
            since.restart();
        }
    }
    return query.errorText();
}

void KeyStream::deliver(std::vector<qint64>& batch, bool done, const QString& error)
{
    bool tell = false;
    {
        std::lock_guard lock(m_mutex);
        // Swapping avoids a copy when everything was taken; batch then holds the empty vector, and
        // clear keeps it empty.
        if (m_keys.empty())
            m_keys.swap(batch);
        else
            m_keys.insert(m_keys.end(), batch.begin(), batch.end());
        batch.clear();
        if (done) {
            m_done = true;
            m_error = error;
        }
        // Calls back only once until take() clears m_told, and never after a stop.
        tell = !m_told && !m_stop;
        m_told = true;
    }
    // The notification and the callback come after the lock is released, so the callback may call
    // take() without deadlocking.
    m_changed.notify_all();
    if (tell && m_arrived)
        m_arrived();
}

KeyStream::Taken KeyStream::take()
{
    std::lock_guard lock(m_mutex);
    Taken taken;
    taken.keys.swap(m_keys);
    taken.done = m_done;
    taken.error = m_error;
    m_told = false;
    return taken;
}

void KeyStream::wait(qsizetype count, int ms)
{
    std::unique_lock lock(m_mutex);
    // With count 0 or less, only the end of the reading or the timeout wakes the caller.
    const auto ready = [&] { return m_done || (count > 0 && qsizetype(m_keys.size()) >= count); };
    if (ms < 0)
        m_changed.wait(lock, ready);
    else
        m_changed.wait_for(lock, std::chrono::milliseconds(ms), ready);
}

} // namespace model
