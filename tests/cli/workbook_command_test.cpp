// varnoka-cli workbook, and the filter files through export --files.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/cli_run.h"
#include "support/command_suite.h"
#include "support/sheet_cells.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::CliRun;

namespace {

// Loads the filters fixture once per suite when a database is available; out() places files in the
// suite's dir.
class WorkbookCommandTest : public testing_support::CommandSuite<WorkbookCommandTest> {
protected:
    static void SetUpTestSuite()
    {
        CommandSuite::SetUpTestSuite();
        if (db->ok()) {
            ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"tests/export/filters/fixture.sql"_s)));
        }
    }
    QString out(const QString& name) const { return dir.filePath(name); }
};

TEST_F(WorkbookCommandTest, WritesTheListedProductsInListingOrder)
{
    const CliRun r = run({u"workbook"_s, u"--field"_s, u"gyarto"_s, u"--search"_s, u"Dell"_s, u"--out"_s,
                          out(u"dell.xlsx"_s)});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // stdout carries only the file path; the product count goes to stderr.
    EXPECT_EQ(r.out, out(u"dell.xlsx"_s) + u'\n');
    EXPECT_TRUE(r.err.endsWith(u"1 product(s) written\n"_s)) << r.err.toStdString();
    const QMap<QString, testing_support::SheetCell> cells = testing_support::readSheetCells(out(u"dell.xlsx"_s));
    EXPECT_EQ(cells.value(u"A1"_s).text, u"Sorszám"_s);
    // A2 is a number cell (type "n") holding 1.
    EXPECT_EQ(cells.value(u"A2"_s), (testing_support::SheetCell{u"n"_s, u"1"_s}));
    EXPECT_EQ(cells.value(u"B2"_s).text, u"104/Dell"_s);
    EXPECT_EQ(cells.value(u"C2"_s).text, u"Laptop"_s);
    // There is no third row, since only one product matched.
    EXPECT_FALSE(cells.contains(u"A3"_s));
}

// A U+FFFF in a free text left a sheet no program could open, and the command said all
// was well.
TEST_F(WorkbookCommandTest, ACharacterTheSheetCannotHoldIsEscapedListedAndExitsFour)
{
    // The U+FFFF goes into product 4's kulonlegessegek.
    db->exec(u"UPDATE laptop_adatbazis SET kulonlegessegek = 'háttér"_s + QChar(0xFFFF)
             + u"világítás' WHERE id = 4;"_s);
    const CliRun r = run({u"workbook"_s, u"--field"_s, u"gyarto"_s, u"--search"_s, u"Dell"_s, u"--out"_s,
                          out(u"dell.xlsx"_s)});
    // The text is restored before any expectation, so a failing check cannot leave the character
    // behind for later tests.
    db->exec(u"UPDATE laptop_adatbazis SET kulonlegessegek = 'háttérvilágítás' WHERE id = 4;"_s);
    EXPECT_EQ(r.exitCode, 4) << r.err.toStdString();
    // The report names product 4, cell R2C25 (row 2, column 25, which is Y) and the code point,
    // followed by the usual count.
    EXPECT_TRUE(r.err.endsWith(u"written as _xHHHH_ (characters a sheet cannot hold): 4: R2C25 (U+FFFF)\n"_s
                               u"1 product(s) written\n"_s))
        << r.err.toStdString();
    EXPECT_EQ(r.out, out(u"dell.xlsx"_s) + u'\n');
    const QMap<QString, testing_support::SheetCell> cells = testing_support::readSheetCells(out(u"dell.xlsx"_s));
    // The character is written as _xFFFF_ inside an inline string, with the surrounding text
    // intact.
    EXPECT_EQ(cells.value(u"Y2"_s), (testing_support::SheetCell{u"inlineStr"_s, u"háttér_xFFFF_világítás"_s}));
}

TEST_F(WorkbookCommandTest, UsageNoRowsAndMissingPhrasesWriteNothing)
{
    struct Case {
        QStringList args;
        int exitCode;
        const char* err;
    };
    // Each case is a usage error or an empty result that exits 1. Only the start of stderr is
    // compared, so a message may go on after the given text.
    const Case cases[] = {
        {{u"--search"_s, u"Dell"_s}, 1, "varnoka-cli: workbook needs --out FILE.xlsx"},
        {{u"--out"_s, out(u"x.csv"_s)}, 1, "varnoka-cli: --out needs a file name ending in .xlsx"},
        {{u"--limit"_s, u"9"_s, u"--out"_s, out(u"x.xlsx"_s)}, 1, "varnoka-cli: --limit needs one of"},
        {{u"--field"_s, u"gyarto"_s, u"--search"_s, u"Nokia"_s, u"--out"_s, out(u"x.xlsx"_s)}, 1,
         "varnoka-cli: There are no records to export"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(QStringList{u"workbook"_s} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.err))) << r.err.toStdString();
    }

    // The name's accessories phrase has no translation and nobody can type one in.
    db->exec(u"UPDATE laptop_adatbazis SET kiegeszitok = 'táska' WHERE id = 4;"_s);
    // With no search, every product is listed, product 4 with the untranslatable phrase included.
    const CliRun r = run({u"workbook"_s, u"--out"_s, out(u"x.xlsx"_s)});
    // The field is cleared right after the run, before the checks.
    db->exec(u"UPDATE laptop_adatbazis SET kiegeszitok = '' WHERE id = 4;"_s);
    EXPECT_EQ(r.exitCode, 3) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u"missing translation: táska (HU)"_s)) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(out(u"x.xlsx"_s)));
    // Exit 3 leaves no partial workbook: the directory holds nothing but server.conf.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"server.conf"_s});
}

TEST_F(WorkbookCommandTest, ExportAllWritesTheFilterFilesNewestFirst)
{
    QTemporaryDir files;
    const CliRun r = run({u"export"_s, u"all"_s, u"--files"_s, u"filters"_s, u"--sites"_s, u"hu"_s, u"--out"_s,
                          files.path()});
    ASSERT_EQ(r.exitCode, 4) << r.err.toStdString(); // product 3's display record is too short
    EXPECT_TRUE(r.err.contains(u"Product 3 (HU, filters): too few items in kijelzo; left empty"_s))
        << r.err.toStdString();
    QFile laptops(QDir(files.path()).filePath(u"hu/filter_Laptop.csv"_s));
    ASSERT_TRUE(laptops.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = laptops.readAll().split('\n');
    ASSERT_EQ(lines.size(), 5);
    // ~104/Dell~ comes before ~101/Lenovo~, the newest-first order the test name gives.
    EXPECT_TRUE(lines.at(1).startsWith("~104/Dell~"));
    EXPECT_TRUE(lines.at(3).startsWith("~101/Lenovo~"));
    EXPECT_TRUE(r.out.contains(u"hu/filter_parameters.csv"_s)) << r.out.toStdString();
}

} // namespace
