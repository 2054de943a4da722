/*
 * Runs a background job's database work on a thread of its own and keeps one session for it
 * between turns. start() posts the work to a receiver object living on the job's thread. There the
 * work takes a session from BackgroundSession::session(), runs, and posts the outcome back to the
 * caller's context, where m_busy is cleared. session() reuses the kept connection while a ping
 * answers; otherwise it reconnects, but no sooner than retryAfterMs after the last attempt. A
 * non-empty error text marks the server as away.
 */
#include "shell/background_session.h"

using namespace Qt::StringLiterals;

namespace shell {

BackgroundSession::BackgroundSession(const ConnectionSettings& settings)
    : BackgroundSession(settings, Limits())
{
}

BackgroundSession::BackgroundSession(const ConnectionSettings& settings, const Limits& limits)
    : m_settings(settings), m_limits(limits)
{
}

Connection* BackgroundSession::session()
{
    if (m_connection && m_error.isEmpty()) {
        // One round trip tells whether the kept session (or a new one) still works.
        if (m_connection->ping())
            return m_connection.get();
        markLost(m_connection->errorText());
        return nullptr;
    }
    // The wait counts from the latest attempt or markLost(): with retryAfterMs at 10000, a call 4
    // s after a failure returns nullptr without trying to connect.
    if (m_lastAttempt.isValid() && m_lastAttempt.elapsed() < m_limits.retryAfterMs)
        return nullptr;
    m_lastAttempt.start();
    m_connection = std::make_unique<Connection>();
    m_connection->setLimits(m_limits.connection);
    if (!m_connection->open(m_settings)) {
        m_error = m_connection->errorText();
        // The fallback keeps m_error non-empty, so the next call takes the retry wait instead of
        // reusing the failed connection.
        if (m_error.isEmpty())
            m_error = u"The database server cannot be reached."_s;
        return nullptr;
    }
    m_error.clear();
    return m_connection.get();
}

void BackgroundSession::markLost(const QString& error)
{
    m_error = error.isEmpty() ? u"The connection to the database server was lost."_s : error;
    m_lastAttempt.start();
}

BackgroundJob::BackgroundJob(const ConnectionSettings& settings, const BackgroundSession::Limits& limits)
    : m_session(settings, limits), m_receiver(new QObject)
{
    m_thread.setObjectName(u"backgroundJob"_s);
    m_receiver->moveToThread(&m_thread);
    m_thread.start();
}

BackgroundJob::~BackgroundJob()
{
    m_stopping = true;
    // The session's database handle belongs to the job's thread: it is closed there.
    QMetaObject::invokeMethod(m_receiver, [this] { m_session.close(); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    delete m_receiver;
}

bool BackgroundJob::start(std::function<void(Connection&)> work, QObject* context,
                          std::function<void(const Outcome&)> done)
{
    // m_busy is set here and cleared only in the reply on context's thread, so a second start
    // before done runs is refused.
    if (m_busy)
        return false;
    m_busy = true;
    QMetaObject::invokeMethod(m_receiver, [this, work = std::move(work), context, done = std::move(done)] {
        Outcome outcome;
        if (Connection* session = m_session.session()) {
            work(*session);
            if (session->isConnected())
                outcome.ran = true;
            else
                m_session.markLost(session->errorText()); // lost half-way: the results say nothing
        }
        // Read after the work, so a loss noted by session() or markLost() reaches done even when
        // ran stays false.
        outcome.error = m_session.errorText();
        QMetaObject::invokeMethod(context, [this, done, outcome] {
            m_busy = false;
            done(outcome);
        }, Qt::QueuedConnection);
    }, Qt::QueuedConnection);
    return true;
}

QString serverAwayMessage(const QString& error)
{
    return u"The database server cannot be reached; the status bar and the stock list are not updated "
           u"until it answers again.\r\r"_s
        + error;
}

} // namespace shell
