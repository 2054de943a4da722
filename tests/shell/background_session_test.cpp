#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>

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

} // namespace
