/*
 * Tests the pictures command, which asks the shop sites whether each product picture exists, along
 * with preview and the file-writing path of workbook. A local test server runs on its own thread
 * and is reached through the http_proxy environment variable. It answers each request by a rule
 * the test supplies and counts the requests that arrive. Missing pictures print "Not Found" lines
 * and exit 4. Checks that could not be made print "Could not check" and exit 2. An output file
 * that cannot be written exits 2 before any request.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "support/command_suite.h"
#include "support/test_db.h"
#include "textgen/description_golden.h"
#include "tools/head_test_server.h"

using namespace Qt::StringLiterals;
using testing_support::CliRun;

namespace {

// The server runs on a thread of its own: the command runs while the test waits for it.
class ServerThread {
public:
    // The thread is started and the context object is moved onto it, so the blocking queued call
    // runs the lambda there. The server is created on the server thread while the constructor
    // waits, which is why capturing rule by reference holds.
    explicit ServerThread(HeadTestServer::Rule rule)
    {
        m_thread.start();
        m_context.moveToThread(&m_thread);
        QMetaObject::invokeMethod(&m_context, [&] { m_server = new HeadTestServer(std::move(rule)); },
                                  Qt::BlockingQueuedConnection);
    }
    // The server is deleted on its own thread, again waiting for it, and only then is the thread
    // stopped and joined.
    ~ServerThread()
    {
        QMetaObject::invokeMethod(&m_context, [&] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    // Valid only between construction and destruction of this object.
    HeadTestServer& server() { return *m_server; }

private:
    QThread m_thread;
    QObject m_context;
    HeadTestServer* m_server = nullptr;
};

// The command reaches the shops through the proxy the environment names.
class ProxyEnvironment {
public:
    // Sets the variable for the whole test process, so the command started by run inherits it; the
    // destructor unsets it for the following tests.
    explicit ProxyEnvironment(quint16 port) { qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(port)); }
    ~ProxyEnvironment() { qunsetenv("http_proxy"); }
};

class PicturesCommandTest : public testing_support::CommandSuite<PicturesCommandTest> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        if (!db->ok())
            return;
        // sorszam becomes 1113 followed by the id and tipus "T-0" followed by the id. Product 1 is
        // thus 11131, and product 2's picture names carry T-02.
        description_golden::loadFixture(*db);
        db->exec(u"UPDATE laptop_adatbazis SET sorszam=CONCAT('1113', id), tipus=CONCAT('T-0', id);"_s);
        // A fixed SK price for product 2 only, read by the preview test.
        db->exec(u"INSERT INTO fix_arak (fix_id, fix_product_id, fix_product_type_id, fix_ar_hu, fix_ar_sk, fix_ar_cz) "
                 u"VALUES (1, 2, 0, '0', '599.9', '0');"_s);
    }
};

TEST_F(PicturesCommandTest, ListsMissingPicturesSavesTheReportAndExits4)
{
    // Only the third SK picture of product 2 is missing; every other request gets 200.
    ServerThread thread([](const QByteArray& target) -> HeadTestServer::Answer {
        return {target.contains("HP-T-02-03-solvaris.sk.jpg") ? 404 : 200};
    });
    ProxyEnvironment proxy(thread.server().port());
    const QString report = dir.filePath(u"report.txt"_s);
    // Products 2 and 1 on sk and hu make 16 requests, and only the one 404 is reported. The report
    // file holds the same line with a CRLF line end.
    const CliRun r = run({u"pictures"_s, u"2"_s, u"1"_s, u"--sites"_s, u"sk,hu"_s, u"--report"_s, report});
    EXPECT_EQ(r.exitCode, 4) << r.err.toStdString();
    EXPECT_EQ(r.out, u"Not Found: 11132/HP - Picture 03 (SK)\n"_s);
    EXPECT_EQ(thread.server().requests(), 16);
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Not Found: 11132/HP - Picture 03 (SK)\r\n"));
}

// A product has one SKU on every site: a picture missing from all three is three lines,
// each naming its site, in the order the sites were given.
TEST_F(PicturesCommandTest, EachLineNamesTheSiteItIsAbout)
{
    ServerThread thread([](const QByteArray& target) -> HeadTestServer::Answer {
        // The first picture is missing on all three sites and every other picture is present.
        for (const char* first : {"-01-meridant.hu", "-01-solvaris.sk", "-01-tarvenik.cz"}) {
            if (target.contains(first))
                return {404};
        }
        return {200};
    });
    ProxyEnvironment proxy(thread.server().port());
    const CliRun r = run({u"pictures"_s, u"1"_s, u"--sites"_s, u"cz,hu,sk"_s});
    EXPECT_EQ(r.exitCode, 4) << r.err.toStdString();
    EXPECT_EQ(r.out, u"Not Found: 11131/Lenovo - Picture 01 (CZ)\nNot Found: 11131/Lenovo - Picture 01 (HU)\n"
                     u"Not Found: 11131/Lenovo - Picture 01 (SK)\n"_s);
}

// A file that cannot be written ends the command with exit 2, as a failed database
// does; the picture check finds out before it asks for a single picture.
TEST_F(PicturesCommandTest, AFileThatCannotBeWrittenExits2)
{
    ServerThread thread([](const QByteArray&) { return HeadTestServer::Answer{404}; });
    ProxyEnvironment proxy(thread.server().port());
    // A folder that does not exist, so any file under it cannot be opened for writing.
    const QString nowhere = dir.filePath(u"no-such-folder"_s) + u'/';
    const QStringList commands[] = {
        {u"pictures"_s, u"1"_s, u"2"_s, u"--report"_s, nowhere + u"report.txt"_s},
        {u"preview"_s, u"2"_s, u"--site"_s, u"sk"_s, u"--out"_s, nowhere + u"page.html"_s},
        {u"workbook"_s, u"--out"_s, nowhere + u"listing.xlsx"_s},
    };
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.first().toStdString());
        const CliRun r = run(command);
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(nowhere)) << r.err.toStdString();
        EXPECT_EQ(r.out, QString());
    }
    // No request reached the server, so the file is checked before any picture is asked for, and
    // the folder was never created.
    EXPECT_EQ(thread.server().requests(), 0);
    EXPECT_FALSE(QDir(nowhere).exists());
}

TEST_F(PicturesCommandTest, ListedProductsAllThereExit0)
{
    ServerThread thread([](const QByteArray&) { return HeadTestServer::Answer{200}; });
    ProxyEnvironment proxy(thread.server().port());
    // With --listed and --limit all, every listed product is checked: 24 requests. Progress goes
    // to stderr, and nothing is printed on stdout when all pictures are present.
    const CliRun r = run({u"pictures"_s, u"--listed"_s, u"--limit"_s, u"all"_s});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QString());
    EXPECT_EQ(thread.server().requests(), 24);
    EXPECT_TRUE(r.err.contains(u"Checking produt with id: 1"_s)) << r.err.toStdString();
}

TEST_F(PicturesCommandTest, ChecksThatCouldNotBeMadeExit2AndClaimNothingMissing)
{
    // A port is taken and released at once, so the proxy address refuses connections.
    quint16 closed = 0;
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        closed = probe.serverPort();
    }
    ProxyEnvironment proxy(closed);
    const CliRun r = run({u"pictures"_s, u"1"_s, u"--sites"_s, u"cz"_s});
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(u"Not Found"_s));
    // Each of product 1's four CZ picture checks is reported as not checkable, and none is claimed
    // missing.
    EXPECT_EQ(r.out.count(u"Could not check: 11131/Lenovo - Picture 0"_s), 4) << r.out.toStdString();
}

TEST_F(PicturesCommandTest, UsageErrors)
{
    struct Case {
        QStringList args;
        int exitCode;
        QString says;
    };
    // Each case gives only a part of the message that must appear. All are usage or lookup errors
    // exiting 1.
    const Case cases[] = {
        {{u"pictures"_s}, 1, u"pictures needs product ids or --listed\n"_s},
        {{u"pictures"_s, u"1"_s, u"--listed"_s}, 1, u"product ids or --listed, not both"_s},
        {{u"pictures"_s, u"1"_s, u"--sites"_s, u"de"_s}, 1, u"--sites takes hu, sk and cz"_s},
        {{u"pictures"_s, u"x1"_s}, 1, u"x1"_s},
        {{u"pictures"_s, u"99"_s}, 1, u"no product with id 99"_s},
        {{u"preview"_s, u"1"_s, u"--site"_s, u"sk"_s}, 1, u"--out"_s},
        {{u"preview"_s, u"99"_s, u"--site"_s, u"sk"_s, u"--out"_s, u"x.html"_s}, 1, u"no product with id 99"_s},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
}

TEST_F(PicturesCommandTest, PreviewWritesThePage)
{
    const QString out = dir.filePath(u"page.html"_s);
    const CliRun r = run({u"preview"_s, u"2"_s, u"--site"_s, u"sk"_s, u"--out"_s, out});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QFile file(out);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray page = file.readAll();
    // The page starts with a UTF-8 byte order mark and uses lone carriage returns as line ends.
    // The NETTO line must show 499.92 with a euro sign.
    EXPECT_TRUE(page.startsWith("\xEF\xBB\xBF<HTML>\r  <HEAD>\r"));
    EXPECT_TRUE(page.contains("(NETTO): </span>499.92 \xE2\x82\xAC</p>"));
    EXPECT_TRUE(page.endsWith("\r  </BODY>\r</HTML>"));
}

} // namespace
