/*
 * Checks downloadFile against a scripted local HTTP server. A 200 answer replaces the target file
 * with the body. Error statuses, a redirect, dropped or silent connections, addresses that are not
 * web addresses and bodies over the size limit all leave the earlier file untouched.
 * DownloadOutcome gives ok, the number of attempts made and one failure text per attempt.
 * DownloadOptions sets the attempt count, a per-transfer and a per-attempt time limit, and a byte
 * limit. With default options four attempts are made.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "import/supplier_download.h"
#include "support/qt_printers.h"
#include "support/scripted_http_server.h"

using namespace Qt::StringLiterals;

namespace {

using Answer = testing_support::ScriptedHttpServer::Answer;
using ScriptedServer = testing_support::ScriptedHttpServer;

QByteArray contents(const QString& path)
{
    QFile file(path);
    // Absent files read as a marker, so a deleted target never equals an expected body.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The target is pre-filled with known old content so every test can tell whether the download
// replaced it.
class DownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        target = dir.filePath(u"atc.zip"_s);
        QFile old(target);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("yesterday's list");
    }
    QTemporaryDir dir;
    QString target;
};

TEST_F(DownloadTest, Answer200_ReplacesTheFileWithTheBody)
{
    // The body is 300002 bytes starting with the ZIP signature; it must arrive byte for byte in a
    // single attempt.
    const QByteArray body = QByteArray("PK") + QByteArray(300000, 'x');
    ScriptedServer server(Answer::Ok, body);
    const import::DownloadOutcome outcome = import::downloadFile(server.url(), target);
    EXPECT_TRUE(outcome.ok) << outcome.failures.join(u"; "_s).toStdString();
    EXPECT_EQ(outcome.attempts, 1);
    EXPECT_EQ(contents(target), body);
    // The scripted server serves its answer at /list.zip, and exactly one request line is seen.
    EXPECT_EQ(server.requests(), QStringList{u"GET /list.zip HTTP/1.1"_s});
}

TEST_F(DownloadTest, FailedAnswers_FourAttemptsAndTheOldFileStays)
{
    const struct {
        Answer answer;
        const char* failure;
    } cases[] = {{Answer::NotFound, "404"}, {Answer::Moved, "301"}, {Answer::ServerError, "500"},
                 {Answer::Drop, ""}};
    for (const auto& c : cases) {
        ScriptedServer server(c.answer);
        const import::DownloadOutcome outcome = import::downloadFile(server.url(), target);
        SCOPED_TRACE(c.failure);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.attempts, 4);
        ASSERT_EQ(outcome.failures.size(), 4);
        // Each default run makes four attempts, and the first failure text names the status code
        // that ended it.
        EXPECT_TRUE(outcome.failures.first().contains(QString::fromLatin1(c.failure))) << outcome.failures.first().toStdString();
        // Only the list's own address is asked for: a redirect is never followed.
        EXPECT_EQ(server.requests().filter(u"/list.zip"_s).size(), server.requests().size());
        // A dropped connection may reach the server more often than the attempts counted, so for
        // it only a lower bound is checked.
        if (c.answer != Answer::Drop)
            EXPECT_EQ(server.requests().size(), 4);
        else
            EXPECT_GE(server.requests().size(), 4);
        EXPECT_EQ(contents(target), QByteArray("yesterday's list"));
    }
}

TEST_F(DownloadTest, SilentPeer_EachAttemptEndsAtItsTimeOut)
{
    ScriptedServer server(Answer::Silent);
    import::DownloadOptions options;
    // With a 300 ms transfer limit and four attempts, the run must take at least 4 × 250 ms and
    // well under ten seconds.
    options.transferTimeoutMs = 300;
    QElapsedTimer clock;
    clock.start();
    const import::DownloadOutcome outcome = import::downloadFile(server.url(), target, options);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.attempts, 4);
    EXPECT_EQ(server.requests().size(), 4);
    EXPECT_GE(clock.elapsed(), 4 * 250); // timers may fire a little early
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(contents(target), QByteArray("yesterday's list"));

    // A peer that keeps the connection but never finishes is cut off by the attempt's limit.
    ScriptedServer again(Answer::Silent);
    // The transfer limit is raised to a minute so that only the 200 ms per-attempt limit can end
    // each of the two attempts; finishing under ten seconds proves it did.
    options.transferTimeoutMs = 60000;
    options.attemptTimeoutMs = 200;
    options.attempts = 2;
    clock.restart();
    EXPECT_FALSE(import::downloadFile(again.url(), target, options).ok);
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST_F(DownloadTest, NoAddressOrNoWebAddress_FailsAtOnce)
{
    // Empty, blank, file and ftp addresses are refused before any attempt, so the attempt count
    // stays 0.
    for (const QString& url : {QString(), u"  "_s, u"file:///etc/passwd"_s, u"ftp://127.0.0.1/list.zip"_s}) {
        const import::DownloadOutcome outcome = import::downloadFile(url, target);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.attempts, 0) << url.toStdString();
    }
    EXPECT_EQ(contents(target), QByteArray("yesterday's list"));
}

TEST_F(DownloadTest, AnswerLargerThanTheLimit_IsNotKept)
{
    ScriptedServer server(Answer::Ok, QByteArray(200000, 'x'));
    import::DownloadOptions options;
    // A 200000-byte answer against a 100000-byte limit fails after its single attempt and is not
    // kept.
    options.maxBytes = 100000;
    options.attempts = 1;
    const import::DownloadOutcome outcome = import::downloadFile(server.url(), target, options);
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(contents(target), QByteArray("yesterday's list"));
}

} // namespace
