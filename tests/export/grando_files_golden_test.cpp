// The Grando, Vatera and Heureka files of an export compared with files written by
// hand. The component summary, the descriptions and the short descriptions come from
// their own generators (tested with their own golden files): {SUMn}, {DESCn} and
// {SDESCn} stand for them, in the file's site language.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "categories/category_reader.h"
#include "export/export_driver.h"
#include "export/feed_generators.h"
#include "export/product_lines.h"
#include "model/live_catalogue_reader.h"
#include "support/file_bytes.h"
#include "support/qt_printers.h"
#include "support/scripted_interaction.h"
#include "support/sheet_cells.h"
#include "support/test_db.h"
#include "textgen/description_golden.h"
#include "textgen/naming.h"

using namespace Qt::StringLiterals;

namespace {

using testing_support::fileBytes;

// The suite loads the description fixture and three export SQL files once. Each test then runs a
// full or a listed export into its own temporary directory and inspects the files written there.
class GrandoFilesGolden : public testing_support::DatabaseSuite<GrandoFilesGolden> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        // Without a database, all loading is skipped.
        if (!db->ok())
            return;
        description_golden::loadFixture(*db);
        // The files load in this order, after the description fixture, and each load is asserted
        // to succeed.
        for (const char* file : {"fixture.sql", "feeds.sql", "grando_feeds.sql"})
            ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"tests/export/fixture/"_s + QLatin1String(file))));
    }

    static exporting::ExportOptions threeFeeds()
    {
        // Both sites are on, the shop's product, filter and related-product files are off, and
        // only this file's three feeds are requested.
        exporting::ExportOptions options;
        options.hu = true;
        options.sk = true;
        options.products = false;
        options.filters = false;
        options.relatedProducts = false;
        options.feeds = {exporting::FileKind::Grando, exporting::FileKind::Vatera, exporting::FileKind::Heureka};
        return options;
    }

    exporting::ExportOutcome exportAll(const exporting::ExportOptions& options = threeFeeds())
    {
        // Each call starts from an empty transcript and a scripted yes, so a test can export more
        // than once.
        io.clear();
        io.answerConfirm(true);
        exporting::ExportDriver driver(db->connection(), io, options, out.path());
        // The All command's questions are answered from io. The dereference below relies on the
        // yes producing a request.
        const std::optional<exporting::ExportRequest> request =
            exporting::askExportQuestions(io, exporting::ExportCommand::All);
        return driver.run(*request);
    }

    // The expected bytes: lines ending in CR LF, placeholders filled. In the Vatera file
    // a CR LF of a description (it would end the line) stands as a blank.
    std::string expected(const QString& site, const QString& name)
    {
        // crlfText gives the hand-written file with CR LF line endings. The placeholders are then
        // filled from the same generators the export uses.
        QString text =
            testing_support::crlfText(testing_support::sourcePath(u"tests/export/fixture/"_s + site + u'/' + name));
        // An empty text means a missing or empty hand-written file, which would otherwise show
        // only as a long byte mismatch.
        EXPECT_FALSE(text.isEmpty()) << name.toStdString();
        model::LiveCatalogueReader live(db->connection(), io);
        categories::LiveCategoryReader categories(db->connection(), io);
        exporting::LineSources sources{live, categories, {}, false};
        // These are the fixture products that appear in the files. A placeholder absent from the
        // text is simply not replaced.
        for (const char* id : {"1", "3", "5", "6", "7"}) {
            const QString n = QLatin1String(id);
            text.replace(u"{SUM"_s + n + u'}', textgen::Termeknev_generator(live, n, site));
            // The description is generated only when its placeholder occurs, since not every file
            // carries descriptions.
            if (text.contains(u"{DESC"_s + n + u'}')) {
                QString description = exporting::Generate_Arukereso_description(sources, n, site);
                // Only the .csv file gets this replacement; the XML files keep the description's
                // CR LF as generated.
                if (name.endsWith(u".csv"_s))
                    description.replace(u"\r\n"_s, u" "_s);
                text.replace(u"{DESC"_s + n + u'}', description);
            }
            text.replace(u"{SDESC"_s + n + u'}', exporting::Generate_product_s_desc(live, n, site));
        }
        return text.toStdString();
    }

    // Gives the path where the export writes a site's file: out/<site>/<name>.
    QString file(const QString& site, const QString& name) const
    {
        return QDir(out.path()).filePath(site + u'/' + name);
    }

    testing_support::ScriptedInteraction io;
    QTemporaryDir out;
};

// "xmllint --noout" says nothing about a well-formed file.
QString xmllint(const QString& path)
{
    // Needs xmllint on the PATH. If it cannot start or takes longer than 30 seconds, the returned
    // text says so. Otherwise it returns the tool's error output, plus "(failed)" on a nonzero
    // exit, so only an empty string counts as a well-formed file.
    QProcess lint;
    lint.start(u"xmllint"_s, {u"--noout"_s, path});
    if (!lint.waitForFinished(30000))
        return u"xmllint did not run: "_s + lint.errorString();
    return QString::fromUtf8(lint.readAllStandardError()) + (lint.exitCode() == 0 ? QString() : u"(failed)"_s);
}

TEST_F(GrandoFilesGolden, TheThreeFilesByteForByte)
{
    const exporting::ExportOutcome outcome = exportAll();
    // The file errors are joined into the failure text, so a failed write names its file.
    EXPECT_TRUE(outcome.filesOk) << outcome.fileErrors.join(u"; "_s).toStdString();
    EXPECT_EQ(outcome.report.feedFailures, QStringList());
    // The name's ";" and line break are mended in the fields they would shift, and told.
    model::LiveCatalogueReader live(db->connection(), io);
    // Product 7's summary must hold a CR LF; otherwise the mending report below would not be about
    // a line break.
    const QString summary = textgen::Termeknev_generator(live, u"7"_s, u"hu"_s);
    ASSERT_TRUE(summary.contains(u"\r\n"_s)) << summary.toStdString();
    // Two reports, both for vatera.csv: the name field, written with the summary's CR LF as a
    // blank, and the description field, whose CR LF also becomes a blank, as in expected().
    EXPECT_EQ(outcome.report.problems,
              (QStringList{u"Product 7 (HU, vatera.csv): field 2 (termek_megnevezese) held \";\" or a line break; "
                           u"written as \"A&B <x> Stan,dard - "_s
                               + QString(summary).replace(u"\r\n"_s, u" "_s) + u" LAPTOP, NOTEBOOK\""_s,
                           u"Product 7 (HU, vatera.csv): field 31 (leiras) held a line break (CR LF); "
                           u"written as a blank"_s}));

    // The Grando and Vatera files are written for hu only and the Heureka file for sk only,
    // matching the progress lines checked below.
    EXPECT_EQ(fileBytes(file(u"hu"_s, u"grando.xml"_s)), expected(u"hu"_s, u"grando.xml"_s));
    EXPECT_EQ(fileBytes(file(u"hu"_s, u"vatera.csv"_s)), expected(u"hu"_s, u"vatera.csv"_s));
    EXPECT_EQ(fileBytes(file(u"sk"_s, u"heureka.xml"_s)), expected(u"sk"_s, u"heureka.xml"_s));
    // Both XML files must also pass xmllint with no output at all.
    EXPECT_EQ(xmllint(file(u"hu"_s, u"grando.xml"_s)).toStdString(), "");
    EXPECT_EQ(xmllint(file(u"sk"_s, u"heureka.xml"_s)).toStdString(), "");

    const QStringList transcript = io.transcript();
    // Each feed and site gets one progress window, its title giving type and site in capitals.
    for (const QString& line : {u"progress: :: EXPORT :: Progress windows (Type: GRANDO :: Site: HU)"_s,
                                u"progress: :: EXPORT :: Progress windows (Type: VATERA :: Site: HU)"_s,
                                u"progress: :: EXPORT :: Progress windows (Type: HEUREKA :: Site: SK)"_s})
        EXPECT_TRUE(transcript.contains(line)) << line.toStdString();
}

// What the service refuses, whatever the catalogue holds: a PARAM of several pairs or
// without a value, an empty EAN, a delivery without its cash-on-delivery price, an
// address with a blank.
TEST_F(GrandoFilesGolden, HeurekaItemsKeepTheServicesRules)
{
    // Walks the written file with a stream reader and checks each element against the service's
    // format rather than against the hand-written bytes.
    ASSERT_TRUE(exportAll().filesOk);
    QFile heureka(file(u"sk"_s, u"heureka.xml"_s));
    ASSERT_TRUE(heureka.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&heureka);
    // The character class allows "!", "#", "$", "%", everything from "&" to ";" (digits, "/" and
    // ":" among them), "=", "?" to "[" (upper-case letters among them), "]", "_", lower-case
    // letters and "~". A blank, a double quote, "<" or ">" makes an address fail.
    const QRegularExpression url(u"^https?://[!#$%&-;=?-\\[\\]_a-z~]+$"_s);
    // Accepts a whole number, or one with one or two decimals after "." or ",": "529,90" passes
    // and "529,905" fails.
    const QRegularExpression price(u"^\\d+([.,]\\d{1,2})?$"_s);
    const QRegularExpression ean(u"^(\\d{8}|\\d{13})$"_s);
    int items = 0;
    int params = 0;
    // The first start element is SHOP. The continue makes the next call descend into its children,
    // so every other top-level element read here must be a SHOPITEM.
    while (xml.readNextStartElement()) {
        if (xml.name() == u"SHOP"_s)
            continue;
        ASSERT_EQ(xml.name(), u"SHOPITEM"_s);
        ++items;
        // Reads the item's children one by one. Each branch below consumes its element to the end,
        // so the next call lands on the following sibling.
        while (xml.readNextStartElement()) {
            const QString element = xml.name().toString();
            const QString where = u"item "_s + QString::number(items) + u": "_s + element;
            if (element == u"PARAM"_s || element == u"DELIVERY"_s) {
                QStringList children;
                QStringList texts;
                // PARAM and DELIVERY have element children, so their texts are collected per child
                // rather than read with readElementText.
                while (xml.readNextStartElement()) {
                    children.append(xml.name().toString());
                    texts.append(xml.readElementText());
                }
                if (element == u"PARAM"_s) {
                    ++params;
                    EXPECT_EQ(children, (QStringList{u"PARAM_NAME"_s, u"VAL"_s})) << where.toStdString();
                    // texts.value(1) is empty when VAL is missing, so a missing value fails here
                    // as well as in the child list check.
                    EXPECT_FALSE(texts.value(1).trimmed().isEmpty()) << where.toStdString();
                } else {
                    // The cash-on-delivery price must come third and must look like a price.
                    EXPECT_EQ(children, (QStringList{u"DELIVERY_ID"_s, u"DELIVERY_PRICE"_s, u"DELIVERY_PRICE_COD"_s}))
                        << where.toStdString();
                    EXPECT_TRUE(price.match(texts.value(2)).hasMatch()) << texts.value(2).toStdString();
                }
                continue;
            }
            // Consumes the element whatever its name; only the address, EAN and price elements are
            // then checked.
            const QString text = xml.readElementText();
            if (element == u"URL"_s || element == u"IMGURL"_s || element == u"IMGURL_ALTERNATIVE"_s) {
                EXPECT_TRUE(url.match(text).hasMatch()) << where.toStdString() << " " << text.toStdString();
            } else if (element == u"EAN"_s) {
                EXPECT_TRUE(ean.match(text).hasMatch()) << where.toStdString() << " \"" << text.toStdString() << '"';
            } else if (element == u"PRICE_VAT"_s) {
                EXPECT_TRUE(price.match(text).hasMatch()) << where.toStdString() << " " << text.toStdString();
            }
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(items, 5);
    EXPECT_EQ(params, 2 + 11 + 11); // the properties with a value of 7, 6 and 1
}

// Every feed gives the pictures as addresses the services can fetch; the shop's own
// files keep the pictures' names as they are. Product 3's names hold a blank
// ("HP-PROBOOK 450-G1-01-….jpg").
TEST_F(GrandoFilesGolden, FeedUrlsAreEncodedWhileTheShopFilesKeepThePictureNames)
{
    // Exports product 3 alone for the given sites and feeds. No confirm answer is scripted for
    // this listed run, and the converter path names a file that does not exist in out.
    const auto exportListed = [&](bool hu, bool sk, QSet<exporting::FileKind> feeds) {
        exporting::ExportOptions options = threeFeeds();
        options.hu = hu;
        options.sk = sk;
        // hu also decides the shop files, so the HU run writes them and the SK run does not.
        options.products = hu; // the SK shop files would ask for translations the fixture lacks
        options.feeds = std::move(feeds);
        options.converter = out.filePath(u"no-such-converter"_s);
        io.clear();
        exporting::ExportDriver driver(db->connection(), io, options, out.path());
        exporting::ExportRequest request;
        request.command = exporting::ExportCommand::Listed;
        request.listedIds = {u"3"_s};
        const exporting::ExportOutcome outcome = driver.run(request);
        EXPECT_TRUE(outcome.filesOk) << outcome.fileErrors.join(u"; "_s).toStdString();
        EXPECT_EQ(outcome.report.feedFailures, QStringList());
    };
    // The .xlsx file is read as its cells joined by LF and every other file as raw bytes, so one
    // contains check works on all of them.
    const auto text = [&](const QString& site, const QString& name) {
        if (!name.endsWith(u".xlsx"_s))
            return QString::fromStdString(fileBytes(file(site, name)));
        QStringList cells;
        for (const testing_support::SheetCell& cell : testing_support::readSheetCells(file(site, name)))
            cells.append(cell.text);
        return cells.join(u'\n');
    };
    // Product 3's picture names start with this text, followed by the picture number and a site
    // suffix, so "1-meridant.hu.jpg" completes the first picture's name. In the encoded form the
    // blank appears as %20.
    const QString name = u"HP-PROBOOK 450-G1-0"_s;
    const QString encoded = u"HP-PROBOOK%20450-G1-0"_s;

    exportListed(true, false,
                 {exporting::FileKind::Arukereso, exporting::FileKind::ShopMania, exporting::FileKind::Argep,
                  exporting::FileKind::Olcsobbat, exporting::FileKind::Grando, exporting::FileKind::Vatera});
    for (const QString& feed : {u"arukereso.csv"_s, u"shopmania.csv"_s, u"argep.xml"_s, u"olcsobbat.xlsx"_s,
                                u"grando.xml"_s, u"vatera.csv"_s}) {
        // Every HU feed must hold the first picture's encoded address and must never hold the name
        // with its raw blank.
        const QString written = text(u"hu"_s, feed);
        EXPECT_TRUE(written.contains(encoded + u"1-meridant.hu.jpg"_s)) << feed.toStdString();
        EXPECT_FALSE(written.contains(name)) << feed.toStdString();
    }
    // The vatera.csv file also carries picture 4.
    EXPECT_TRUE(text(u"hu"_s, u"vatera.csv"_s).contains(encoded + u"4-meridant.hu.jpg"_s));
    // The shop files are the products file and the numbered picture files; this one product yields
    // five of them.
    const QStringList shopFiles = QDir(out.filePath(u"hu"_s)).entryList({u"*products.csv"_s, u"*pictures0?.csv"_s});
    ASSERT_EQ(shopFiles.size(), 5) << shopFiles.join(u", "_s).toStdString();
    QString shop;
    for (const QString& file : shopFiles)
        shop += text(u"hu"_s, file);
    for (const char* k : {"1", "2", "3", "4"})
        EXPECT_TRUE(shop.contains(u'~' + name + QLatin1String(k) + u"-meridant.hu.jpg~"_s)) << k;
    EXPECT_FALSE(shop.contains(u"%20"_s));

    // The SK run writes only the XML feed. Its first picture goes in IMGURL and its second in
    // IMGURL_ALTERNATIVE, both encoded inside CDATA.
    exportListed(false, true, {exporting::FileKind::Heureka});
    const QString heureka = text(u"sk"_s, u"heureka.xml"_s);
    EXPECT_TRUE(heureka.contains(u"<IMGURL><![CDATA[http://www.solvaris.sk/images/stories/virtuemart/product/"_s
                                 + encoded + u"1-solvaris.sk.jpg]]></IMGURL>"_s));
    EXPECT_TRUE(heureka.contains(encoded + u"2-solvaris.sk.jpg]]></IMGURL_ALTERNATIVE>"_s));
    EXPECT_FALSE(heureka.contains(name));
}

// The shop files of a listed export leave the AKC products out; Heureka lists them.
TEST_F(GrandoFilesGolden, ListedExportGivesHeurekaItsAkcProducts)
{
    // products is left at its default, which must be on, since sk/products.csv is read below. io
    // is fresh for this test and no confirm is scripted.
    exporting::ExportOptions options;
    options.hu = false;
    options.sk = true;
    options.filters = false;
    options.relatedProducts = false;
    options.feeds = {exporting::FileKind::Heureka};
    exporting::ExportDriver driver(db->connection(), io, options, out.path());
    exporting::ExportRequest request;
    request.command = exporting::ExportCommand::Listed;
    request.listedIds = {u"5"_s, u"3"_s};
    const exporting::ExportOutcome outcome = driver.run(request);
    ASSERT_TRUE(outcome.filesOk);
    const QString heureka = QString::fromStdString(fileBytes(file(u"sk"_s, u"heureka.xml"_s)));
    // Both listed products become items; one item's URL is the bare shop address, and the products
    // file holds no "11300AKC".
    EXPECT_EQ(heureka.count(u"<SHOPITEM>"_s), 2);
    EXPECT_TRUE(heureka.contains(u"<URL><![CDATA[http://www.solvaris.sk]]></URL>"_s));
    EXPECT_FALSE(QString::fromStdString(fileBytes(file(u"sk"_s, u"products.csv"_s))).contains(u"11300AKC"_s));
}

} // namespace
