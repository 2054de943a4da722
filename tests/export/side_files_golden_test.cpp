// The custom-field and related-products files of an export compared byte for byte
// with files written by hand (tests/export/fixture/side).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "export/custom_fields_exporter.h"
#include "export/export_driver.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened reads as "<missing>", so the byte comparison still fails, with a
// readable value instead of an empty one.
std::string readBytes(const QString& path)
{
    QFile file(path);
    return (file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>")).toStdString();
}

// The expected file with every line ending in CR LF.
std::string expected(const QString& relative)
{
    QFile file(testing_support::sourcePath(u"tests/export/fixture/side/"_s + relative));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
    QByteArray bytes = file.readAll();
    // Every LF is replaced, so a fixture saved with CR LF would turn into CR CR LF. The fixtures
    // must keep bare LF endings.
    bytes.replace("\n", "\r\n");
    return bytes.toStdString();
}

// The side fixture SQL is loaded once for the suite. Only the rename test touches the schema, and
// it restores it.
class SideFilesGolden : public testing_support::DatabaseSuite<SideFilesGolden> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        // The fixture is loaded only when the database came up.
        if (db->ok()) {
            ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"tests/export/fixture/side/side_files.sql"_s)));
        }
    }

    // Only the side files: no product file, no filters.
    static exporting::ExportOptions sideOnly(bool related, bool customFields)
    {
        // Products and filters are switched off. The site flags keep their defaults, under which
        // the marked run below writes files for both hu and sk.
        exporting::ExportOptions options;
        options.products = false;
        options.filters = false;
        options.relatedProducts = related;
        options.customFields = customFields;
        return options;
    }

    exporting::ExportOutcome run(const QString& root, const exporting::ExportOptions& options,
                                 const exporting::ExportRequest& request)
    {
        // The transcript is cleared first, so each run's checks see only what that run reported.
        io.clear();
        exporting::ExportDriver driver(db->connection(), io, options, root);
        driver.setHelperThreads(0);
        return driver.run(request);
    }

    testing_support::ScriptedInteraction io;
};

TEST_F(SideFilesGolden, MarkedExportWritesRelatedProductsPerSiteAndCustomFieldsForHu)
{
    QTemporaryDir out;
    // An empty request takes the default command; the test name calls this the marked export.
    const exporting::ExportOutcome outcome = run(out.path(), sideOnly(true, true), {});
    ASSERT_TRUE(outcome.filesOk) << outcome.failure.toStdString();
    const QDir root(out.path());
    // The list is compared whole, so both the writing order and the absence of any extra file are
    // checked.
    EXPECT_EQ(outcome.written, (QStringList{root.filePath(u"hu/custom_fields.csv"_s),
                                            root.filePath(u"hu/related_products.csv"_s),
                                            root.filePath(u"sk/related_products.csv"_s)}));
    for (const QString& file : {u"hu/custom_fields.csv"_s, u"hu/related_products.csv"_s, u"sk/related_products.csv"_s})
        EXPECT_EQ(readBytes(root.filePath(file)), expected(file)) << file.toStdString();
    // What the windows show for the related products of SK.
    EXPECT_TRUE(io.transcript().contains(
        u"progress: :: GENERATE :: Progress windows (Type: Related Products :: Site: SK)"_s))
        << io.transcript().join(u'\n').toStdString();
}

TEST_F(SideFilesGolden, ListedExportWritesTheSkCustomFields)
{
    QTemporaryDir out;
    // With hu off, only the sk custom-field file may appear.
    exporting::ExportOptions options = sideOnly(false, true);
    options.hu = false;
    exporting::ExportRequest request;
    // The Listed command exports the given ids instead of the marked ones.
    request.command = exporting::ExportCommand::Listed;
    request.listedIds = {u"1"_s, u"2"_s, u"3"_s};
    const exporting::ExportOutcome outcome = run(out.path(), options, request);
    ASSERT_TRUE(outcome.filesOk) << outcome.failure.toStdString();
    EXPECT_EQ(outcome.written, QStringList{QDir(out.path()).filePath(u"sk/custom_fields.csv"_s)});
    EXPECT_EQ(readBytes(QDir(out.path()).filePath(u"sk/custom_fields.csv"_s)), expected(u"sk/custom_fields.csv"_s));
}

// A run whose tables cannot all be read writes nothing: the complete files of the run
// before stay as they were.
TEST_F(SideFilesGolden, FailedRunKeepsThePreviousFiles)
{
    QTemporaryDir out;
    // The first run must succeed, so that complete files exist for the failed run to leave in
    // place.
    ASSERT_TRUE(run(out.path(), sideOnly(true, true), {}).filesOk);
    const QString related = QDir(out.path()).filePath(u"hu/related_products.csv"_s);
    const QString custom = QDir(out.path()).filePath(u"hu/custom_fields.csv"_s);
    // Renaming the table makes it unreadable for the second run only. It is renamed back before
    // any check, because the whole suite shares the database.
    db->exec(u"RENAME TABLE stuff_categories TO stuff_categories_away;"_s);
    const exporting::ExportOutcome outcome = run(out.path(), sideOnly(true, true), {});
    db->exec(u"RENAME TABLE stuff_categories_away TO stuff_categories;"_s);
    EXPECT_FALSE(outcome.filesOk);
    EXPECT_FALSE(outcome.failure.isEmpty());
    // Both files still hold exactly the first run's bytes.
    EXPECT_EQ(readBytes(related), expected(u"hu/related_products.csv"_s));
    EXPECT_EQ(readBytes(custom), expected(u"hu/custom_fields.csv"_s));
}

TEST(CustomFieldItems, CountAndRepeat)
{
    struct Case {
        const char* items;
        int count;
        const char* title; // "T" written count times
    };
    // The item count is the number of "|" plus one, except that empty text counts 0, so a trailing
    // "|" adds an empty item ("a|b|" gives 3). AddItemMoreTimes joins that many copies with "~".
    const Case cases[] = {{"", 0, ""}, {"a", 1, "T"}, {"a|b|", 3, "T~T~T"}, {"|", 2, "T~T"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        const int count = exporting::GetCountOfItems(QString::fromUtf8(c.items));
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(exporting::AddItemMoreTimes(u"T"_s, count), QString::fromUtf8(c.title));
    }
}

} // namespace
