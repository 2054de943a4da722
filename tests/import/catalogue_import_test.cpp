/*
 * Drives import::importSheet from workbook to database. Each test writes a workbook into a
 * temporary directory, using the import-workbook helper, libxlsxwriter, hand-written sheet XML or
 * WorkbookWriter. It opens the workbook with SheetReader, imports it over the shared test
 * connection, then queries the catalogue tables directly. SetUp truncates those tables before
 * every test, so the rows a test inserts are its own. snapshot dumps every catalogue table, so
 * tests where nothing may change compare the database as a whole. The rollback tests use a second
 * connection or thread to kill or deadlock the importing session at a chosen logged statement.
 */
#include <xlsxwriter.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>

#include <QFile>
#include <QThread>
#include <QTemporaryDir>

#include "common/text.h"
#include "components/component_records.h"
#include "import/catalogue_import.h"
#include "shell/catalogue_lock.h"
#include "support/import_workbook.h"
#include "support/qt_printers.h"
#include "support/scripted_interaction.h"
#include "support/zip_writer.h"
#include "support/test_db.h"
#include "workbook/workbook_reader.h"
#include "workbook/workbook_writer.h"

using namespace Qt::StringLiterals;
using testing_support::ImportCells;
using testing_support::RecordingProgress;

namespace {

// These tables are truncated before each test and dumped by snapshot. A table left out, such as
// a_betu, b_betu or exclusion_warehouse, is neither cleared nor compared.
const QStringList catalogueTables{u"laptop_adatbazis"_s,   u"categories"_s,  u"product_categories"_s,
                                  u"fix_arak"_s,           u"product_valuta"_s, u"product_raktaron"_s,
                                  u"laptop_adatbazis_forditasok"_s};

// A row with every column the import reads.
ImportCells fullRow()
{
    // Keys are 1-based sheet columns, matching the dry-run dump where column 183 is "kedvezmenyek
    // (SK)". Several cells carry padding blanks so the stored values can show trimming. Column 21
    // holds an apostrophe for the quote conversion, and column 85 holds a thousands blank with a
    // decimal comma.
    return {{1, u"1001"_s},
            {4, u"www.hrp.hu"_s},
            {7, u"  HP  "_s},
            {8, u" http://example.test/hp "_s},
            {10, u"Raktáron"_s},
            {15, u" H5K12EA "_s},
            {16, u" ProBook 450 G1 "_s},
            {19, u" HP ProBook "_s},
            {21, u"Don't miss"_s},
            {22, u"Nenechajte si ujsť"_s},
            {23, u"Nenechte si ujít"_s},
            {27, u" Laptop "_s},
            {36, u"Intel Core i5 4200M 2.5GHz"_s},
            {38, u"15.6\" HD LED"_s},
            {39, u"1366x768"_s},
            {41, u"4GB DDR3 1600MHz"_s},
            {42, u"500GB SATA 5400rpm"_s},
            {43, u"AMD Radeon HD 8750M 2GB"_s},
            {45, u"DVD-RW"_s},
            {46, u"802.11 b/g/n"_s},
            {47, u"2x USB 3.0"_s},
            {48, u"SD"_s},
            {49, u"HDMI"_s},
            {50, u"VGA"_s},
            {51, u"HD webkamera"_s},
            {52, u"eSATA"_s},
            {53, u"ExpressCard"_s},
            {54, u"Bluetooth 4.0"_s},
            {55, u"Gigabit LAN"_s},
            {56, u"TV tuner"_s},
            {57, u"3G modem"_s},
            {58, u"Ujjlenyomat olvasó"_s},
            {59, u"Alumínium ház"_s},
            {60, u"Hliníkové telo"_s},
            {61, u"Hliníkové tělo"_s},
            {65, u"Táska"_s},
            {72, u"6 cellás"_s},
            {74, u"5200mAh"_s},
            {76, u"Windows 8 64bit"_s},
            {77, u"Magyar"_s},
            {78, u"Készleten"_s},
            {79, u"1 év"_s},
            {85, u"150 000,5"_s},
            {86, u"149000"_s},
            {87, u"1,5"_s},
            {89, u"2"_s},
            {118, u"Laptop/HP Laptop/HP ProBook|Ultrabook"_s},
            {142, u"199990"_s},
            {143, u"649.9"_s},
            {156, u"Yes"_s},
            {163, u"no"_s},
            {183, u"5"_s}};
}

class CatalogueImportTest : public testing_support::DatabaseSuite<CatalogueImportTest> {
protected:
    // Truncating per test, unlike the suite-level seeding elsewhere, lets each test start with an
    // empty catalogue.
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        db->truncate(catalogueTables);
    }

    std::unique_ptr<workbook::SheetReader> sheet(const QList<ImportCells>& rows)
    {
        // The same file name on every call: a second import in one test overwrites the first
        // workbook.
        const QString path = dir.filePath(u"catalogue.xlsx"_s);
        testing_support::writeImportWorkbook(path, rows);
        return open(path);
    }

    std::unique_ptr<workbook::SheetReader> open(const QString& path)
    {
        QString error;
        std::unique_ptr<workbook::SheetReader> read = workbook::SheetReader::open(path, &error);
        // A failure here is an EXPECT, not an ASSERT: the null reader is returned, and callers
        // check it.
        EXPECT_TRUE(read) << error.toStdString();
        return read;
    }

    import::ImportOutcome import(const QList<ImportCells>& rows, import::ImportOptions options = {},
                                    shell::Progress* watcher = nullptr)
    {
        const std::unique_ptr<workbook::SheetReader> reader = sheet(rows);
        // An unopenable sheet yields a default outcome. The failed EXPECT in open has already
        // marked the test.
        if (!reader)
            return {};
        // A given watcher replaces the recording progress, so progress.lines stays empty in those
        // tests.
        return import::importSheet(io, db->connection(), *reader, options, watcher ? *watcher : progress);
    }

    // Every catalogue table's rows, to compare a database before and after.
    QString snapshot()
    {
        QString all;
        // Each table is ordered by its first column, so the dump does not depend on the order the
        // server returns rows.
        for (const QString& table : catalogueTables)
            all += table + u": "_s + db->rows(u"SELECT * FROM "_s + table + u" ORDER BY 1"_s) + u'\n';
        return all;
    }

    QTemporaryDir dir;
    testing_support::ScriptedInteraction io;
    RecordingProgress progress;
};

TEST_F(CatalogueImportTest, EveryColumnIsConvertedAndStoredInTableOrder)
{
    const import::ImportOutcome outcome = import({fullRow()});
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_EQ(outcome.productsAdded, 1);

    using namespace components;
    // One value per laptop_adatbazis column after id, in table order. The component templates
    // compute the stored form, so this checks which template each column gets, not what the
    // templates write. Columns 38 and 39 end up in one display value, and 72 and 74 in one battery
    // value, each joined by "|". Column 85 "150 000,5" becomes "150000.5". Columns 87 and 89 fill
    // the first and third of "1.5|0|2", and column 183 fills the middle of "0|5|0". "Yes" and "no"
    // become 1 and 0.
    const QStringList expected{
        u"1001"_s,
        Template_Nagyraktar(u"www.hrp.hu"_s),
        u"http://example.test/hp"_s,
        u"HP"_s,
        u"H5K12EA"_s,
        u"ProBook 450 G1"_s,
        u"HP ProBook"_s,
        u"Laptop"_s,
        Template_Processzor(u"Intel Core i5 4200M 2.5GHz"_s),
        Template_Kijelzo(u"15.6\" HD LED|1366x768"_s),
        Template_Memory(u"4GB DDR3 1600MHz"_s),
        Template_Merevlemez(u"500GB SATA 5400rpm"_s),
        Template_GCard(u"AMD Radeon HD 8750M 2GB"_s),
        Template(u"DVD-RW"_s, 11),
        Template(u"802.11 b/g/n"_s, 10),
        Template_Numbered(u"2x USB 3.0"_s, 0),
        Template(u"SD"_s, 9),
        Template(u"HDMI"_s, 8),
        Template(u"VGA"_s, 7),
        Template_Numbered(u"HD webkamera"_s, 1),
        Template(u"eSATA"_s, 6),
        Template(u"ExpressCard"_s, 5),
        Template(u"Bluetooth 4.0"_s, 4),
        Template(u"Gigabit LAN"_s, 3),
        Template(u"TV tuner"_s, 2),
        Template(u"3G modem"_s, 1),
        Template(u"Ujjlenyomat olvasó"_s, 0),
        u"Alumínium ház"_s,
        u"Táska"_s,
        Template_Akkumulator(u"6 cellás|5200mAh"_s),
        Template_Numbered(u"Windows 8 64bit"_s, 2),
        u"1 év"_s,
        u"Készleten"_s,
        u"150000.5"_s,
        u"149000"_s,
        u"1.5|0|2"_s,
        u"0|5|0"_s,
        u"1"_s,
        u"0"_s,
        Template(u"Magyar"_s, 12),
        u"Don\"t miss"_s, // MagicQuotes
    };
    const QString id = db->scalar(u"SELECT id FROM laptop_adatbazis"_s);
    QStringList columns = db->columns(u"laptop_adatbazis"_s);
    // The id is auto-assigned, so it is left out of the comparison.
    columns.removeFirst();
    // The size check keeps the index loop within both lists.
    ASSERT_EQ(columns.size(), expected.size());
    for (int i = 0; i < columns.size(); ++i)
        EXPECT_EQ(db->scalar(u"SELECT `"_s + columns.at(i) + u"` FROM laptop_adatbazis"_s), expected.at(i))
            << columns.at(i).toStdString();

    // Columns 142 and 143 fill the HU and SK prices; with no CZ cell that price is 0.
    EXPECT_EQ(db->rows(u"SELECT fix_product_id, fix_product_type_id, fix_ar_hu, fix_ar_sk, fix_ar_cz FROM fix_arak"_s),
              id + u"|0|199990|649.9|0"_s);
    // HRP is a Hungarian supplier: its prices are in forints.
    EXPECT_EQ(db->rows(u"SELECT prod_val_product_type_id, prod_val_product_id, prod_val_valuta FROM product_valuta"_s),
              u"0|"_s + id + u"|HUF"_s);
    EXPECT_EQ(db->rows(u"SELECT prod_rak_product_type_id, prod_rak_product_id FROM product_raktaron"_s), u"0|"_s + id);
    // The dictionary keys are the texts as the product stores them.
    EXPECT_EQ(db->rows(u"SELECT szocikk, language, forditas FROM laptop_adatbazis_forditasok ORDER BY id"_s),
              u"Alumínium ház|HU|Alumínium ház;Alumínium ház|SK|Hliníkové telo;Alumínium ház|CZ|Hliníkové tělo;"
              u"Táska|HU|Táska;1 év|HU|1 év;Don\"t miss|HU|Don\"t miss;Don\"t miss|SK|Nenechajte si ujsť;"
              u"Don\"t miss|CZ|Nenechte si ujít"_s);
    EXPECT_EQ(outcome.translationsAdded, 8);
    // The progress log records each statement as sent, with literal values.
    EXPECT_TRUE(progress.lines.contains(u"Adding valuta: INSERT INTO product_valuta VALUES (NULL, '0', '"_s + id
                                        + u"', 'HUF');"_s));
}

// Discounts and flags are read as the sheet shows them; other columns as typed, so a
// formula there is stored as its formula.
TEST_F(CatalogueImportTest, ShownColumnsReadTheirDisplayedTextOthersTheirContent)
{
    // libxlsxwriter counts from zero, so index 18 is sheet column 19 (nev), 155 is column 156
    // (published) and 182 is column 183 (SK discount).
    const QString path = dir.filePath(u"formulas.xlsx"_s);
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    worksheet_write_string(sheet, 0, 0, "Sorszam", nullptr);
    // A heading at index 183, sheet column 184, makes the heading row reach the layout's last
    // column, so the sheet passes the heading check.
    worksheet_write_string(sheet, 0, 183, "HU kedvezmeny", nullptr);
    worksheet_write_string(sheet, 1, 0, "9001", nullptr);
    worksheet_write_formula_str(sheet, 1, 18, "=\"HP\"", nullptr, "HP");    // nev
    worksheet_write_formula_str(sheet, 1, 155, "=A1&\"\"", nullptr, "Yes"); // published
    worksheet_write_formula_num(sheet, 1, 182, "=2+3", nullptr, 5);         // SK discount
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    const std::unique_ptr<workbook::SheetReader> read = open(path);
    ASSERT_TRUE(read);
    ASSERT_EQ(import::importSheet(io, db->connection(), *read, {}, progress).failure, QString());
    // nev keeps its formula text. published reads the displayed "Yes" as 1. The discount's
    // displayed 5 lands in the SK slot of "0|5|0".
    EXPECT_EQ(db->rows(u"SELECT nev, published, kedvezmenyek FROM laptop_adatbazis"_s), u"=\"HP\"|1|0|5|0"_s);
}

// The numeric columns hold numbers: a formula gives its stored result, blanks of any
// kind between thousands go, and a text that is no number refuses its row, named.
TEST_F(CatalogueImportTest, NumericColumns_ReadTheirValuesAndRefuseRowsThatHoldNoNumber)
{
    // A no-break blank here and a thin blank in column 143 both serve as thousands separators.
    const QString nbsp = QString(QChar(0x00A0));
    // In letters, CG, CH and CI are columns 85, 86 and 87, EL and EM are 142 and 143, and GB is
    // 184, so row 1 reaches the last heading. Row 2 is the good row: its serial " 12005 " is
    // trimmed, and the two formula cells give their cached results 1500 and 199990.
    const QByteArray rows =
        R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Sorszám</t></is></c><c r="GB1" t="inlineStr"><is><t>CZ</t></is></c></row>)"
        R"(<row r="2"><c r="A2" t="inlineStr"><is><t xml:space="preserve"> 12005 </t></is></c>)"
        R"(<c r="CG2"><f>1000*1.5</f><v>1500</v></c><c r="CH2" t="inlineStr"><is><t>199)" + nbsp.toUtf8() + R"(990</t></is></c>)"
        R"(<c r="EL2"><f>ROUND(199990.4,0)</f><v>199990</v></c><c r="EM2" t="inlineStr"><is><t>1)" + QString(QChar(0x2009)).toUtf8()
        + R"(234,5</t></is></c></row>)"
        R"(<row r="3"><c r="A3" t="str"><f>"FORM"&amp;"2"</f><v>FORM2</v></c></row>)"
        R"(<row r="4"><c r="A4"><v>4</v></c><c r="CG4"><f>1000*1.5</f></c></row>)"
        R"(<row r="5"><c r="A5"><v>5</v></c><c r="CH5" t="inlineStr"><is><t>kb. 1000</t></is></c></row>)"
        R"(<row r="6"><c r="A6" t="inlineStr"><is><t>NB-001</t></is></c></row>)"
        R"(<row r="7"><c r="A7" t="inlineStr"><is><t>AKC7</t></is></c><c r="CI7"><v>99999999999999999999999</v></c></row>)";
    const QString path = dir.filePath(u"numbers.xlsx"_s);
    testing_support::writeZip(path, testing_support::handMadeWorkbook(rows));
    const std::unique_ptr<workbook::SheetReader> read = open(path);
    ASSERT_TRUE(read);
    const import::ImportOutcome outcome = import::importSheet(io, db->connection(), *read, {}, progress);
    ASSERT_EQ(outcome.failure, QString());
    EXPECT_EQ(db->rows(u"SELECT sorszam, netto_darabar, uj_netto_darabar, fix_ar_hu, fix_ar_sk FROM laptop_adatbazis "
                       u"JOIN fix_arak ON fix_product_id = id"_s),
              u"12005|1500|199990|199990|1234.5"_s);
    QStringList refused;
    for (const import::RefusedRow& r : outcome.refused)
        refused.append(QString::number(r.sheetRow) + u": "_s + r.reason);
    // Refusals are kept in sheet-row order, each naming its column number and field. Row 4's
    // formula has no cached value. Row 7 is refused for its 23-digit value, shown as 1E23, not for
    // its serial.
    EXPECT_EQ(refused, (QStringList{u"3: column 1 (sorszam): \"FORM2\" is not a whole number"_s,
                                    u"4: column 85 (netto_darabar): the formula \"=1000*1.5\" has no stored result"_s,
                                    u"5: column 86 (uj_netto_darabar): \"kb. 1000\" is not a number"_s,
                                    u"6: column 1 (sorszam): \"NB-001\" is not a whole number"_s,
                                    u"7: column 87 (tobbletnyeresegek (HU)): \"1E23\" is larger than any amount the prices can use"_s}));
}

// The listing workbook (30 titles) read as a catalogue would replace every laptop with
// rows of the wrong columns: a sheet without the layout's headings is refused first.
TEST_F(CatalogueImportTest, SheetWithoutTheLayoutsHeadings_IsRefusedBeforeAnythingIsWritten)
{
    db->exec(u"INSERT INTO laptop_adatbazis (sorszam) VALUES ('11001')"_s);
    const QString before = snapshot();
    const QString path = dir.filePath(u"listing.xlsx"_s);
    {
        workbook::WorkbookWriter writer(path);
        QString error;
        ASSERT_TRUE(writer.open(&error));
        QStringList titles;
        // Thirty headings, against the 184 columns the layout needs.
        for (int c = 1; c <= 30; ++c)
            titles.append(u"Title %1"_s.arg(c));
        ASSERT_TRUE(writer.appendRow(titles));
        ASSERT_TRUE(writer.appendRow({u"1"_s, u"11001/HP"_s, u"Laptop"_s}));
        ASSERT_TRUE(writer.commit(&error)) << error.toStdString();
    }
    const std::unique_ptr<workbook::SheetReader> read = open(path);
    ASSERT_TRUE(read);
    import::ImportOptions clean;
    clean.clean = true;
    const import::ImportOutcome outcome = import::importSheet(io, db->connection(), *read, clean, progress);
    // The message names the sheet, quotes the first six headings and then cuts off with an
    // ellipsis.
    EXPECT_EQ(outcome.failure, u"The sheet \"Sheet1\" has headings in row 1 up to column 30 (\"Title 1\", \"Title 2\", "
                               u"\"Title 3\", \"Title 4\", \"Title 5\", \"Title 6\", …), but a catalogue workbook has "
                               u"them up to column 184: it is not one, and nothing was read from it."_s);
    EXPECT_FALSE(outcome.databaseFailure);
    // Even with clean set, the emptying never ran: the tables are unchanged and nothing reached
    // the progress log.
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(progress.lines.isEmpty());
}

// With every row refused, a clean import would leave an empty catalogue: it is undone.
TEST_F(CatalogueImportTest, CleanImportWhoseEveryRowIsRefused_LeavesTheCatalogueAsItWas)
{
    db->exec(u"INSERT INTO laptop_adatbazis (sorszam) VALUES ('11001')"_s);
    const QString before = snapshot();
    import::ImportOptions clean;
    clean.clean = true;
    // Sheet rows 2 and 3, since row 1 holds the headings. Neither serial is a whole number.
    const import::ImportOutcome outcome = import({{{1, u"NB-1"_s}}, {{1, u"NB-2"_s}}}, clean);
    EXPECT_EQ(outcome.failure, import::noRowImportedText(2));
    EXPECT_FALSE(outcome.databaseFailure);
    EXPECT_EQ(snapshot(), before);
    // The summary names each refused row by sheet row and serial.
    EXPECT_TRUE(import::summaryText(outcome, false).endsWith(u"Row 3 (NB-2): column 1 (sorszam): \"NB-2\" is not a whole number"_s))
        << import::summaryText(outcome, false).toStdString();
}

TEST_F(CatalogueImportTest, WarehouseByNameOrTheRowIsRefused)
{
    const import::ImportOutcome outcome =
        import({{{1, u"1"_s}, {4, u"atc"_s}}, {{1, u"2"_s}, {4, u"Nobody Ltd"_s}}, {{1, u"3"_s}}});
    ASSERT_EQ(outcome.failure, QString());
    // "atc" matched the warehouse regardless of case and is stored as "ATC|3". An empty cell is
    // accepted and stored as "|-1". Row 2's unknown name refuses only that row.
    EXPECT_EQ(db->rows(u"SELECT sorszam, nagyraktar FROM laptop_adatbazis ORDER BY id"_s), u"1|ATC|3;3||-1"_s);
    ASSERT_EQ(outcome.refused.size(), 1);
    EXPECT_TRUE(outcome.refused.at(0).reason.startsWith(u"column 4 (nagyraktar): \"Nobody Ltd\" names no warehouse"_s))
        << outcome.refused.at(0).reason.toStdString();
}

TEST_F(CatalogueImportTest, SecondPass_CreatesEachCategoryOnceAndAssignsEveryLevel)
{
    ImportCells second{{1, u"1002"_s}, {10, u"Nincs"_s}, {118, u"Laptop/HP Laptop/HP ProBook"_s}};
    ImportCells third{{1, u"1003"_s}, {118, u" Ultrabook | Laptop/Dell Laptop "_s}};
    const import::ImportOutcome outcome = import({fullRow(), second, third});
    ASSERT_EQ(outcome.failure, QString());
    // Five nodes from three paths, each created once even though rows 1 and 2 share a whole path.
    EXPECT_EQ(outcome.categoriesCreated, 5);
    EXPECT_EQ(db->rows(u"SELECT c.cat_category_name, c.cat_category_level, IFNULL(p.cat_category_name, '-') "
                       u"FROM categories c LEFT JOIN categories p ON p.cat_id = c.cat_category_parent_id "
                       u"ORDER BY c.cat_id"_s),
              u"Laptop|0|-;HP Laptop|1|Laptop;HP ProBook|2|HP Laptop;Ultrabook|0|-;Dell Laptop|1|Laptop"_s);
    // Each product gets every level of every path it names. The blanks around "|" in row 3 are
    // trimmed before the names are matched.
    EXPECT_EQ(db->rows(u"SELECT l.sorszam, GROUP_CONCAT(c.cat_category_name ORDER BY c.cat_id) FROM product_categories pc "
                       u"JOIN laptop_adatbazis l ON l.id = pc.prod_cat_product_id "
                       u"JOIN categories c ON c.cat_id = pc.prod_cat_category_id "
                       u"WHERE pc.prod_cat_type_id = 0 GROUP BY l.sorszam ORDER BY l.sorszam"_s),
              u"1001|Laptop,HP Laptop,HP ProBook,Ultrabook;1002|Laptop,HP Laptop,HP ProBook;"
              u"1003|Laptop,Ultrabook,Dell Laptop"_s);
    // Only the first row is in stock ("Raktáron"; "Nincs" and an empty cell are not).
    EXPECT_EQ(db->count(u"product_raktaron"_s), 1);
}

TEST_F(CatalogueImportTest, RowTheServerRefuses_IsUndoneWholeAndTheImportGoesOn)
{
    // A maker too long for its column (refused, not cut: the session is strict), and a
    // category name too long, found only after the row's product was written.
    ImportCells longMaker = fullRow();
    // Column 7 is the maker. The price and category are changed too, so that the checks can show
    // none of this row was kept.
    longMaker[7] = QString(300, u'M');
    longMaker[142] = u"1"_s;
    longMaker[118] = u"Refused/Only"_s;
    // This row's product insert succeeds; only its 300-character category name fails later. Its
    // stock flag "Raktáron" must then disappear with it.
    ImportCells longCategory{{1, u"3"_s}, {10, u"Raktáron"_s}, {118, u"Laptop/"_s + QString(300, u'n')}};
    ImportCells plain{{1, u"2"_s}, {118, u"Laptop"_s}};
    const import::ImportOutcome outcome = import({plain, longMaker, longCategory});
    ASSERT_EQ(outcome.failure, QString());
    // Only the plain row remains. Its "Laptop" category is the single one created; "Refused/Only"
    // never is.
    EXPECT_EQ(outcome.productsAdded, 1);
    EXPECT_EQ(outcome.categoriesCreated, 1);
    ASSERT_EQ(outcome.refused.size(), 2);
    EXPECT_EQ(outcome.refused.at(0).sheetRow, 3);
    EXPECT_TRUE(outcome.refused.at(0).reason.contains(u"gyarto"_s)) << outcome.refused.at(0).reason.toStdString();
    EXPECT_EQ(outcome.refused.at(1).sheetRow, 4);
    EXPECT_TRUE(outcome.refused.at(1).reason.contains(u"cat_category_name"_s))
        << outcome.refused.at(1).reason.toStdString();
    const QString id = db->scalar(u"SELECT id FROM laptop_adatbazis"_s);
    EXPECT_EQ(db->rows(u"SELECT sorszam FROM laptop_adatbazis"_s), u"2"_s);
    EXPECT_EQ(db->rows(u"SELECT fix_product_id, fix_ar_hu FROM fix_arak"_s), id + u"|0"_s);
    EXPECT_EQ(db->count(u"product_valuta"_s), 1);
    // No stock row remains, although the third row asked for one: the whole row was undone, not
    // only its category.
    EXPECT_EQ(db->count(u"product_raktaron"_s), 0);
    EXPECT_EQ(db->rows(u"SELECT cat_category_name FROM categories"_s), u"Laptop"_s);
    EXPECT_EQ(db->rows(u"SELECT prod_cat_product_id FROM product_categories"_s), id);
    EXPECT_EQ(db->count(u"laptop_adatbazis_forditasok"_s), 0);
    // One ERROR line per refused row.
    EXPECT_EQ(progress.lines.filter(u"ERROR - "_s).size(), 2);
    EXPECT_TRUE(import::summaryText(outcome, false).contains(u"Rows refused: 2\nRow 3 (1001): "_s));
}

// A progress that runs a step of the test when a statement is about to be sent.
class WatchingProgress : public RecordingProgress {
public:
    std::function<void(const QString&)> onLog;
    // The callback runs after the line is recorded, so the line is already in lines when the test
    // acts on it.
    void log(const QString& line) override
    {
        RecordingProgress::log(line);
        if (onLog)
            onLog(line);
    }
};

TEST_F(CatalogueImportTest, SessionLostHalfWay_UndoesEverythingTheEmptyingIncluded)
{
    db->exec(u"INSERT INTO laptop_adatbazis (sorszam) VALUES ('OLD-1')"_s);
    db->exec(u"INSERT INTO fix_arak VALUES (NULL, LAST_INSERT_ID(), '0', '1', '2', '3')"_s);
    db->exec(u"INSERT INTO categories VALUES (NULL, 'Laptop', '0', '-1')"_s);
    db->exec(u"INSERT INTO laptop_adatbazis_forditasok VALUES (NULL, 'Táska', 'SK', 'Taška')"_s);
    const QString before = snapshot();
    shell::Connection& importing = db->connection();
    // The server thread id is what KILL takes, sent from the second connection opened below.
    const qint64 session = importing.serverThreadId();
    std::unique_ptr<shell::Connection> other = importing.openWorkingConnection();
    WatchingProgress watcher;
    // The session is killed as the insert for serial 3 is logged, while the import is in progress
    // and after the emptying.
    watcher.onLog = [&](const QString& line) {
        if (line.startsWith(u"INSERT INTO laptop_adatbazis VALUES (NULL, '3'"_s))
            shell::Query(*other).exec(u"KILL "_s + QString::number(session) + u";"_s);
    };
    import::ImportOptions clean;
    clean.clean = true;
    // Emptying the dictionary too means the Táska entry must also come back through the rollback.
    clean.emptyDictionary = true;
    const import::ImportOutcome outcome = import({fullRow(), {{1, u"3"_s}}}, clean, &watcher);
    // Both rows go to the server together: the failure names them.
    EXPECT_TRUE(outcome.failure.startsWith(u"Rows 2 to 3: "_s)) << outcome.failure.toStdString();
    EXPECT_TRUE(outcome.refused.isEmpty());
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(import::summaryText(outcome, false).startsWith(u"Nothing was imported: the database is as it was before.\n"_s));
}

// The server ends the import's transaction in a deadlock with another session: nothing
// of the import stands, and nothing after it is written outside the transaction.
TEST_F(CatalogueImportTest, Deadlock_EndsTheWholeImportAndWritesNothing)
{
    db->exec(u"INSERT INTO laptop_adatbazis (sorszam) VALUES ('OLD-1')"_s);
    db->exec(u"INSERT INTO product_raktaron VALUES (NULL, '0', LAST_INSERT_ID())"_s);
    db->exec(u"INSERT INTO fix_arak VALUES (NULL, LAST_INSERT_ID(), '0', '1', '2', '3')"_s);
    // The other session's 20000 inserts make it the larger transaction, which the test's comment
    // says the server keeps.
    db->exec(u"DELETE FROM exclusion_warehouse"_s);
    const QString before = snapshot();
    // The gap above this id is where the import's new laptops go, so a lock on it blocks the
    // import's first insert.
    const QString top = db->scalar(u"SELECT MAX(id) FROM laptop_adatbazis"_s);

    // The other session holds the gap above the last laptop, then, once the import waits
    // for it, asks for the stock rows the import has emptied. Having written far more,
    // it is the one the server keeps.
    std::atomic<bool> importWaits = false;
    std::atomic<bool> otherReady = false;
    QString otherError;
    std::unique_ptr<QThread> other(QThread::create([&] {
        shell::Connection connection;
        connection.open(db->settings());
        shell::Query q(connection);
        // A 20 s lock wait outlasts the 400 ms pause, so the other session waits instead of timing
        // out before the deadlock.
        q.exec(u"SET SESSION innodb_lock_wait_timeout = 20;"_s);
        q.exec(u"START TRANSACTION;"_s);
        q.exec(u"INSERT INTO exclusion_warehouse SELECT NULL, seq, 'HU', 'x' FROM seq_1_to_20000;"_s);
        q.exec(u"SELECT id FROM laptop_adatbazis WHERE id > "_s + top + u" FOR UPDATE;"_s);
        otherReady = true;
        // The loop waits up to 30 s for the import's first laptop insert. The 400 ms after it give
        // the import time to block on the gap lock.
        for (int waited = 0; !importWaits && waited < 30000; waited += 5)
            QThread::msleep(5);
        QThread::msleep(400);
        // Asking for the stock rows the emptying has locked closes the cycle: each session now
        // waits for the other.
        if (!q.exec(u"SELECT * FROM product_raktaron FOR UPDATE;"_s))
            otherError = q.errorText();
        q.exec(u"ROLLBACK;"_s);
    }));
    other->start();
    // The import must not start before the gap lock is held, or its insert would not wait.
    while (!otherReady)
        QThread::msleep(5);

    WatchingProgress watcher;
    watcher.onLog = [&](const QString& line) {
        // The insert is logged before it is sent, so the flag is set just before the import
        // blocks.
        if (line.startsWith(u"INSERT INTO laptop_adatbazis"_s))
            importWaits = true;
    };
    import::ImportOptions clean;
    clean.clean = true;
    const import::ImportOutcome outcome = import({fullRow(), {{1, u"2"_s}}, {{1, u"3"_s}}}, clean, &watcher);
    // The thread is joined before the checks, so its rollback is done before the snapshot.
    other->wait();
    // The other session's query succeeding shows that the server chose the import as the deadlock
    // victim.
    EXPECT_EQ(otherError, QString());
    EXPECT_TRUE(outcome.failure.contains(u"Deadlock"_s)) << outcome.failure.toStdString();
    EXPECT_TRUE(outcome.databaseFailure);
    EXPECT_TRUE(outcome.refused.isEmpty());
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CatalogueImportTest, AnotherLongWriterRunning_NothingIsImported)
{
    // The test takes a catalogue lock through the same connection, which holds it for the rest of
    // the test.
    shell::CatalogueLock fix(db->connection(), shell::CatalogueWriter::Fix);
    ASSERT_TRUE(fix.isHeld());
    import::ImportOptions clean;
    clean.clean = true;
    // The old row is inserted after the lock is taken; it must survive the refused clean import.
    db->exec(u"INSERT INTO laptop_adatbazis (sorszam) VALUES ('OLD-1')"_s);
    const import::ImportOutcome outcome = import({{{1, u"1"_s}}}, clean);
    // The busy text names the writer that holds the lock.
    EXPECT_EQ(outcome.failure, shell::catalogueBusyText(u"FIX"_s));
    EXPECT_EQ(db->rows(u"SELECT sorszam FROM laptop_adatbazis"_s), u"OLD-1"_s);
}

TEST_F(CatalogueImportTest, CleanImport_EmptiesTheLaptopsButKeepsIdsAccessoriesAndTheDictionary)
{
    db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam) VALUES (500, 'OLD-1')"_s);
    db->exec(u"INSERT INTO product_raktaron VALUES (NULL, '0', '500'), (NULL, '1', '7')"_s);
    db->exec(u"INSERT INTO product_categories VALUES (NULL, '0', '500', '1'), (NULL, '1', '7', '3')"_s);
    db->exec(u"INSERT INTO laptop_adatbazis_forditasok VALUES (NULL, 'Táska', 'SK', 'Taška')"_s);
    // Both marker tables lie outside catalogueTables, so they are cleared here by hand.
    db->truncate({u"a_betu"_s, u"b_betu"_s});
    db->exec(u"INSERT INTO a_betu VALUES (NULL, '500'), (NULL, '501')"_s);
    db->exec(u"INSERT INTO b_betu VALUES (NULL, '500')"_s);
    import::ImportOptions clean;
    clean.clean = true;
    const import::ImportOutcome outcome = import({{{1, u"9"_s}}}, clean);
    // The markers went with the products they named.
    EXPECT_EQ(db->count(u"a_betu"_s) + db->count(u"b_betu"_s), 0);
    ASSERT_EQ(outcome.failure, QString());
    // A new id: rows another table still holds for product 500 stay with nobody.
    EXPECT_EQ(db->rows(u"SELECT id > 500, sorszam FROM laptop_adatbazis"_s), u"1|9"_s);
    // Only type 0 rows, the laptops, are emptied; the type 1 rows for product 7 stay.
    EXPECT_EQ(db->rows(u"SELECT prod_rak_product_type_id, prod_rak_product_id FROM product_raktaron"_s), u"1|7"_s);
    EXPECT_EQ(db->rows(u"SELECT prod_cat_type_id, prod_cat_product_id FROM product_categories"_s), u"1|7"_s);
    // The dictionary survives a clean import unless emptyDictionary is set, as the second import
    // below shows.
    EXPECT_EQ(db->count(u"laptop_adatbazis_forditasok"_s), 1);
    EXPECT_TRUE(import::emptyingQuestion().startsWith(u"Truncate table?\r\r"_s));

    clean.emptyDictionary = true;
    ASSERT_EQ(import({{{1, u"10"_s}}}, clean).failure, QString());
    EXPECT_EQ(db->count(u"laptop_adatbazis_forditasok"_s), 0);
    EXPECT_EQ(db->rows(u"SELECT sorszam FROM laptop_adatbazis"_s), u"10"_s);
}

TEST_F(CatalogueImportTest, DryRunAndEmptyWorkbook_WriteNothing)
{
    db->exec(u"INSERT INTO laptop_adatbazis (sorszam) VALUES ('OLD-1')"_s);
    db->exec(u"INSERT INTO categories VALUES (NULL, 'Laptop', '0', '-1')"_s);
    const QString before = snapshot();
    import::ImportOptions options;
    options.clean = true;
    options.dryRun = true;
    const import::ImportOutcome outcome = import({fullRow(), {{1, u"2"_s}, {118, u"Laptop"_s}}}, options);
    EXPECT_EQ(outcome.failure, QString());
    EXPECT_EQ(outcome.rowsRead, 2);
    EXPECT_EQ(outcome.productsAdded, 2);
    // The counts are what a real run would do. The emptying would remove the old "Laptop", so the
    // full row's four nodes all count as new.
    EXPECT_EQ(outcome.categoriesCreated, 4); // the old "Laptop" goes with the emptying
    EXPECT_EQ(outcome.translationsAdded, 8);
    // A dry run leaves every table as it was, clean included.
    EXPECT_EQ(snapshot(), before);
    EXPECT_TRUE(import::summaryText(outcome, true).contains(u"Products to add: 2"_s));
    // The first row as the layout reads it, column by column.
    EXPECT_TRUE(import::summaryText(outcome, true)
                    .contains(u"Row 2 as it is read (column, heading, field, value):\n1\tC1\tsorszam\t1001\n"
                              u"4\tC4\tnagyraktar\twww.hrp.hu\n7\tC7\tgyarto\t  HP  \n"_s))
        << import::summaryText(outcome, true).toStdString();
    EXPECT_TRUE(outcome.firstRow.contains(u"183\tC183\tkedvezmenyek (SK)\t5"_s));

    // Row 2 without a serial: nothing is read, and nothing is emptied.
    options.dryRun = false;
    // With no serial in row 2, reading stops at once: no rows are read, and the clean option
    // empties nothing.
    const import::ImportOutcome empty = import({{{4, u"Ipon"_s}}}, options);
    EXPECT_EQ(empty.failure, QString());
    EXPECT_EQ(empty.rowsRead, 0);
    EXPECT_EQ(snapshot(), before);
}

} // namespace
