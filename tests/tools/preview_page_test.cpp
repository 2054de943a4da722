/*
 * These tests cover the preview tools. previewNetPrice turns a gross price into a net one with the
 * site's tax. previewPage builds a product page, which is compared with a hand-written HTML file
 * once the description from the description tests is filled in. writePreviewFile writes a page and
 * returns an error text, empty on success. previewDirectory gives a directory that lasts for the
 * whole run, and a test that restarts this same test program as a child process checks that the
 * directory is gone once the child exits.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "model/live_catalogue_reader.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "textgen/description.h"
#include "textgen/description_golden.h"
#include "tools/preview_page.h"

using namespace Qt::StringLiterals;
using testing_support::ScriptedInteraction;

namespace {

TEST(PreviewNetPrice, GrossOverTheSitesTaxToTwoDecimals)
{
    struct Case {
        const char* gross;
        const char* site;
        const char* net;
    };
    // The cases divide by 1.2 for SK and CZ and by 1.27 for HU. For example, 599.9 / 1.2 =
    // 499.916… rounds to 499.92, and 127 / 1.27 = 100 prints without decimals. Empty or
    // non-numeric input gives an empty result.
    const Case cases[] = {
        {"599.9", "sk", "499.92"}, {"127", "hu", "100"}, {"1000", "cz", "833.33"},
        {"0.03", "sk", "0.02"}, // 0.025: the half goes to the even neighbour
        {"", "hu", ""},         {"NA", "hu", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(tools::previewNetPrice(QString::fromUtf8(c.gross), QString::fromUtf8(c.site)),
                  QString::fromUtf8(c.net))
            << c.gross << " " << c.site;
}

class PreviewPageTest : public testing_support::DatabaseSuite<PreviewPageTest> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        description_golden::loadFixture(*db);
        // An SK gross price for product 2, the product and site previewed below.
        db->exec(u"INSERT INTO fix_arak (fix_id, fix_product_id, fix_product_type_id, fix_ar_hu, fix_ar_sk, fix_ar_cz) "
                 u"VALUES (1, 2, 0, '0', '599.9', '0');"_s);
    }

    ScriptedInteraction io;
};

TEST_F(PreviewPageTest, MatchesTheHandWrittenPage)
{
    model::LiveCatalogueReader reader(db->connection(), io);
    const QString page = tools::previewPage(reader, u"2"_s, u"sk"_s);

    // The expected page is a file in the source tree, found by its path relative to the source
    // directory.
    QFile file(testing_support::sourcePath(u"tests/tools/preview/sk_product2.html"_s));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file's lines end in LF; the page's in CR. The description is the one of the
    // description tests, its pictures taken from the shop.
    QString expected = QString::fromUtf8(file.readAll()).trimmed().replace(u'\n', u'\r');
    QString description = description_golden::expected(u"sk_full.html"_s, u"sk:"_s,
                                                       description_golden::Form::Storefront);
    // That file has the blogs on; the page leaves them out (the product has none on SK).
    const QString blogs = u"<table align=\"center\" width=\"100%\" cellpadding=\"0\" cellspacing=\"0\"><tr><th "
                          u"align=\"left\" id=\"table_th_custom_x\"><p id=\"item_detail_text\">sk:Blogok</p></th></tr>"
                          u"<tr><td></td></tr></table>"_s;
    ASSERT_TRUE(description.endsWith(blogs));
    description.chop(blogs.size());
    ASSERT_TRUE(description.contains(u"src=\"images/"_s));
    // The page turns the description's relative image paths into absolute addresses on the SK
    // shop.
    expected.replace(u"{description}"_s,
                     QString(description).replace(u"src=\"images/"_s, u"src=\"http://www.solvaris.sk/images/"_s));
    EXPECT_EQ(page.toStdString(), expected.toStdString());
    // Building the page shows no message.
    EXPECT_EQ(io.transcript(), QStringList());
}

TEST_F(PreviewPageTest, IsWrittenAsUtf8WithAByteOrderMark)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"browserview.html"_s);
    // An empty return means the file was written.
    ASSERT_EQ(tools::writePreviewFile(path, u"<p>599.9 €</p>"_s), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The three byte-order-mark bytes come first, followed by the text in UTF-8, including the
    // three bytes of the euro sign.
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBF<p>599.9 \xE2\x82\xAC</p>"));
    // A directory that does not exist is not created: the write fails and returns an error text.
    EXPECT_NE(tools::writePreviewFile(dir.filePath(u"no/such/dir/x.html"_s), u"x"_s), QString());
}

// Run in a child process: writes a page where the program keeps its previews.
TEST(PreviewDirectory, ChildWritesAPage)
{
    // Runs only inside the child process started by the test below.
    if (qEnvironmentVariableIsEmpty("VARNOKA_PREVIEW_CHILD"))
        GTEST_SKIP() << "run by PreviewDirectory.OutlivesTheWindowNotTheProgram";
    const QString directory = tools::previewDirectory();
    ASSERT_FALSE(directory.isEmpty());
    ASSERT_EQ(tools::writePreviewFile(QDir(directory).filePath(tools::previewFileName), u"x"_s), QString());
    // Prints the directory so the parent can read it from the child's standard output.
    std::printf("%s\n", qPrintable(directory));
}

TEST(PreviewDirectory, OutlivesTheWindowNotTheProgram)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"VARNOKA_PREVIEW_CHILD"_s, u"1"_s);
    child.setProcessEnvironment(env);
    // Starts this same test program, filtered to the child test, with the marker variable set.
    child.start(QCoreApplication::applicationFilePath(), {u"--gtest_filter=PreviewDirectory.ChildWritesAPage"_s});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardOutput().toStdString();
    QString directory;
    // Gtest's own output is mixed in, so only the line naming the preview directory is kept.
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        if (line.contains("varnoka-preview"))
            directory = QString::fromUtf8(line.trimmed());
    }
    ASSERT_FALSE(directory.isEmpty());
    // The directory existed while the child ran and is gone once the child exited.
    EXPECT_FALSE(QDir(directory).exists()) << directory.toStdString();

    // Within one run the directory stays, and is one place.
    EXPECT_EQ(tools::previewDirectory(), tools::previewDirectory());
    EXPECT_TRUE(QDir(tools::previewDirectory()).exists());
}

} // namespace
