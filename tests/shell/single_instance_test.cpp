#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QLocalSocket>
#include <QUuid>

#include <gtest/gtest.h>

#include "shell/single_instance.h"

using namespace Qt::StringLiterals;

namespace {

QString uniqueKey()
{
    return u"varnoka-test-"_s + QUuid::createUuid().toString(QUuid::Id128);
}

// Runs the event loop, as the running copy's window does, until done or the time is up.
void runEventsUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

TEST(SingleInstanceTest, SecondStartHandsItsArgumentsToTheRunningCopy)
{
    const QString key = uniqueKey();
    shell::SingleInstance first(key);
    ASSERT_TRUE(first.listen());
    QStringList received;
    QObject::connect(&first, &shell::SingleInstance::activationRequested,
                     [&](const QStringList& args) { received = args; });

    // The second copy runs its hand-over while the first one's loop keeps going.
    bool handedOver = false;
    std::thread second([&] {
        shell::SingleInstance other(key);
        handedOver = other.handOverToRunningCopy({u"varnoka"_s, u"-override_db=x"_s});
    });
    QElapsedTimer clock;
    clock.start();
    while (received.isEmpty() && clock.elapsed() < 5000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    second.join();

    EXPECT_TRUE(handedOver);
    EXPECT_EQ(received, (QStringList{u"varnoka"_s, u"-override_db=x"_s}));
}

TEST(SingleInstanceTest, ACopyStartedAtTheSameMomentDoesNotTakeTheLiveSocket)
{
    const QString key = uniqueKey();
    shell::SingleInstance first(key);
    ASSERT_TRUE(first.listen());
    bool secondListened = true;
    std::thread second([&] {
        shell::SingleInstance other(key);
        secondListened = other.listen();
    });
    QElapsedTimer clock;
    clock.start();
    while (secondListened && clock.elapsed() < 3000) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
    second.join();
    EXPECT_FALSE(secondListened);
}

TEST(SingleInstanceTest, FirstStartTakesOverTheSocketACrashedCopyLeftBehind)
{
    const QString key = uniqueKey();
    // A bound socket file that nobody listens on, as a killed copy leaves it.
    const QByteArray path = QFile::encodeName(QDir::tempPath() + u'/' + key);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::strncpy(addr.sun_path, path.constData(), sizeof(addr.sun_path) - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);

    shell::SingleInstance first(key);
    EXPECT_FALSE(first.handOverToRunningCopy({}, 200));
    EXPECT_TRUE(first.listen());
}

// More than one read of the socket: the running copy waits for the whole list.
TEST(SingleInstanceTest, ALongArgumentListArrivesWhole)
{
    const QString key = uniqueKey();
    shell::SingleInstance first(key);
    ASSERT_TRUE(first.listen());
    QStringList received;
    QObject::connect(&first, &shell::SingleInstance::activationRequested,
                     [&](const QStringList& args) { received = args; });

    QStringList arguments{u"varnoka"_s};
    for (int i = 0; i < 3000; ++i)
        arguments.append(QString(100, QChar(u'a' + i % 26)));
    std::atomic<bool> handedOver = false;
    std::thread second([&] {
        shell::SingleInstance other(key);
        handedOver = other.handOverToRunningCopy(arguments, 10000);
    });
    runEventsUntil([&] { return !received.isEmpty(); }, 10000);
    second.join();

    EXPECT_TRUE(handedOver);
    EXPECT_EQ(received.size(), arguments.size());
    EXPECT_TRUE(received == arguments);
}

// A sender that pauses inside its message, wherever that is.
TEST(SingleInstanceTest, AMessageWrittenInTwoPiecesIsReadWhole)
{
    const QString key = uniqueKey();
    shell::SingleInstance first(key);
    ASSERT_TRUE(first.listen());
    QList<QStringList> received;
    QObject::connect(&first, &shell::SingleInstance::activationRequested,
                     [&](const QStringList& args) { received.append(args); });

    const QStringList arguments{u"varnoka"_s, u"-override_db=x"_s, u"-disable=filterupdate"_s};
    const QByteArray message = shell::SingleInstance::message(arguments);
    for (const qsizetype split : {qsizetype(1), qsizetype(4), qsizetype(5), message.size() / 2, message.size() - 1}) {
        SCOPED_TRACE(split);
        const qsizetype before = received.size();
        std::atomic<bool> done = false;
        std::thread sender([&] {
            QLocalSocket socket;
            socket.connectToServer(key);
            if (socket.waitForConnected(2000)) {
                socket.write(message.left(split));
                socket.waitForBytesWritten(2000);
                QThread::msleep(150);
                socket.write(message.mid(split));
                socket.waitForBytesWritten(2000);
                socket.waitForDisconnected(2000);
            }
            done = true;
        });
        runEventsUntil([&] { return done && received.size() > before; }, 5000);
        sender.join();
        ASSERT_EQ(received.size(), before + 1);
        EXPECT_EQ(received.last(), arguments);
    }
}

// The running copy waits for the rest of a message only so long, then hangs up.
TEST(SingleInstanceTest, ASenderThatStallsIsDroppedWithoutActivation)
{
    const QString key = uniqueKey();
    shell::SingleInstance first(key);
    first.setMessageTimeout(200);
    ASSERT_TRUE(first.listen());
    bool activated = false;
    QObject::connect(&first, &shell::SingleInstance::activationRequested, [&] { activated = true; });

    const QByteArray message = shell::SingleInstance::message({u"varnoka"_s});
    std::atomic<bool> done = false;
    std::atomic<bool> droppedInTime = false;
    std::thread sender([&] {
        QLocalSocket socket;
        socket.connectToServer(key);
        if (socket.waitForConnected(2000)) {
            socket.write(message.left(message.size() - 2));
            socket.waitForBytesWritten(2000);
            droppedInTime = socket.waitForDisconnected(3000);
        }
        done = true;
    });
    runEventsUntil([&] { return bool(done); }, 5000);
    sender.join();

    EXPECT_TRUE(droppedInTime);
    EXPECT_FALSE(activated);
}

} // namespace
