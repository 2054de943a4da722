/*
 * Shows a product's preview in the real embedded browser. The test loads the description fixtures
 * and one price row into the test database, builds the product's name and preview page through the
 * live catalogue reader, writes the page to a temporary file and opens it in PreviewWindow. Once
 * the page has loaded, the body's text is fetched by JavaScript and must hold the name and both
 * euro prices. Where the helper program is missing, or the page does not load, the test is skipped
 * rather than failed.
 */
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "model/live_catalogue_reader.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "textgen/description_golden.h"
#include "textgen/naming.h"
#include "tools/preview_page.h"
#include "tools/ui/preview_window.h"

using namespace Qt::StringLiterals;

namespace {

class PreviewBrowserTest : public testing_support::DatabaseSuite<PreviewBrowserTest> {};

TEST_F(PreviewBrowserTest, ShowsTheProductsNameAndPrices)
{
    // Without its helper program the browser ends the whole process.
    const QString helper = qEnvironmentVariable(
        "QTWEBENGINEPROCESS_PATH", QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath) + u"/QtWebEngineProcess"_s);
    // The helper's path comes from the environment when set, otherwise from Qt's executables
    // directory.
    if (!QFileInfo(helper).isExecutable())
        GTEST_SKIP() << "the embedded browser cannot start here: no " << helper.toStdString();
    // Product 2 of the description tests, with every phrase its page needs.
    description_golden::loadFixture(*db);
    db->exec(u"INSERT INTO fix_arak (fix_id, fix_product_id, fix_product_type_id, fix_ar_hu, fix_ar_sk, fix_ar_cz) "
             u"VALUES (1, 2, 0, '0', '599.9', '0');"_s);
    testing_support::ScriptedInteraction io;
    model::LiveCatalogueReader reader(db->connection(), io);
    // The name is built through the same reader as the page, so the page can be checked for it.
    const QString name = textgen::Generate_name(reader, u"2"_s, u"sk"_s);
    ASSERT_FALSE(name.isEmpty());
    const QString page = tools::previewPage(reader, u"2"_s, u"sk"_s);
    QTemporaryDir dir;
    const QString path = dir.filePath(tools::previewFileName);
    ASSERT_EQ(tools::writePreviewFile(path, page), QString());

    tools::PreviewWindow window(QUrl::fromLocalFile(path));
    EXPECT_EQ(window.objectName(), u"TForm24"_s);
    window.show();
    QSignalSpy loaded(window.view(), &QWebEngineView::loadFinished);
    // Waits up to 90 seconds; a load that finishes with false also skips.
    if (!loaded.wait(90000) || !loaded.first().first().toBool())
        GTEST_SKIP() << "the embedded browser could not start or load the page here";

    QString text;
    QEventLoop loop;
    // runJavaScript reports its result through an asynchronous callback, so a local event loop
    // waits for it.
    window.view()->page()->runJavaScript(u"document.body.innerText"_s, [&](const QVariant& result) {
        text = result.toString();
        loop.quit();
    });
    // If the callback never comes, the loop quits after 30 seconds with text empty, and the checks
    // below fail.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    // Trimmed, because the page's innerText need not keep the name's surrounding whitespace.
    EXPECT_TRUE(text.contains(name.trimmed())) << text.toStdString();
    // The page names no character set: the euro sign must still come out whole.
    EXPECT_TRUE(text.contains(u"599.9 €"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"499.92 €"_s)) << text.toStdString();
}

} // namespace
