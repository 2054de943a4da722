/*
 * These tests cover the picture checks. checkUrls sends HEAD requests and turns each answer into a
 * PictureState, a status and a problem text, while keeping a limit on requests in flight per host.
 * HeadTestServer instances play the shops, answering according to the requested target and
 * counting requests, methods and the most requests open at once. pictureUrls and productPictures
 * build each site's four picture file names from a product's record. The listed check runs as
 * checkListedPictures, whose outcome reportListedPictures shows.
 * CheckImageAvailability_ListedItems combines the two and also offers to save the list of missing
 * pictures.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "model/caching_catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "tools/head_test_server.h"
#include "tools/picture_check.h"

using namespace Qt::StringLiterals;
using testing_support::ScriptedInteraction;
using tools::PictureState;

namespace {

// A port on 127.0.0.1 that nothing listens on.
quint16 closedPort()
{
    QTcpServer server;
    // Listening without a port lets the system pick a free one. After close() nothing listens on
    // it.
    server.listen(QHostAddress::LocalHost);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

tools::HeadCheckSettings quick(int perHost = 8)
{
    tools::HeadCheckSettings settings;
    settings.perHost = perHost;
    // A short timeout, so a request that gets no answer ends as CouldNotCheck quickly.
    settings.timeoutMs = 400;
    // Without a proxy, the requests go straight to the local test servers.
    settings.proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    return settings;
}

TEST(HeadChecks, OnlyA200IsAvailableAndARequestWithoutAnswerIsNoVerdict)
{
    HeadTestServer server([](const QByteArray& target) -> HeadTestServer::Answer {
        if (target.endsWith("missing.jpg"))
            return {404};
        if (target.endsWith("moved.jpg"))
            return {301};
        if (target.endsWith("error.jpg"))
            return {500};
        if (target.endsWith("silent.jpg"))
            return {200, 0, true};
        return {200};
    });
    struct Case {
        QString url;
        PictureState state;
        int status;
    };
    const Case cases[] = {
        {server.url() + u"/ok.jpg"_s, PictureState::Available, 200},
        {server.url() + u"/missing.jpg"_s, PictureState::NotFound, 404},
        // The redirect is an answer: the picture is not where it is looked for.
        {server.url() + u"/moved.jpg"_s, PictureState::NotFound, 301},
        {server.url() + u"/error.jpg"_s, PictureState::NotFound, 500},
        {server.url() + u"/silent.jpg"_s, PictureState::CouldNotCheck, 0},
        {u"http://127.0.0.1:%1/refused.jpg"_s.arg(closedPort()), PictureState::CouldNotCheck, 0},
    };
    QStringList urls;
    for (const Case& c : cases)
        urls.append(c.url);
    const QList<tools::HeadResult> results = tools::checkUrls(urls, quick());
    ASSERT_EQ(results.size(), urls.size());
    for (qsizetype i = 0; i < results.size(); ++i) {
        EXPECT_EQ(int(results.at(i).state), int(cases[i].state)) << cases[i].url.toStdString();
        EXPECT_EQ(results.at(i).status, cases[i].status) << cases[i].url.toStdString();
        // A problem text is present exactly for the cases without a verdict.
        EXPECT_EQ(results.at(i).problem.isEmpty(), cases[i].state != PictureState::CouldNotCheck) << cases[i].url.toStdString();
    }
    // HEAD requests only, and the redirect (to a picture that exists) was not followed.
    EXPECT_EQ(server.requests(), 5);
    EXPECT_EQ(server.methods(), QList<QByteArray>(5, "HEAD"));
}

TEST(HeadChecks, KeepTheBoundOfRequestsInFlightPerHost)
{
    for (const int bound : {3, 8}) {
        HeadTestServer server([](const QByteArray&) { return HeadTestServer::Answer{200, 30}; });
        HeadTestServer other([](const QByteArray&) { return HeadTestServer::Answer{404, 30}; });
        QStringList urls;
        // The two hosts' URLs alternate, so both hosts always have work waiting and each can reach
        // its limit.
        for (int i = 0; i < 40; ++i) {
            urls.append(server.url() + u"/p%1.jpg"_s.arg(i));
            urls.append(other.url() + u"/p%1.jpg"_s.arg(i));
        }
        const QList<tools::HeadResult> results = tools::checkUrls(urls, quick(bound));
        // Each host gets the bound, not fewer (one pool holds six) and not more.
        EXPECT_EQ(server.mostAtOnce(), bound);
        EXPECT_EQ(other.mostAtOnce(), bound);
        // Every URL is asked once, 40 per host.
        EXPECT_EQ(server.requests() + other.requests(), 80);
        EXPECT_EQ(std::count_if(results.begin(), results.end(),
                                [](const tools::HeadResult& r) { return r.state == PictureState::Pending; }),
                  0);
        // Results keep the order of the input, so index 0 is the first host's 200 answer and index
        // 1 the other host's 404.
        EXPECT_EQ(int(results.at(0).state), int(PictureState::Available));
        EXPECT_EQ(int(results.at(1).state), int(PictureState::NotFound));
    }
}

class PictureCheckTest : public testing_support::DatabaseSuite<PictureCheckTest> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        // The type names contain spaces and hyphens, which the picture names must keep.
        db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, tipus) VALUES "
                 u"(1, '11130', 'HP', 'ProBook 450-G1'), (2, '11131', 'Acer', 'Aspire-02-x'), "
                 u"(3, '11132', 'Dell', 'XPS');"_s);
    }

    // Every site through a proxy on 127.0.0.1: the addresses stay the shops' own.
    tools::ListedPictureRequest request(const QStringList& ids, quint16 proxyPort)
    {
        tools::ListedPictureRequest r;
        r.ids = ids;
        r.settings = quick();
        // The proxy receives the whole target address, which is why its handler matches with
        // contains() rather than by path.
        r.settings.proxy = QNetworkProxy(QNetworkProxy::HttpProxy, u"127.0.0.1"_s, proxyPort);
        return r;
    }

    ScriptedInteraction io;
};

TEST_F(PictureCheckTest, EachPictureNameIsBuiltFromItsOwnNumber)
{
    model::LiveCatalogueReader reader(db->connection(), io);
    const QString base = u"http://www.solvaris.sk/images/stories/virtuemart/product/"_s;
    // The model's own "-02-" is not renamed along with the picture number.
    EXPECT_EQ(tools::pictureUrls(reader, u"2"_s, u"sk"_s),
              (QStringList{base + u"ACER-ASPIRE-02-X-01-solvaris.sk.jpg"_s, base + u"ACER-ASPIRE-02-X-02-solvaris.sk.jpg"_s,
                           base + u"ACER-ASPIRE-02-X-03-solvaris.sk.jpg"_s,
                           base + u"ACER-ASPIRE-02-X-04-solvaris.sk.jpg"_s}));
    const QList<tools::SiteAvailability> sites = tools::productPictures(reader, u"1"_s);
    ASSERT_EQ(sites.size(), 3);
    EXPECT_EQ(sites.at(2).site, u"cz"_s);
    // The fourth CZ name keeps the space of 'ProBook 450-G1'.
    EXPECT_EQ(sites.at(2).fileNames.at(3), u"HP-PROBOOK 450-G1-04-tarvenik.cz.jpg"_s);
    EXPECT_EQ(tools::ExtractUrlFileName(u"http://a/b/c.jpg"_s), u"c.jpg"_s);
}

TEST_F(PictureCheckTest, ListedCheckReportsMissingAndUncheckedPicturesApartAndSavesTheList)
{
    // Two pictures get a 404 and one gets no answer in time. Every other picture is available.
    HeadTestServer proxy([](const QByteArray& target) -> HeadTestServer::Answer {
        if (target.contains("ACER-ASPIRE-02-X-02-solvaris.sk.jpg") || target.contains("DELL-XPS-04-meridant.hu"))
            return {404};
        if (target.contains("DELL-XPS-03-tarvenik.cz"))
            return {200, 0, true};
        return {200};
    });
    model::CachingCatalogueReader reader(db->connection(), io);
    // The caching reader serves products only after they have been loaded.
    ASSERT_TRUE(reader.loadProducts());
    QTemporaryDir dir;
    const QString saved = dir.filePath(u"missing.txt"_s);
    // Says yes to saving and supplies the file, so the run goes on to write the list.
    io.answerConfirm(true);
    io.answerFile(saved);
    tools::CheckImageAvailability_ListedItems(io, reader, request({u"3"_s, u"1"_s, u"2"_s}, proxy.port()), dir.path());

    // A product has one SKU on every site: each line names the site it is about.
    const QStringList lines{u"Not Found: 11132/Dell - Picture 04 (HU)"_s, u"Not Found: 11131/Acer - Picture 02 (SK)"_s,
                            u"Could not check: 11132/Dell - Picture 03 (CZ) (no answer in time)"_s};
    EXPECT_EQ(io.transcript(),
              (QStringList{u"progress: Progress Window"_s, u"log: Checking produt with id: 3"_s,
                           u"log: Checking produt with id: 1"_s, u"log: Checking produt with id: 2"_s,
                           u"message: Process finished, but 1 check(s) could not be made: the list is not "
                           u"complete.\r\rClick OK to see result!"_s,
                           u"message: Errors Found: 3\rResults: \r\r"_s + lines.join(u'\r'),
                           u"confirm: Do you want to save the list?"_s, u"save file: *.txt"_s}));
    // 3 products times 3 sites times 4 pictures gives 36 requests. The one left unanswered is
    // still counted.
    EXPECT_EQ(proxy.requests(), 36);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The saved list uses CRLF line ends, one after each line, while the messages join the same
    // lines with CR.
    EXPECT_EQ(file.readAll(), (lines.join(u"\r\n"_s) + u"\r\n"_s).toUtf8());
}

TEST_F(PictureCheckTest, ListedCheckEndings)
{
    HeadTestServer proxy([](const QByteArray&) { return HeadTestServer::Answer{200}; });
    model::CachingCatalogueReader reader(db->connection(), io);
    ASSERT_TRUE(reader.loadProducts());

    tools::CheckImageAvailability_ListedItems(io, reader, request({}, proxy.port()), {});
    // An empty list stops at once, before any progress window or request.
    EXPECT_EQ(io.transcript(), QStringList{u"message: No items listed"_s});
    io.clear();

    tools::CheckImageAvailability_ListedItems(io, reader, request({u"1"_s}, proxy.port()), {});
    // Skips the progress line and the single log line.
    EXPECT_EQ(io.transcript().mid(2), (QStringList{u"message: Process finished Successfully...\r\rClick OK to see result!"_s,
                                                   u"message: No errors found! Every picture is available on site!"_s}));
    io.clear();

    // Nothing answered at all: no success, and no picture claimed missing.
    const tools::ListedPictureOutcome outcome = tools::checkListedPictures(io, reader, request({u"1"_s}, closedPort()));
    EXPECT_TRUE(outcome.notFound.isEmpty());
    EXPECT_EQ(outcome.couldNotCheck.size(), 12);
    EXPECT_EQ(outcome.checked, 0);
    io.clear();
    io.answerConfirm(false);
    tools::reportListedPictures(io, outcome, {});
    // With every check failed, the report must not claim success.
    EXPECT_FALSE(io.transcript().value(0).contains(u"Successfully"_s)) << io.transcript().value(0).toStdString();
}

} // namespace
