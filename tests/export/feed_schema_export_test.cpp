// An export whose XML feed breaks the feed's schema keeps the feed's previous file and
// tells the item, the element and the rule.
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "export/export_driver.h"
#include "export/export_texts.h"
#include "support/file_bytes.h"
#include "support/qt_printers.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "textgen/description_golden.h"

using namespace Qt::StringLiterals;

namespace {

using testing_support::fileBytes;

// The suite loads the description fixture and then three export SQL files once, in the order
// listed, and its tests share those rows.
class FeedSchemaExport : public testing_support::DatabaseSuite<FeedSchemaExport> {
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

    // The Heureka feed of products 7 and 3.
    exporting::ExportOutcome exportHeureka()
    {
        // Writes only the one SK feed for the listed products 7 and 3, into the same output folder
        // on each call, so a second call finds the first call's file.
        exporting::ExportOptions options;
        options.hu = false;
        options.sk = true;
        options.products = false;
        options.filters = false;
        options.relatedProducts = false;
        options.feeds = {exporting::FileKind::Heureka};
        io.clear();
        exporting::ExportDriver driver(db->connection(), io, options, out.path());
        exporting::ExportRequest request;
        request.command = exporting::ExportCommand::Listed;
        request.listedIds = {u"7"_s, u"3"_s};
        return driver.run(request);
    }

    QString file(const QString& name) const { return QDir(out.path()).filePath(u"sk/"_s + name); }

    testing_support::ScriptedInteraction io;
    QTemporaryDir out;
};

TEST_F(FeedSchemaExport, AFeedItsSchemaRefusesKeepsItsPreviousFile)
{
    exporting::ExportOutcome outcome = exportHeureka();
    ASSERT_TRUE(outcome.filesOk) << outcome.fileErrors.join(u"; "_s).toStdString();
    ASSERT_EQ(outcome.report.feedFailures, QStringList());
    const std::string previous = fileBytes(file(u"heureka.xml"_s));
    // Makes sure the first run left a file to compare with after the failing run.
    ASSERT_NE(previous, "<missing>");

    // A fixed price of three decimals: PRICE_VAT "1234,567" reads back as a number, but
    // is no price the portal takes.
    db->exec(u"UPDATE fix_arak SET fix_ar_sk = '1234.567' WHERE fix_product_id = 7;"_s);
    // The feed writes the price with a decimal comma, so 1234.567 becomes 1234,567, which the
    // schema's pattern refuses; the guard puts back 1234.5 when the test ends.
    const auto restore =
        qScopeGuard([&] { db->exec(u"UPDATE fix_arak SET fix_ar_sk = '1234.5' WHERE fix_product_id = 7;"_s); });
    outcome = exportHeureka();
    ASSERT_EQ(outcome.report.feedFailures.size(), 1) << outcome.report.feedFailures.join(u'\n').toStdString();
    const QString failure = outcome.report.feedFailures.first();
    // The failure names the file relative to the output folder, the line, the item and the
    // schema's own message.
    EXPECT_TRUE(failure.startsWith(u"sk/heureka.xml, line "_s)) << failure.toStdString();
    EXPECT_TRUE(failure.contains(u": item 1: Element 'PRICE_VAT': [facet 'pattern'] The value '1234,567' "_s))
        << failure.toStdString();
    EXPECT_TRUE(io.transcript().contains(QString(u"message: "_s + exporting::texts::feedCheckFailed + failure)))
        << io.transcript().join(u'\n').toStdString();
    // The previous file is kept byte for byte, and no other file, hidden ones included, is left
    // beside it.
    EXPECT_EQ(fileBytes(file(u"heureka.xml"_s)), previous);
    EXPECT_EQ(QDir(out.filePath(u"sk"_s)).entryList(QDir::Files | QDir::Hidden), QStringList{u"heureka.xml"_s});
}

} // namespace
