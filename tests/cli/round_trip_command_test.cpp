/*
 * Tests exporting the workbook in the import layout and reading it back with `import --update`,
 * against a database reset to the demo catalogue before each test. Each test drives the command
 * line through the suite's run(), which returns the exit code, stdout and stderr, and checks the
 * database through db. editWorkbook sits between the export and the import in the second test: it
 * copies the exported file cell by cell and applies an edit to the data rows. The order of steps
 * in each test matters: the workbook is written first, then snapshots of the database are taken,
 * and only then are the dry run and the update compared against those snapshots.
 */
#include <QFile>

#include <gtest/gtest.h>

#include "support/command_suite.h"
#include "support/test_db.h"
#include "workbook/workbook_reader.h"
#include "workbook/workbook_writer.h"

using namespace Qt::StringLiterals;
using testing_support::CliRun;

namespace {

// Rewrites a workbook with edit applied to each row's cells (index column - 1).
void editWorkbook(const QString& from, const QString& to, const std::function<void(QStringList&)>& edit)
{
    QString error;
    // The reason for a failed open comes back in error. ASSERT_TRUE here returns from this helper,
    // not from the calling test.
    const std::unique_ptr<workbook::SheetReader> reader = workbook::SheetReader::open(from, &error);
    ASSERT_TRUE(reader) << error.toStdString();
    workbook::WorkbookWriter writer(to);
    ASSERT_TRUE(writer.open(&error)) << error.toStdString();
    workbook::SheetRow row;
    while (reader->next(row)) {
        // The list has 184 slots, one per layout column, so cells the reader skips stay as empty
        // strings in their place. cell.column is 1-based, so column 1 lands at index 0, and it
        // must lie in 1..184.
        QStringList cells(184);
        for (const workbook::SheetCell& cell : row.cells)
            cells[cell.column - 1] = cell.value;
        // Row 1 is the header row and passes through unchanged; only data rows reach edit.
        if (row.number > 1)
            edit(cells);
        // Every row, the header included, is appended in read order, so the copy keeps the
        // original layout apart from the edited cells.
        ASSERT_TRUE(writer.appendRow(cells)) << writer.error().toStdString();
    }
    // The import reads the copy only after commit has finished it.
    ASSERT_TRUE(writer.commit(&error)) << error.toStdString();
}

// The demo catalogue, out in the import's layout and back with --update.
class RoundTripCommandTest : public testing_support::CommandSuite<RoundTripCommandTest> {
protected:
    void SetUp() override
    {
        // The suite's own setup runs before the catalogue reset below.
        CommandSuite::SetUp();
        // Every test starts from the demo catalogue alone.
        const QString tables = db->rows(u"SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA="_s
                                        u"DATABASE() AND TABLE_TYPE='BASE TABLE';"_s);
        // Every base table of the current database is emptied, not only the ones the demo fills.
        // This keeps rows left by an earlier test out of the comparisons.
        db->truncate(tables.split(u';', Qt::SkipEmptyParts));
        // The demo dump is loaded after the truncation; if it fails to load, the test stops here.
        ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"db/demo/demo.sql"_s)));
    }
    // Everything the layout carries, as the database holds it.
    QString catalogue()
    {
        // Each table is ordered by its id column so that two snapshots compare equal whenever the
        // content matches, whatever the storage order. The seven tables are joined with newlines
        // in a fixed order.
        return db->rows(u"SELECT * FROM laptop_adatbazis ORDER BY id;"_s) + u"\n"_s
            + db->rows(u"SELECT * FROM fix_arak ORDER BY fix_id;"_s) + u"\n"_s
            + db->rows(u"SELECT * FROM product_raktaron ORDER BY prod_rak_id;"_s) + u"\n"_s
            + db->rows(u"SELECT * FROM product_valuta ORDER BY prod_val_id;"_s) + u"\n"_s
            + db->rows(u"SELECT * FROM product_categories ORDER BY prod_cat_id;"_s) + u"\n"_s
            + db->rows(u"SELECT * FROM categories ORDER BY cat_id;"_s) + u"\n"_s
            + db->rows(u"SELECT * FROM a_betu ORDER BY a_id;"_s);
    }
    QString path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(RoundTripCommandTest, WrittenAndImportedBackUnchanged_ChangesNothing)
{
    // The demo must hold products, or an unchanged round trip would prove nothing.
    const int products = db->count(u"laptop_adatbazis"_s);
    ASSERT_GT(products, 0);
    // `--limit all` exports every product, so the workbook has one data row per laptop_adatbazis
    // row, as the stderr count confirms.
    const CliRun out = run({u"workbook"_s, u"--layout"_s, u"import"_s, u"--out"_s, path(u"c.xlsx"_s), u"--limit"_s, u"all"_s});
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    EXPECT_EQ(out.err, QString::number(products) + u" product(s) written\n"_s);
    // The snapshot is taken after the export, so any change the import makes shows in the final
    // comparison.
    const QString before = catalogue();

    const CliRun dry = run({u"import"_s, path(u"c.xlsx"_s), u"--update"_s, u"--dry-run"_s});
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    // The dry run prints a "row " line for each changed field, so no such line means no field
    // differs.
    EXPECT_FALSE(dry.out.contains(u"row "_s)) << dry.out.toStdString();
    EXPECT_TRUE(dry.out.contains(u"Products to add: 0\n"_s)) << dry.out.toStdString();
    // With, for example, 12 demo products, the dry run must report 0 to change and 12 unchanged.
    EXPECT_TRUE(dry.out.contains(u"Products to change: 0\nProducts unchanged: "_s + QString::number(products)))
        << dry.out.toStdString();

    const CliRun update = run({u"import"_s, path(u"c.xlsx"_s), u"--update"_s});
    EXPECT_EQ(update.exitCode, 0) << update.err.toStdString() << update.out.toStdString();
    EXPECT_TRUE(update.out.contains(u"Products changed: 0\n"_s)) << update.out.toStdString();
    // The closing comparison covers all seven tables in the layout, not only the products.
    EXPECT_EQ(catalogue(), before);
}

// A changed price and name are shown by the dry run, old -> new, and written by the
// update alone, with the product's A marker.
TEST_F(RoundTripCommandTest, ChangedPriceAndName_ShownByDryRunAndWrittenByUpdate)
{
    ASSERT_EQ(run({u"workbook"_s, u"--layout"_s, u"import"_s, u"--out"_s, path(u"c.xlsx"_s), u"--limit"_s, u"all"_s})
                  .exitCode,
              0);
    // The lowest id picks a product that exists. Its sorszam value is what the edit below matches
    // on, since column 1 holds sorszam.
    const QString id = db->scalar(u"SELECT MIN(id) FROM laptop_adatbazis;"_s);
    const QString serial = db->scalar(u"SELECT sorszam FROM laptop_adatbazis WHERE id="_s + id + u";"_s);
    const QString name = db->scalar(u"SELECT nev FROM laptop_adatbazis WHERE id="_s + id + u";"_s);
    const QString price = db->scalar(u"SELECT netto_darabar FROM laptop_adatbazis WHERE id="_s + id + u";"_s);
    QStringList edited;
    editWorkbook(path(u"c.xlsx"_s), path(u"e.xlsx"_s), [&](QStringList& cells) {
        // cells.at(0) is column 1, so only the row with this serial gets both edits.
        if (cells.at(0) == serial) {
            cells[18] = u"Renamed it's"_s; // column 19: nev
            cells[84] = u"1299"_s;         // column 85: netto_darabar
            // The edited row is kept so the test can tell that the serial was found at all.
            edited = cells;
        }
    });
    ASSERT_FALSE(edited.isEmpty());
    const int products = db->count(u"laptop_adatbazis"_s);
    // This snapshot of every other product shows afterwards that the update touched only the
    // edited one.
    const QString others = db->rows(u"SELECT * FROM laptop_adatbazis WHERE id<>"_s + id + u" ORDER BY id;"_s);
    // a_betu is emptied so that, after the update, it holds exactly the markers the update adds.
    db->exec(u"DELETE FROM a_betu;"_s);

    const CliRun dry = run({u"import"_s, path(u"e.xlsx"_s), u"--update"_s, u"--dry-run"_s});
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    const QString at = u"serial "_s + serial + u", product "_s + id + u": "_s;
    // Each changed field gives one "row " line, so two edits give two lines: nev first, then
    // netto_darabar. Each line ends in the serial, the product id, the column, and old -> new.
    QStringList told = dry.out.split(u'\n').filter(u"row "_s);
    ASSERT_EQ(told.size(), 2) << dry.out.toStdString();
    EXPECT_TRUE(told.at(0).endsWith(at + u"nev: "_s + name + u" -> Renamed it's"_s)) << told.at(0).toStdString();
    EXPECT_TRUE(told.at(1).endsWith(at + u"netto_darabar: "_s + price + u" -> 1299"_s)) << told.at(1).toStdString();
    EXPECT_TRUE(dry.out.contains(u"Products to change: 1\n"_s));
    // The dry run leaves the stored name as it was.
    EXPECT_EQ(db->scalar(u"SELECT nev FROM laptop_adatbazis WHERE id="_s + id + u";"_s), name);

    const CliRun update = run({u"import"_s, path(u"e.xlsx"_s), u"--update"_s});
    EXPECT_EQ(update.exitCode, 0) << update.err.toStdString();
    // The update prints the same change lines the dry run announced.
    EXPECT_EQ(update.out.split(u'\n').filter(u"row "_s), told);
    EXPECT_EQ(db->rows(u"SELECT nev, netto_darabar FROM laptop_adatbazis WHERE id="_s + id + u";"_s),
              u"Renamed it's|1299"_s);
    // Only the changed product gets an A marker: a_betu, empty before the update, now holds just
    // its id.
    EXPECT_EQ(db->rows(u"SELECT a_product_id FROM a_betu;"_s), id);
    EXPECT_EQ(db->rows(u"SELECT * FROM laptop_adatbazis WHERE id<>"_s + id + u" ORDER BY id;"_s), others);
    // No product was added or removed.
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s), products);
}

TEST_F(RoundTripCommandTest, EmptyListing_GivesTheTemplate)
{
    // A search that matches nothing still writes a file.
    const CliRun out = run({u"workbook"_s, u"--layout"_s, u"import"_s, u"--out"_s, path(u"t.xlsx"_s), u"--search"_s,
                            u"no such serial"_s});
    ASSERT_EQ(out.exitCode, 0) << out.err.toStdString();
    QString error;
    const std::unique_ptr<workbook::SheetReader> reader = workbook::SheetReader::open(path(u"t.xlsx"_s), &error);
    ASSERT_TRUE(reader) << error.toStdString();
    workbook::SheetRow row;
    ASSERT_TRUE(reader->next(row));
    // The single header row carries all 184 columns: columns 1 and 85 hold column names, while
    // column 2 holds the placeholder "column 2".
    EXPECT_EQ(row.cells.size(), 184);
    EXPECT_EQ(row.content(1), u"sorszam"_s);
    EXPECT_EQ(row.content(2), u"column 2"_s);
    EXPECT_EQ(row.content(85), u"netto_darabar"_s);
    // No data row follows the header.
    EXPECT_FALSE(reader->next(row));
    // The import takes it as a catalogue workbook without products.
    EXPECT_EQ(run({u"import"_s, path(u"t.xlsx"_s), u"--update"_s, u"--dry-run"_s}).exitCode, 1);
}

} // namespace
