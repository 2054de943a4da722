/*
 * Exercises the single-instance guard over a local socket: a first copy listens on a key, a later
 * copy hands its argument list over, and the listener emits activationRequested for a whole
 * message. The running copy only makes progress while its event loop runs, so each test calls
 * processEvents on the test thread while a second copy or a raw client works on a std::thread. The
 * cases cover a large list, two copies racing to listen, a leftover socket file, a message split
 * at several offsets, and a sender that stops before the end.
 */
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

// A fresh UUID in every key keeps tests, and parallel runs, from reaching each other's socket.
QString uniqueKey()
{
    return u"varnoka-test-"_s + QUuid::createUuid().toString(QUuid::Id128);
}

// Runs the event loop, as the running copy's window does, until done or the time is up.
void runEventsUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    // Polls every 5 ms and stops on whichever comes first, so callers must still check the outcome
    // afterwards.
    while (!done() && clock.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

// The first copy, listening, with every argument list handed to it.
struct RunningCopy {
    RunningCopy()
    {
        // The result is kept rather than asserted here, so each test asserts it where a failure
        // can be reported.
        listening = instance.listen();
        QObject::connect(&instance, &shell::SingleInstance::activationRequested,
                         [this](const QStringList& args) { received.append(args); });
    }

    // Members are initialised in declaration order, so key exists before instance is built from
    // it. Placing key below instance would construct the guard from an empty string.
    const QString key = uniqueKey();
    shell::SingleInstance instance{key};
    bool listening = false;
    QList<QStringList> received;
};

TEST(SingleInstanceTest, SecondStartHandsItsArgumentsToTheRunningCopy)
{
    QStringList longList{u"varnoka"_s};
    // 3000 entries of 100 characters each, about 300,000 characters, plus the program name: 3001
    // arguments in all.
    for (int i = 0; i < 3000; ++i)
        longList.append(QString(100, QChar(u'a' + i % 26)));
    // The long list takes more than one read of the socket.
    for (const QStringList& arguments : {QStringList{u"varnoka"_s, u"-override_db=x"_s}, longList}) {
        SCOPED_TRACE(arguments.size());
        RunningCopy first;
        ASSERT_TRUE(first.listening);
        // The second copy runs its hand-over while the first one's loop keeps going.
        std::atomic<bool> handedOver = false;
        // The hand-over blocks for up to 10000 ms, so it runs on its own thread; on the test
        // thread it would wait on a listener whose loop cannot run.
        std::thread second([&] {
            shell::SingleInstance other(first.key);
            handedOver = other.handOverToRunningCopy(arguments, 10000);
        });
        runEventsUntil([&] { return !first.received.isEmpty(); }, 10000);
        // join comes after the loop, so the thread has finished and handedOver holds its final
        // value.
        second.join();

        EXPECT_TRUE(handedOver);
        ASSERT_EQ(first.received.size(), 1);
        // The sizes are compared before the full lists, so a truncated list shows up as a count
        // difference.
        EXPECT_EQ(first.received.first().size(), arguments.size());
        EXPECT_TRUE(first.received.first() == arguments);
    }
}

TEST(SingleInstanceTest, ACopyStartedAtTheSameMomentDoesNotTakeTheLiveSocket)
{
    const QString key = uniqueKey();
    shell::SingleInstance first(key);
    ASSERT_TRUE(first.listen());
    // Starts true so that the loop waits until the second copy's listen has actually returned
    // false.
    std::atomic<bool> secondListened = true;
    std::thread second([&] {
        shell::SingleInstance other(key);
        secondListened = other.listen();
    });
    runEventsUntil([&] { return !secondListened; }, 3000);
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
    // bind creates the socket file; closing it without listen leaves the file with no server
    // behind it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);

    shell::SingleInstance first(key);
    // Handing over to the dead socket fails within 200 ms, and listening then succeeds despite the
    // leftover file.
    EXPECT_FALSE(first.handOverToRunningCopy({}, 200));
    EXPECT_TRUE(first.listen());
}

// A sender that pauses inside its message, wherever that is.
TEST(SingleInstanceTest, AMessageWrittenInTwoPiecesIsReadWhole)
{
    RunningCopy first;
    ASSERT_TRUE(first.listening);
    QList<QStringList>& received = first.received;

    const QStringList arguments{u"varnoka"_s, u"-override_db=x"_s, u"-disable=filterupdate"_s};
    const QByteArray message = shell::SingleInstance::message(arguments);
    // The pause falls after the first byte, at 4 and 5, halfway, and one byte before the end.
    for (const qsizetype split : {qsizetype(1), qsizetype(4), qsizetype(5), message.size() / 2, message.size() - 1}) {
        SCOPED_TRACE(split);
        const qsizetype before = received.size();
        // The count of reads that ended without a whole message; a rise shows the first piece was
        // handled on its own.
        const int partsBefore = first.instance.incompleteReads();
        std::atomic<bool> done = false;
        std::thread sender([&] {
            QLocalSocket socket;
            socket.connectToServer(first.key);
            if (socket.waitForConnected(2000)) {
                socket.write(message.left(split));
                socket.waitForBytesWritten(2000);
                // The rest goes only once the first piece was read on its own.
                QElapsedTimer waited;
                waited.start();
                // Waits up to 4000 ms for that count to rise. On timeout it writes the rest
                // anyway, and the EXPECT_GT below fails.
                while (first.instance.incompleteReads() == partsBefore && waited.elapsed() < 4000)
                    QThread::msleep(2);
                socket.write(message.mid(split));
                socket.waitForBytesWritten(2000);
                socket.waitForDisconnected(2000);
            }
            done = true;
        });
        // Both conditions are needed: the sender must be done and the activation must have
        // arrived.
        runEventsUntil([&] { return done && received.size() > before; }, 5000);
        sender.join();
        EXPECT_GT(first.instance.incompleteReads(), partsBefore) << "the message arrived in one read";
        ASSERT_EQ(received.size(), before + 1);
        EXPECT_EQ(received.last(), arguments);
    }
}

// The running copy waits for the rest of a message only so long, then hangs up.
TEST(SingleInstanceTest, ASenderThatStallsIsDroppedWithoutActivation)
{
    RunningCopy first;
    ASSERT_TRUE(first.listening);
    // 200 ms is well under the sender's 3000 ms wait for disconnection, so a disconnect within
    // that wait marks the drop.
    first.instance.setMessageTimeout(200);

    const QByteArray message = shell::SingleInstance::message({u"varnoka"_s});
    std::atomic<bool> done = false;
    std::atomic<bool> droppedInTime = false;
    std::thread sender([&] {
        QLocalSocket socket;
        socket.connectToServer(first.key);
        if (socket.waitForConnected(2000)) {
            // Two bytes are held back, so the message never completes.
            socket.write(message.left(message.size() - 2));
            socket.waitForBytesWritten(2000);
            droppedInTime = socket.waitForDisconnected(3000);
        }
        done = true;
    });
    runEventsUntil([&] { return bool(done); }, 5000);
    sender.join();

    EXPECT_TRUE(droppedInTime);
    // A partial message must never activate the running copy.
    EXPECT_TRUE(first.received.isEmpty());
}

} // namespace
