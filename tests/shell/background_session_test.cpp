#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QThread>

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

    // Until the retry interval has passed, a turn does not wait at all.
    waited.restart();
    EXPECT_EQ(job.session(), nullptr);
    EXPECT_LT(waited.elapsed(), 200);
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
    QElapsedTimer waited;
    waited.start();
    ASSERT_TRUE(job.start(
        [&](shell::Connection& session) {
            workThread = QThread::currentThread();
            shell::Query(session).exec(u"SELECT SLEEP(1);"_s);
        },
        &context,
        [&](const shell::BackgroundJob::Outcome& o) {
            doneThread = QThread::currentThread();
            outcome = o;
        }));
    EXPECT_LT(waited.elapsed(), 500); // the caller does not wait for the statement
    EXPECT_TRUE(job.busy());
    EXPECT_FALSE(job.start([](shell::Connection&) {}, &context, [](const auto&) { FAIL() << "second turn ran"; }));

    const shell::BackgroundJob::Outcome first = awaitOutcome(outcome);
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
