/*
 * Exercises the import command on a small workbook written afresh for each test. The catalogue
 * tables are emptied first and hold only one old product, 'OLD-1'. Each check pairs the exit code
 * and printed summary with what laptop_adatbazis holds afterwards, so a refused run or a dry run
 * can be told apart from one that wrote. Exit 4 marks refused rows or an unreadable workbook, 2 a
 * file that does not exist, and 1 a usage error.
 */
#include <gtest/gtest.h>

#include "support/command_suite.h"
#include "support/import_workbook.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;

namespace {

using testing_support::CliRun;

class ImportCommandTest : public testing_support::CommandSuite<ImportCommandTest> {
protected:
    // Runs before every test, so each one starts with exactly the OLD-1 product and empty side
    // tables, whatever the previous test imported.
    void SetUp() override
    {
        CommandSuite::SetUp();
        db->truncate({u"laptop_adatbazis"_s, u"categories"_s, u"product_categories"_s, u"fix_arak"_s,
                      u"product_valuta"_s, u"product_raktaron"_s});
        db->exec(u"INSERT INTO laptop_adatbazis (sorszam) VALUES ('OLD-1')"_s);
        workbookPath = dir.filePath(u"catalogue.xlsm"_s);
        // Three rows: one with sorszam "1" and a two-level category path in column 118, one with
        // sorszam "ABC" that the conversion refuses, and one with sorszam "3".
        testing_support::writeImportWorkbook(
            workbookPath, {{{1, u"1"_s}, {118, u"Laptop/HP Laptop"_s}}, {{1, u"ABC"_s}}, {{1, u"3"_s}}});
    }
    QString workbookPath;
};

TEST_F(ImportCommandTest, CleanImport_SummaryWithRefusedRowsAndExitFour)
{
    const CliRun dry = run({u"import"_s, workbookPath, u"--clean"_s, u"--dry-run"_s});
    // The dry run already refuses what the conversion refuses.
    EXPECT_EQ(dry.exitCode, 4) << dry.err.toStdString();
    // Two of the three rows would be added. The dry run still exits 4 for the refused row, and the
    // old product is untouched.
    EXPECT_TRUE(dry.out.contains(u"Products to add: 2\n"_s)) << dry.out.toStdString();
    EXPECT_EQ(db->rows(u"SELECT sorszam FROM laptop_adatbazis"_s), u"OLD-1"_s);

    const CliRun real = run({u"import"_s, workbookPath, u"--clean"_s});
    EXPECT_EQ(real.exitCode, 4) << real.err.toStdString();
    // --clean replaced OLD-1, so only the two accepted rows remain. The path "Laptop/HP Laptop"
    // created two categories. The refused row is reported with its row number, its sorszam and the
    // column that failed.
    EXPECT_TRUE(real.out.startsWith(u"Importer finished!\nRows read: 3\nProducts added: 2\nCategories created: 2\n"
                                    u"Translations added: 0\nRows refused: 1\n"
                                    u"Row 3 (ABC): column 1 (sorszam): \"ABC\" is not a whole number"_s))
        << real.out.toStdString();
    EXPECT_EQ(db->rows(u"SELECT sorszam FROM laptop_adatbazis ORDER BY id"_s), u"1;3"_s);
}

TEST_F(ImportCommandTest, UnreadableWorkbookAndUsage_AreRefusedBeforeAnythingIsWritten)
{
    // Text content under a workbook extension fails when opened as an archive (exit 4). A path
    // that does not exist exits 2. A bare import and an unaccepted option exit 1, and none of them
    // touches the old product.
    const QString text = testing_support::writeTempFile(u"list.xlsx"_s, "not a workbook");
    const CliRun unreadable = run({u"import"_s, text, u"--clean"_s});
    EXPECT_EQ(unreadable.exitCode, 4);
    EXPECT_TRUE(unreadable.err.contains(u"cannot be read as a ZIP archive"_s)) << unreadable.err.toStdString();
    const CliRun missing = run({u"import"_s, dir.filePath(u"missing.xlsx"_s)});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(u"missing.xlsx does not exist"_s)) << missing.err.toStdString();
    EXPECT_EQ(run({u"import"_s}).exitCode, 1);
    EXPECT_EQ(run({u"import"_s, workbookPath, u"--empty-dictionary"_s}).exitCode, 1);
    EXPECT_EQ(db->rows(u"SELECT sorszam FROM laptop_adatbazis"_s), u"OLD-1"_s);
}

// The listing workbook is no catalogue: imported with --clean it would replace every
// laptop with its 30 columns read as the catalogue's.
TEST_F(ImportCommandTest, ListingWorkbook_IsRefusedAndTheCatalogueStays)
{
    const QString listing = dir.filePath(u"listing.xlsx"_s);
    // The listing comes from the tool's own workbook command, so it has exactly the layout the
    // tool exports, with headings up to column 30.
    ASSERT_EQ(run({u"workbook"_s, u"--out"_s, listing}).exitCode, 0);
    const CliRun r = run({u"import"_s, listing, u"--clean"_s});
    EXPECT_EQ(r.exitCode, 4) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u"has headings in row 1 up to column 30"_s)) << r.err.toStdString();
    EXPECT_EQ(db->rows(u"SELECT sorszam FROM laptop_adatbazis"_s), u"OLD-1"_s);
}

} // namespace
