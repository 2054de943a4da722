#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QFile>
#include <QUuid>

#include <gtest/gtest.h>

#include "shell/single_instance.h"

using namespace Qt::StringLiterals;

namespace {

TEST(SingleInstanceTest, SecondStartHandsItsArgumentsToTheRunningCopy)
{
    const QString key = u"varnoka-test-"_s + QUuid::createUuid().toString(QUuid::Id128);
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
    const QString key = u"varnoka-test-"_s + QUuid::createUuid().toString(QUuid::Id128);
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
    const QString key = u"varnoka-test-"_s + QUuid::createUuid().toString(QUuid::Id128);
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

} // namespace
