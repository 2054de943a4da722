// The Grando, Vatera and Heureka files of an export compared with files written by
// hand. The component summary, the descriptions and the short descriptions come from
// their own generators (tested with their own golden files): {SUMn}, {DESCn} and
// {SDESCn} stand for them, in the file's site language.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "categories/category_reader.h"
#include "export/export_driver.h"
#include "export/feed_generators.h"
#include "export/product_lines.h"
#include "model/live_catalogue_reader.h"
#include "support/file_bytes.h"
#include "support/qt_printers.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "textgen/description_golden.h"
#include "textgen/naming.h"

using namespace Qt::StringLiterals;

namespace {

using testing_support::fileBytes;

class GrandoFilesGolden : public testing_support::DatabaseSuite<GrandoFilesGolden> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        if (!db->ok())
            return;
        description_golden::loadFixture(*db);
        for (const char* file : {"fixture.sql", "feeds.sql", "grando_feeds.sql"})
            ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"tests/export/fixture/"_s + QLatin1String(file))));
    }

    exporting::ExportOutcome exportAll()
    {
        exporting::ExportOptions options;
        options.hu = true;
        options.sk = true;
        options.products = false;
        options.filters = false;
        options.relatedProducts = false;
        options.feeds = {exporting::FileKind::Grando, exporting::FileKind::Vatera, exporting::FileKind::Heureka};
        io.clear();
        io.answerConfirm(true);
        exporting::ExportDriver driver(db->connection(), io, options, out.path());
        const std::optional<exporting::ExportRequest> request =
            exporting::askExportQuestions(io, exporting::ExportCommand::All);
        return driver.run(*request);
    }

    // The expected bytes: lines ending in CR LF, placeholders filled. In the Vatera file
    // a CR LF of a description (it would end the line) stands as a blank.
    std::string expected(const QString& site, const QString& name)
    {
        QString text =
            testing_support::crlfText(testing_support::sourcePath(u"tests/export/fixture/"_s + site + u'/' + name));
        EXPECT_FALSE(text.isEmpty()) << name.toStdString();
        model::LiveCatalogueReader live(db->connection(), io);
        categories::LiveCategoryReader categories(db->connection(), io);
        exporting::LineSources sources{live, categories, {}, false};
        for (const char* id : {"1", "3", "5", "6", "7"}) {
            const QString n = QLatin1String(id);
            text.replace(u"{SUM"_s + n + u'}', textgen::Termeknev_generator(live, n, site));
            if (text.contains(u"{DESC"_s + n + u'}')) {
                QString description = exporting::Generate_Arukereso_description(sources, n, site);
                if (name.endsWith(u".csv"_s))
                    description.replace(u"\r\n"_s, u" "_s);
                text.replace(u"{DESC"_s + n + u'}', description);
            }
            text.replace(u"{SDESC"_s + n + u'}', exporting::Generate_product_s_desc(live, n, site));
        }
        return text.toStdString();
    }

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
    QProcess lint;
    lint.start(u"xmllint"_s, {u"--noout"_s, path});
    if (!lint.waitForFinished(30000))
        return u"xmllint did not run: "_s + lint.errorString();
    return QString::fromUtf8(lint.readAllStandardError()) + (lint.exitCode() == 0 ? QString() : u"(failed)"_s);
}

TEST_F(GrandoFilesGolden, TheThreeFilesByteForByte)
{
    const exporting::ExportOutcome outcome = exportAll();
    EXPECT_TRUE(outcome.filesOk) << outcome.fileErrors.join(u"; "_s).toStdString();
    EXPECT_EQ(outcome.report.feedFailures, QStringList());
    // The name's ";" and line break are mended in the fields they would shift, and told.
    model::LiveCatalogueReader live(db->connection(), io);
    const QString summary = textgen::Termeknev_generator(live, u"7"_s, u"hu"_s);
    ASSERT_TRUE(summary.contains(u"\r\n"_s)) << summary.toStdString();
    EXPECT_EQ(outcome.report.problems,
              (QStringList{u"Product 7 (HU, vatera.csv): field 2 (termek_megnevezese) held \";\" or a line break; "
                           u"written as \"A&B <x> Stan,dard - "_s
                               + QString(summary).replace(u"\r\n"_s, u" "_s) + u" LAPTOP, NOTEBOOK\""_s,
                           u"Product 7 (HU, vatera.csv): field 31 (leiras) held a line break (CR LF); "
                           u"written as a blank"_s}));

    EXPECT_EQ(fileBytes(file(u"hu"_s, u"grando.xml"_s)), expected(u"hu"_s, u"grando.xml"_s));
    EXPECT_EQ(fileBytes(file(u"hu"_s, u"vatera.csv"_s)), expected(u"hu"_s, u"vatera.csv"_s));
    EXPECT_EQ(fileBytes(file(u"sk"_s, u"heureka.xml"_s)), expected(u"sk"_s, u"heureka.xml"_s));
    EXPECT_EQ(xmllint(file(u"hu"_s, u"grando.xml"_s)).toStdString(), "");
    EXPECT_EQ(xmllint(file(u"sk"_s, u"heureka.xml"_s)).toStdString(), "");

    const QStringList transcript = io.transcript();
    for (const QString& line : {u"progress: :: EXPORT :: Progress windows (Type: GRANDO :: Site: HU)"_s,
                                u"progress: :: EXPORT :: Progress windows (Type: VATERA :: Site: HU)"_s,
                                u"progress: :: EXPORT :: Progress windows (Type: HEUREKA :: Site: SK)"_s})
        EXPECT_TRUE(transcript.contains(line)) << line.toStdString();
}

// The shop files of a listed export leave the AKC products out; Heureka lists them.
TEST_F(GrandoFilesGolden, ListedExportGivesHeurekaItsAkcProducts)
{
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
    EXPECT_EQ(heureka.count(u"<SHOPITEM>"_s), 2);
    EXPECT_TRUE(heureka.contains(u"<URL><![CDATA[http://www.solvaris.sk]]></URL>"_s));
    EXPECT_FALSE(QString::fromStdString(fileBytes(file(u"sk"_s, u"products.csv"_s))).contains(u"11300AKC"_s));
}

} // namespace
