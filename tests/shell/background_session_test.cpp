#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>
#include <optional>

#include <gtest/gtest.h>

#include "shell/background_session.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;

namespace {

class BackgroundSessionTest : public testing_support::DatabaseSuite<BackgroundSessionTest> {};

TEST_F(BackgroundSessionTest, KeepsOneSessionAndReplacesALostOne)
{
    shell::BackgroundSession job(db->settings(), {{3, 5, 5}, 0});
    shell::Connection* first = job.session();
    ASSERT_NE(first, nullptr) << job.errorText().toStdString();
    const qint64 thread = first->serverThreadId();
    EXPECT_EQ(job.session()->serverThreadId(), thread);

    db->exec(u"KILL "_s + QString::number(thread) + u";"_s);
    shell::Connection* again = job.session();
    ASSERT_NE(again, nullptr) << job.errorText().toStdString();
    EXPECT_NE(again->serverThreadId(), thread);
    EXPECT_FALSE(job.isAway());
}

// A server that accepts connections and never answers: the way a dead remote link
// looks from here.
TEST_F(BackgroundSessionTest, SilentServerCostsOneBoundedWaitThenTurnsAreSkipped)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    shell::ConnectionSettings settings = db->settings();
    settings.port = silent.serverPort();

    shell::BackgroundSession job(settings, {{1, 1, 1}, 60000});
    QElapsedTimer waited;
    waited.start();
    EXPECT_EQ(job.session(), nullptr);
    EXPECT_LT(waited.elapsed(), 5000);
    EXPECT_TRUE(job.isAway());
    EXPECT_FALSE(job.errorText().isEmpty());
    ASSERT_TRUE(silent.waitForNewConnection(5000)); // the attempt reached the server
    while (silent.hasPendingConnections() || silent.waitForNewConnection(200)) {
        if (QTcpSocket* attempt = silent.nextPendingConnection())
            attempt->close(); // the server object owns it
    }

    // Until the retry interval has passed, a turn does not even try.
    EXPECT_EQ(job.session(), nullptr);
    EXPECT_FALSE(silent.waitForNewConnection(500));
}

// Waits, letting events through, for a job's result to arrive.
shell::BackgroundJob::Outcome awaitOutcome(std::optional<shell::BackgroundJob::Outcome>& outcome)
{
    QElapsedTimer waited;
    waited.start();
    while (!outcome && waited.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
    EXPECT_TRUE(outcome.has_value());
    return outcome.value_or(shell::BackgroundJob::Outcome{});
}

TEST_F(BackgroundSessionTest, JobRunsItsStatementsOffTheCallersThreadOneTurnAtATime)
{
    shell::BackgroundJob job(db->settings(), {{3, 5, 5}, 0});
    QObject context;
    std::optional<shell::BackgroundJob::Outcome> outcome;
    QThread* workThread = nullptr;
    QThread* doneThread = nullptr;
    // The work holds its turn until the caller, back from start(), lets it go: a start()
    // that waited for the work would see it give up instead.
    std::atomic<bool> released = false;
    std::atomic<bool> gaveUp = false;
    ASSERT_TRUE(job.start(
        [&](shell::Connection& session) {
            workThread = QThread::currentThread();
            QElapsedTimer holding;
            holding.start();
            while (!released && !(gaveUp = holding.elapsed() > 20000))
                QThread::msleep(5);
            shell::Query(session).exec(u"SELECT 1;"_s);
        },
        &context,
        [&](const shell::BackgroundJob::Outcome& o) {
            doneThread = QThread::currentThread();
            outcome = o;
        }));
    EXPECT_TRUE(job.busy());
    EXPECT_FALSE(job.start([](shell::Connection&) {}, &context, [](const auto&) { FAIL() << "second turn ran"; }));
    released = true;

    const shell::BackgroundJob::Outcome first = awaitOutcome(outcome);
    EXPECT_FALSE(gaveUp) << "start() waited for the work";
    EXPECT_TRUE(first.ran);
    EXPECT_TRUE(first.error.isEmpty());
    EXPECT_NE(workThread, QThread::currentThread());
    EXPECT_EQ(doneThread, QThread::currentThread());
    EXPECT_FALSE(job.busy());

    // A server that cannot be reached: the work is skipped and the outcome says why.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    shell::ConnectionSettings settings = db->settings();
    settings.port = silent.serverPort();
    shell::BackgroundJob away(settings, {{1, 1, 1}, 60000});
    outcome.reset();
    bool worked = false;
    ASSERT_TRUE(away.start([&](shell::Connection&) { worked = true; }, &context,
                           [&](const shell::BackgroundJob::Outcome& o) { outcome = o; }));
    const shell::BackgroundJob::Outcome skipped = awaitOutcome(outcome);
    EXPECT_FALSE(worked);
    EXPECT_FALSE(skipped.ran);
    EXPECT_FALSE(skipped.error.isEmpty());
}

} // namespace
