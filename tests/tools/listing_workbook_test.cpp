// The listing workbook read back from the written .xlsx: titles, positions, the
// generated and built columns, and texts that must arrive exactly as typed.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "categories/category_reader.h"
#include "model/live_catalogue_reader.h"
#include "pricing/price_calculation.h"
#include "shell/connection.h"
#include "support/scripted_interaction.h"
#include "support/sheet_cells.h"
#include "support/test_db.h"
#include "textgen/naming.h"
#include "tools/listing_workbook.h"

using namespace Qt::StringLiterals;
using testing_support::SheetCell;

namespace {

// Seven characters of tags plus 19993 x's make exactly 20000 characters. Product 2's text is this
// long so the test can check that a long text reaches cell Y2 whole.
const QString longHtml = u"<p>"_s + QString(20000 - 7, u'x') + u"</p>"_s;

// The expected cell for a text. readSheetCells reports the cell type with the value, so comparing
// to "inlineStr" checks that the value was written as text and not as a number.
SheetCell text(const QString& value)
{
    return {u"inlineStr"_s, value};
}
// The expected cell for a number, which has type "n". AD2 and AD3 use both helpers, so the test
// can tell "24" written as a number from "1/2" written as text.
SheetCell number(const QString& value)
{
    return {u"n"_s, value};
}

class ListingWorkbookTest : public testing_support::DatabaseSuite<ListingWorkbookTest> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        // Without a working database the suite's rows are not inserted, so the tests below have no
        // data to export.
        if (!db->ok())
            return;
        // The free texts that would be formulas, dates or numbers in a typed cell; the
        // accessories stay empty, the name translates them.
        db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, nev, processzor, memoria, wifi, usb, webkamera, "
                 u"akkumulator, operacios_rendszer, kulonlegessegek, garancia, netto_darabar) VALUES "
                 u"(1, '11001', 'HP', 'ProBook 450', 'Intel|Core i5-2410M|2.3GHz|2.9GHz|2|3MB', '4GB|DDR3', "
                 u"'1|1E5|1', '1|1|USB 3.0|2^2|1|USB 2.0|1', '1|1|007|1', '6 cellás|4 óra', '1|1|Windows 8|1', "
                 u"'=1+1', '1/2', '1000'), "
                 u"(2, '007', 'Dell', 'Latitude', '', 'garbage', '', '', '', '', '', '"_s
                 + longHtml + u"', '24', '1000');"_s);
        // One category is linked to product 1 only. Product 2 therefore has no category, and the
        // check on C2 expects no cell at all.
        db->exec(u"INSERT INTO categories (cat_id, cat_category_name, cat_category_level, cat_category_parent_id) "
                 u"VALUES (1, 'Laptop', 0, -1);"_s);
        db->exec(u"INSERT INTO product_categories (prod_cat_type_id, prod_cat_product_id, prod_cat_category_id) "
                 u"VALUES (0, 1, 1);"_s);
        db->exec(u"INSERT INTO fix_arak (fix_product_id, fix_product_type_id, fix_ar_hu, fix_ar_sk, fix_ar_cz) "
                 u"VALUES (1, 0, '199990', '0', '0'), (2, 0, '89990.5', '0', '0');"_s);
        // The HU tax is read when the expected E3 price is computed below, so the test and the
        // export work from the same rate.
        db->exec(u"INSERT INTO taxes (tax_country, tax_value) VALUES ('HU', '27');"_s);
    }

    testing_support::ScriptedInteraction io;
    QTemporaryDir dir;
};

TEST_F(ListingWorkbookTest, WorkbookHoldsTitlesPositionsAndTextsExactlyAsTyped)
{
    const QString path = dir.filePath(u"listing.xlsx"_s);
    // Queues the path that the save dialog returns. Without it the export stops at the file
    // question.
    io.answerFile(path);
    // Listing order, not id order: product 2 is row 2 with position 1.
    tools::XLSExport(db->connection(), io, {u"2"_s, u"1"_s}, dir.path());
    // Keeps only the message lines. Save-dialog and other entries would otherwise get in the way
    // of first() and last().
    const QStringList messages = io.transcript().filter(u"message: "_s);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.last(), u"message: Finished"_s);
    // The memory record of product 2 is no record: written as stored, and said so.
    EXPECT_TRUE(messages.first().contains(u"2: memoria"_s)) << messages.first().toStdString();

    const QMap<QString, SheetCell> cells = testing_support::readSheetCells(path);
    const QStringList& titles = tools::listingWorkbookTitles();
    // The 30 titles fill columns A through AD on row 1.
    ASSERT_EQ(titles.size(), 30);
    const QString columns[] = {u"A"_s, u"B"_s, u"C"_s, u"D"_s, u"E"_s, u"F"_s, u"G"_s, u"H"_s, u"I"_s, u"J"_s,
                               u"K"_s, u"L"_s, u"M"_s, u"N"_s, u"O"_s, u"P"_s, u"Q"_s, u"R"_s, u"S"_s, u"T"_s,
                               u"U"_s, u"V"_s, u"W"_s, u"X"_s, u"Y"_s, u"Z"_s, u"AA"_s, u"AB"_s, u"AC"_s, u"AD"_s};
    for (int c = 0; c < 30; ++c)
        EXPECT_EQ(cells.value(columns[c] + u'1'), text(titles.at(c))) << c;
    // Index 6 is column G and index 28 is column AC. These titles must keep these exact
    // characters.
    EXPECT_EQ(titles.at(6), u"Kijelzõ"_s);
    EXPECT_EQ(titles.at(28), u"Operaciós rendszer"_s);

    // The expected name and price come from the same generators over the same database, so E3 and
    // D3 are compared with what those generators give, not with fixed strings.
    model::LiveCatalogueReader live(db->connection(), io);
    // Product 1 on row 3.
    EXPECT_EQ(cells.value(u"A3"_s), number(u"2"_s));
    EXPECT_EQ(cells.value(u"B3"_s), text(u"11001/HP"_s));
    EXPECT_EQ(cells.value(u"C3"_s), text(u"Laptop"_s));
    EXPECT_EQ(cells.value(u"D3"_s), text(textgen::Generate_name(live, u"1"_s, u"hu"_s)));
    const QString price = pricing::Generate_price_with_tax(live, u"1"_s, u"hu"_s, true, false).text;
    // Fails at once if the generator gives no price, so the E3 check always compares a real
    // figure.
    ASSERT_FALSE(price.isEmpty());
    EXPECT_EQ(cells.value(u"E3"_s), number(price));
    // The stored processor record 'Intel|Core i5-2410M|2.3GHz|2.9GHz|2|3MB' is built into one
    // readable line.
    EXPECT_EQ(cells.value(u"F3"_s), text(u"Intel Core i5-2410M (2 x 2.3GHz / 2.9GHz Turbo, 3MB Cache)"_s));
    EXPECT_EQ(cells.value(u"M3"_s), text(u"2 x USB 3.0 + USB 2.0"_s));
    // From the wifi record '1|1E5|1'. The check requires a text cell, not a number cell with the
    // value 100000.
    EXPECT_EQ(cells.value(u"L3"_s), text(u"1E5"_s));
    // The webcam record keeps its leading zeros, which a number cell would drop.
    EXPECT_EQ(cells.value(u"Q3"_s), text(u"007"_s));
    EXPECT_EQ(cells.value(u"Y3"_s), text(u"=1+1"_s));
    // '6 cellás|4 óra' is split into two cells, AA and AB.
    EXPECT_EQ(cells.value(u"AA3"_s), text(u"6 cellás"_s));
    EXPECT_EQ(cells.value(u"AB3"_s), text(u"4 óra"_s));
    EXPECT_EQ(cells.value(u"AC3"_s), text(u"Windows 8"_s));
    // The warranty '1/2' stays text. For product 2 the same column holds '24', which is written as
    // a number (see AD2).
    EXPECT_EQ(cells.value(u"AD3"_s), text(u"1/2"_s));

    // Product 2 on row 2: no category, no battery.
    EXPECT_EQ(cells.value(u"A2"_s), number(u"1"_s));
    EXPECT_EQ(cells.value(u"B2"_s), text(u"007/Dell"_s));
    // With no category link there is no cell at all, not an empty one.
    EXPECT_FALSE(cells.contains(u"C2"_s));
    EXPECT_EQ(cells.value(u"H2"_s), text(u"garbage"_s));
    EXPECT_EQ(cells.value(u"Y2"_s), text(longHtml));
    // An empty battery record leaves both battery cells unwritten.
    EXPECT_FALSE(cells.contains(u"AA2"_s));
    EXPECT_FALSE(cells.contains(u"AB2"_s));
    EXPECT_EQ(cells.value(u"AD2"_s), number(u"24"_s));
    // Only the two listed products get rows, so row 4 is empty.
    EXPECT_FALSE(cells.contains(u"A4"_s));
}

TEST_F(ListingWorkbookTest, NothingIsWrittenWithoutAFileNameRowsOrTheCatalogue)
{
    const QString path = dir.filePath(u"listing.xlsx"_s);
    io.answerFile(QString());
    tools::XLSExport(db->connection(), io, {u"1"_s}, dir.path());
    // The file name is asked first, and the export stops before anything else happens.
    EXPECT_EQ(io.transcript(), (QStringList{u"save file: *.xlsx"_s,
                                            u"message: You have not specified a filename. Export Aborting."_s}));

    io.clear();
    io.answerFile(path);
    // An empty id list is found only after the file name has been given.
    tools::XLSExport(db->connection(), io, {}, dir.path());
    EXPECT_EQ(io.transcript(),
              (QStringList{u"save file: *.xlsx"_s, u"message: There are no records to export"_s}));

    // The listing cannot be read: said so, no "Finished", no file, the old one kept.
    QFile old(path);
    // Writes an old file at the target path, so the test can show that a failed export neither
    // replaces nor deletes it.
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("previous");
    old.close();
    const QString notWritten = u"message: The workbook was not written: the listing could not be read."_s;
    // The table is renamed away so that reading the listing fails. It is renamed back straight
    // after the export, before any check, so the rest of the suite finds it again even if a check
    // fails.
    db->exec(u"RENAME TABLE categories TO categories_away;"_s);
    io.clear();
    io.answerFile(path);
    tools::XLSExport(db->connection(), io, {u"1"_s}, dir.path());
    db->exec(u"RENAME TABLE categories_away TO categories;"_s);
    EXPECT_EQ(io.transcript().filter(u"message: "_s), QStringList{notWritten});
    // The second failure goes through a connection that opened as its own user, after which that
    // user is shut out. The same notice is expected as for the missing table.
    testing_support::OwnUser user(*db, u"workbook"_s);
    shell::Connection main;
    ASSERT_TRUE(main.open(user.settings()));
    user.shutOut();
    io.clear();
    io.answerFile(path);
    tools::XLSExport(main, io, {u"1"_s}, dir.path());
    EXPECT_EQ(io.transcript().filter(u"message: "_s), QStringList{notWritten});
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("previous"));
    // No temporary or partial file is left next to the kept file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"listing.xlsx"_s});
}

} // namespace
