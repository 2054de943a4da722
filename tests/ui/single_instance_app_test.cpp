/*
 * Starts the built desktop program twice as real processes sharing a freshly generated instance
 * key, so runs cannot collide, and uses the offscreen platform so no display is needed. The first
 * copy is taken as ready once a file named after the key appears in the temp directory. The second
 * copy must then exit normally with code 0 and print the hand-over line while the first keeps
 * running.
 */
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include "build_config.h"

using namespace Qt::StringLiterals;

namespace {

// Two real starts of the desktop program: the second hands over and ends with 0.
TEST(SingleInstanceAppTest, SecondStartEndsWithZeroWhileTheFirstKeepsRunning)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString key = u"varnoka-test-"_s + QUuid::createUuid().toString(QUuid::Id128);
    env.insert(u"VARNOKA_INSTANCE_KEY"_s, key);
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(QStringLiteral(VARNOKA_APP_PATH), {});
    ASSERT_TRUE(first.waitForStarted());
    // Wait until the first copy has taken its socket.
    QElapsedTimer waited;
    waited.start();
    // Polls every 50 ms for at most 20 s.
    while (!QFile::exists(QDir::tempPath() + u'/' + key) && waited.elapsed() < 20000)
        QThread::msleep(50);
    ASSERT_TRUE(QFile::exists(QDir::tempPath() + u'/' + key));

    QProcess second;
    second.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    second.start(QStringLiteral(VARNOKA_APP_PATH), {u"-override_db=x"_s});
    ASSERT_TRUE(second.waitForFinished(15000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardError().contains("varnoka is already running: its window was brought to the front\n"));
    EXPECT_EQ(first.state(), QProcess::Running);

    // Asks the first copy to quit and kills it if it has not ended within 5 s.
    first.terminate();
    if (!first.waitForFinished(5000))
        first.kill();
}

} // namespace
