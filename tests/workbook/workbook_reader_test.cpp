/*
 * Tests the workbook reader, which returns the active sheet of an xlsx or xlsm file as cells with
 * a content text, a displayed text and, for some cells, a value. Workbooks come from three
 * sources: libxlsxwriter, the project's own WorkbookWriter, and hand-built packages that handMade
 * assembles and writeZip writes, so the XML can be shaped directly. readActiveSheet is checked on
 * cell kinds, number formats, dates and escapes, and on refusing malformed or oversized input
 * under tight WorkbookLimits with a clear message. SheetReader is checked on streaming rows,
 * rewinding and changing the columns read between rows, and formatNumber is checked on its own.
 */
#include <xlsxwriter.h>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/qt_printers.h"
#include "support/zip_writer.h"
#include "workbook/workbook_reader.h"
#include "workbook/workbook_writer.h"

using namespace Qt::StringLiterals;
using workbook::readActiveSheet;
using workbook::Sheet;

namespace {

using Members = QList<std::pair<QString, QByteArray>>;
using testing_support::writeZip;

// A workbook written by libxlsxwriter: every kind of cell the catalogue workbooks hold.
void writeWithLibrary(const char* path, bool macro, const QString& vbaPath = {})
{
    // ASSERT_ macros here only return from this helper; the calling test goes on, and its own read
    // assertion then reports the failure.
    lxw_workbook* book = workbook_new(path);
    ASSERT_NE(book, nullptr);
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Laptops");
    // Four number formats, each used for one cell of row 2, so each displayed text can be compared
    // with the raw content.
    lxw_format* decimal = workbook_add_format(book);
    format_set_num_format(decimal, "#,##0.00");
    lxw_format* whole = workbook_add_format(book);
    format_set_num_format(whole, "0");
    lxw_format* percent = workbook_add_format(book);
    format_set_num_format(percent, "0%");
    lxw_format* text = workbook_add_format(book);
    format_set_num_format(text, "@");
    // libxlsxwriter counts rows and columns from 0 while the reader counts from 1, so (1, 1) here
    // is read back as row 2, column 2.
    worksheet_write_string(sheet, 0, 0, "Sorszám", nullptr);
    worksheet_write_string(sheet, 1, 0, "NB-0001 ő", nullptr);
    worksheet_write_number(sheet, 1, 1, 1234.5, nullptr);
    worksheet_write_number(sheet, 1, 2, 1234.5, decimal);
    worksheet_write_number(sheet, 1, 3, 2.5, whole);
    worksheet_write_number(sheet, 1, 4, 0.05, percent);
    worksheet_write_string(sheet, 1, 5, "007", text);
    // A formula with its cached result 2469: content keeps the formula text and displayed shows
    // the cached value.
    worksheet_write_formula_num(sheet, 1, 6, "=B2*2", nullptr, 2469);
    worksheet_write_boolean(sheet, 1, 7, 1, nullptr);
    // Index 183 reads back as column 184, far past the last filled column 8, to check a wide row.
    worksheet_write_string(sheet, 1, 183, "far right", nullptr); // column 184
    // Row index 2 is skipped, so sheet row 3 reads as empty and lastRow becomes 4.
    worksheet_write_string(sheet, 3, 0, "after a gap", nullptr);
    // Only the .xlsm run attaches the macro file; the reader must still find the same sheet.
    if (macro) {
        ASSERT_EQ(workbook_add_vba_project(book, QFile::encodeName(vbaPath).constData()), LXW_NO_ERROR);
    }
    ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
}

TEST(WorkbookReaderTest, LibraryWrittenWorkbook_ContentAndDisplayedTexts)
{
    QTemporaryDir dir;
    const QString vba = dir.filePath(u"vbaProject.bin"_s);
    QFile bin(vba);
    ASSERT_TRUE(bin.open(QIODevice::WriteOnly));
    bin.write(QByteArray("\xD0\xCF\x11\xE0 not a real macro", 21));
    bin.close();

    // The same content is written and read once as .xlsx and once as .xlsm; the name's extension
    // decides whether the macro file is attached.
    for (const QString& name : {u"book.xlsx"_s, u"book.xlsm"_s}) {
        SCOPED_TRACE(name.toStdString());
        const QString path = dir.filePath(name);
        writeWithLibrary(QFile::encodeName(path).constData(), name.endsWith(u"xlsm"_s), vba);
        QString error;
        const std::optional<Sheet> sheet = readActiveSheet(path, &error);
        ASSERT_TRUE(sheet) << error.toStdString();
        EXPECT_EQ(sheet->name(), u"Laptops"_s);
        // Rows 1, 2 and 4 hold cells, so lastRow is 4 even though row 3 is empty.
        EXPECT_EQ(sheet->lastRow(), 4);
        struct Expected {
            int row, column;
            QString content, displayed;
        };
        // Rows and columns count from 1. Numbers change only in their displayed text: 2.5 under
        // format 0 shows 3, 0.05 under 0% shows 5%, and 1234.5 under #,##0.00 gains a separator
        // and two decimals.
        const Expected cells[] = {
            {1, 1, u"Sorszám"_s, u"Sorszám"_s},
            {2, 1, u"NB-0001 ő"_s, u"NB-0001 ő"_s},
            {2, 2, u"1234.5"_s, u"1234.5"_s},       // General
            {2, 3, u"1234.5"_s, u"1,234.50"_s},     // #,##0.00
            {2, 4, u"2.5"_s, u"3"_s},               // 0: halves away from zero
            {2, 5, u"0.05"_s, u"5%"_s},
            {2, 6, u"007"_s, u"007"_s},             // text format keeps the zeros
            {2, 7, u"=B2*2"_s, u"2469"_s},          // formula and its cached value
            {2, 8, u"TRUE"_s, u"TRUE"_s},
            {2, 9, QString(), QString()},           // a gap
            {2, 184, u"far right"_s, u"far right"_s},
            {3, 1, QString(), QString()},
            {4, 1, u"after a gap"_s, u"after a gap"_s},
        };
        for (const Expected& c : cells) {
            // The row and column are streamed into failure output so a failing cell can be found.
            EXPECT_EQ(sheet->content(c.row, c.column), c.content) << c.row << "/" << c.column;
            EXPECT_EQ(sheet->displayed(c.row, c.column), c.displayed) << c.row << "/" << c.column;
        }
    }
}

// Minimal package parts. The root relationship points at xl/workbook.xml, which lists two sheets
// and makes the second tab active.
const QByteArray contentTypes = R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
const QByteArray rootRels =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
// activeTab counts from 0, so activeTab="1" selects the sheet named Current, whose relationship
// rId2 leads to sheet2.xml.
const QByteArray workbookXml =
    R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)"
    R"(<bookViews><workbookView activeTab="1"/></bookViews><sheets><sheet name="Old" sheetId="1" r:id="rId1"/><sheet name="Current" sheetId="2" r:id="rId2"/></sheets></workbook>)";
// sheet1's target is relative to xl/ while sheet2's is absolute from the package root; reading
// Current needs the absolute form resolved.
const QByteArray workbookRels =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="/xl/worksheets/sheet2.xml"/>)"
    R"(<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";
// Shared string 1 is rich text whose runs join to "Rich text"; the phonetic hint in rPh is not
// part of the expected text.
const QByteArray sharedStrings =
    R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">)"
    R"(<si><t>plain</t></si><si><r><rPr><b/></rPr><t>Rich </t></r><r><t xml:space="preserve">text</t></r><rPh><t>hint</t></rPh></si></sst>)";
const QByteArray oldSheet =
    R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData><row r="1"><c r="A1" t="s"><v>0</v></c></row></sheetData></worksheet>)";

// Wraps row XML in a worksheet without checking it, so a test can produce broken XML on purpose.
QByteArray sheetXml(const QByteArray& rows)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
        + rows + "</sheetData></worksheet>";
}

// Builds every member of a complete package with the given rows as the active sheet. strings
// replaces only sharedStrings.xml, and sheet1 always holds oldSheet.
Members handMade(const QByteArray& rows, const QByteArray& strings = sharedStrings)
{
    return {{u"[Content_Types].xml"_s, contentTypes},       {u"_rels/.rels"_s, rootRels},
            {u"xl/workbook.xml"_s, workbookXml},             {u"xl/_rels/workbook.xml.rels"_s, workbookRels},
            {u"xl/sharedStrings.xml"_s, strings},            {u"xl/worksheets/sheet1.xml"_s, oldSheet},
            {u"xl/worksheets/sheet2.xml"_s, sheetXml(rows)}};
}

TEST(WorkbookReaderTest, HandMadePackage_ActiveTabInlineRichSharedFormulaAndCellsWithoutReference)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"hand.xlsx"_s);
    // The active sheet's four rows cover inline and rich inline strings, shared and rich shared
    // strings, cells and a row without references, an error cell, a boolean, a string formula and
    // a shared formula.
    writeZip(path, handMade(
        R"(<row r="1"><c r="A1" t="inlineStr"><is><t>inline</t></is></c><c r="B1" t="s"><v>1</v></c>)"
        R"(<c r="C1" t="inlineStr"><is><r><t>in</t></r><r><t>-rich</t></r></is></c></row>)"
        // cells and a row without their references follow the ones before them
        R"(<row><c t="s"><v>0</v></c><c><v>42</v></c><c r="E2"><v>7</v></c><c t="e"><v>#N/A</v></c></row>)"
        R"(<row r="3"><c r="A3"><f t="shared" ref="A3:A4" si="0">B2+1</f><v>43</v></c><c r="B3" t="b"><v>0</v></c>)"
        R"(<c r="C3" t="str"><f>"x"&amp;"y"</f><v>xy</v></c></row>)"
        R"(<row r="4"><c r="A4"><f t="shared" si="0"/><v>44</v></c></row>)"));
    QString error;
    const std::optional<Sheet> sheet = readActiveSheet(path, &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    EXPECT_EQ(sheet->name(), u"Current"_s);
    // Row 2 has no reference, so it follows row 1. Its first two cells take columns 1 and 2, E2
    // sets column 5 by its own reference, and the error cell after it takes column 6.
    const struct {
        int row, column;
        QString content, displayed;
    } cells[] = {
        {1, 1, u"inline"_s, u"inline"_s},   {1, 2, u"Rich text"_s, u"Rich text"_s},
        {1, 3, u"in-rich"_s, u"in-rich"_s}, {2, 1, u"plain"_s, u"plain"_s},
        {2, 2, u"42"_s, u"42"_s},           {2, 5, u"7"_s, u"7"_s},
        {2, 6, u"#N/A"_s, u"#N/A"_s},       {3, 1, u"=B2+1"_s, u"43"_s},
        {3, 2, u"FALSE"_s, u"FALSE"_s},     {3, 3, u"=\"x\"&\"y\""_s, u"xy"_s},
        {4, 1, u"44"_s, u"44"_s}, // a shared formula's dependent: its cached value
    };
    for (const auto& c : cells) {
        EXPECT_EQ(sheet->content(c.row, c.column), c.content) << c.row << "/" << c.column;
        EXPECT_EQ(sheet->displayed(c.row, c.column), c.displayed) << c.row << "/" << c.column;
    }
}

TEST(WorkbookReaderTest, MalformedInput_IsRefusedWithAClearMessage)
{
    QTemporaryDir dir;
    // One inline text of 200000 spaces makes the inflated sheet larger than the 100000-byte limit
    // set below.
    const QByteArray bombRow = R"(<row r="1"><c r="A1" t="inlineStr"><is><t>)" + QByteArray(200000, ' ')
        + "</t></is></c></row>";
    // Takes the members by value and drops the one named, giving a package that lacks that part.
    const auto without = [](Members members, const QString& name) {
        members.removeIf([&](const auto& m) { return m.first == name; });
        return members;
    };
    // Each case expects readActiveSheet to return nullopt with an error containing the given
    // fragment. Some fragments hold only part of the message; the shared-strings size case, for
    // example, checks just the part name.
    const struct {
        const char* name;
        Members members;
        QString message;
    } cases[] = {
        {"missing workbook part", without(handMade({}), u"xl/workbook.xml"_s), u"has no part xl/workbook.xml"_s},
        {"missing sheet part", without(handMade({}), u"xl/worksheets/sheet2.xml"_s),
         u"has no part xl/worksheets/sheet2.xml"_s},
        {"broken sheet XML", handMade(R"(<row r="1"><c r="A1"><v>1</v></row>)"),
         u"xl/worksheets/sheet2.xml is not well-formed XML"_s},
        {"huge shared-string count",
         handMade({}, R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" uniqueCount="2000000000"><si><t>a</t></si></sst>)"),
         u"claims 2000000000 shared strings"_s},
        {"missing shared string", handMade(R"(<row r="1"><c r="A1" t="s"><v>9</v></c></row>)"),
         u"cell R1C1 of xl/worksheets/sheet2.xml refers to shared string \"9\""_s},
        {"decompression bomb", handMade(bombRow), u"inflates to more than 100000 bytes"_s},
        {"shared strings bomb",
         handMade({}, R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>)" + QByteArray(200000, ' ')
                          + "</t></si></sst>"),
         u"xl/sharedStrings.xml in "_s},
        {"too many shared strings",
         handMade({}, R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si/><si/><si/><si/><si/></sst>)"),
         u"holds more than 4 shared strings"_s},
        {"shared strings too long",
         handMade({}, R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>)" + QByteArray(600, 'x')
                          + "</t></si></sst>"),
         u"holds more than 500 characters of shared strings"_s},
        {"rows out of order", handMade(R"(<row r="3"><c r="A3"><v>1</v></c></row><row r="2"><c r="A2"><v>1</v></c></row>)"),
         u"row 2 of xl/worksheets/sheet2.xml comes after row 3"_s},
    };
    // Tight limits make each size case fail on small input: five empty si entries exceed 4
    // strings, and 600 characters exceed 500.
    workbook::WorkbookLimits limits;
    limits.maxPartBytes = 100000;
    limits.maxSheetBytes = 100000;
    limits.maxSharedStrings = 4;
    limits.maxSharedCharacters = 500;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file named after it, so the archives do not overwrite one
        // another.
        const QString path = dir.filePath(QString::fromUtf8(c.name) + u".xlsx"_s);
        writeZip(path, c.members);
        QString error;
        EXPECT_EQ(readActiveSheet(path, &error, limits), std::nullopt);
        EXPECT_TRUE(error.contains(c.message)) << error.toStdString();
    }

    // A text file with an xlsx name must be refused as not a ZIP archive; the default limits apply
    // here.
    const QString text = dir.filePath(u"notes.xlsx"_s);
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Sorszam;Nev\n");
    file.close();
    QString error;
    EXPECT_EQ(readActiveSheet(text, &error), std::nullopt);
    EXPECT_TRUE(error.contains(u"cannot be read as a ZIP archive"_s)) << error.toStdString();
}

TEST(WorkbookReaderTest, RoundTrip_WhatTheWriterWritesReadsBackAsWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"listing.xlsx"_s);
    // Texts that are easy to misread: leading zeros, a formula-like =1+1, a number-like 1E5, XML
    // special characters, accented letters, an empty cell, and tabs, newlines and padding; each
    // must read back unchanged.
    const QList<QStringList> rows{
        {u"id"_s, u"sorszam"_s, u"nev"_s, u"netto_darabar"_s},
        {u"1"_s, u"007"_s, u"HP ProBook 450 \"G1\" 'x' & <y>"_s, u"1234.5"_s},
        {u"2"_s, u"=1+1"_s, QString(), u"-0.25"_s},
        {u"3"_s, u"1E5"_s, u"árvíztűrő tükörfúrógép ĎŤ"_s, u"  padded\tand\nbroken  "_s},
    };
    workbook::WorkbookWriter writer(path);
    QString error;
    ASSERT_TRUE(writer.open(&error)) << error.toStdString();
    for (const QStringList& row : rows)
        ASSERT_TRUE(writer.appendRow(row));
    ASSERT_TRUE(writer.commit(&error)) << error.toStdString();

    const std::optional<Sheet> sheet = readActiveSheet(path, &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    // lastRow counts from 1 and must equal the number of rows written, header included.
    ASSERT_EQ(sheet->lastRow(), rows.size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows.at(r).size(); ++c)
            EXPECT_EQ(sheet->content(r + 1, c + 1), rows.at(r).at(c)) << r << "/" << c;
}

// Cells as current spreadsheet programs write them: ISO dates in "d" cells, numbers in
// date formats, the format's _xHHHH_ escapes, formulas with and without a stored result.
TEST(WorkbookReaderTest, DatesEscapesAndFormulaValues_ReadAsTheSheetMeansThem)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"dates.xlsx"_s);
    // Row 1 covers dates, times and the _xHHHH_ escapes; row 2 covers formulas with and without a
    // stored result and a number under built-in format 4.
    Members members = handMade(
        R"(<row r="1"><c r="A1" t="d"><v>2025-01-15</v></c><c r="B1" s="1"><v>45672</v></c>)"
        R"(<c r="C1" s="2"><v>45672.4375</v></c><c r="D1" s="3"><v>0.75</v></c><c r="E1" s="4"><v>45672</v></c>)"
        R"(<c r="F1" t="s"><v>2</v></c><c r="G1" t="s"><v>3</v></c><c r="H1" t="inlineStr"><is><t>a_x000D_b</t></is></c></row>)"
        R"(<row r="2"><c r="A2"><f>1000*1.5</f><v>1500</v></c><c r="B2"><f>1000*1.5</f></c>)"
        R"(<c r="C2" t="str"><f>"FORM"&amp;"2"</f><v>FORM2</v></c><c r="D2" s="4"><v>1234.5</v></c></row>)",
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><si><t>plain</t></si><si><t>x</t></si>)"
        R"(<si><t>_x0041_BC</t></si><si><t>_x005F_x0041_</t></si></sst>)");
    // A cell's s attribute picks an xf. Index 1 uses built-in format 14 (a date), 2 and 3 the
    // custom date-time and time formats 164 and 165, and 4 uses built-in format 4.
    members.append({u"xl/styles.xml"_s,
                    R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
                    R"(<numFmts><numFmt numFmtId="164" formatCode="yyyy\-mm\-dd\ hh:mm"/><numFmt numFmtId="165" formatCode="[$-409]h:mm\ AM/PM;@"/></numFmts>)"
                    R"(<cellXfs><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/><xf numFmtId="4"/></cellXfs></styleSheet>)"});
    // handMade's relationships list no styles part, so one pointing at styles.xml is spliced into
    // the workbook relationships before writing.
    for (auto& [name, content] : members)
        if (name == u"xl/_rels/workbook.xml.rels"_s)
            content.replace("</Relationships>",
                            R"(<Relationship Id="rId9" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)");
    writeZip(path, members);
    QString error;
    const std::optional<Sheet> sheet = readActiveSheet(path, &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    // Date and time cells come out in ISO form whatever their format code: serial 45672 reads as
    // 2025-01-15, the fraction .4375 adds 10:30 (0.4375 × 24 = 10.5 hours), and 0.75 is 18:00. The
    // same serial under format 4 stays a number.
    const struct {
        int row, column;
        QString content, displayed, value;
    } cells[] = {
        {1, 1, u"2025-01-15"_s, u"2025-01-15"_s, u"2025-01-15"_s},
        {1, 2, u"2025-01-15"_s, u"2025-01-15"_s, u"2025-01-15"_s},
        {1, 3, u"2025-01-15T10:30:00"_s, u"2025-01-15T10:30:00"_s, u"2025-01-15T10:30:00"_s},
        {1, 4, u"18:00:00"_s, u"18:00:00"_s, u"18:00:00"_s},
        {1, 5, u"45672"_s, u"45,672.00"_s, u"45672"_s},
        {1, 6, u"ABC"_s, u"ABC"_s, u"ABC"_s},
        {1, 7, u"_x0041_"_s, u"_x0041_"_s, u"_x0041_"_s},
        {1, 8, u"a\rb"_s, u"a\rb"_s, u"a\rb"_s},
        {2, 1, u"=1000*1.5"_s, u"1500"_s, u"1500"_s},
        {2, 2, u"=1000*1.5"_s, QString(), QString()},
        {2, 3, u"=\"FORM\"&\"2\""_s, u"FORM2"_s, u"FORM2"_s},
        {2, 4, u"1234.5"_s, u"1,234.50"_s, u"1234.5"_s},
    };
    for (const auto& c : cells) {
        SCOPED_TRACE(testing::Message() << c.row << "/" << c.column);
        const workbook::SheetCell* cell = sheet->cell(c.row, c.column);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->content, c.content);
        EXPECT_EQ(cell->displayed, c.displayed);
        EXPECT_EQ(cell->value, c.value);
        // For these cells, the formula flag is set exactly when content starts with '='.
        EXPECT_EQ(cell->formula, c.content.startsWith(u'='));
    }
}

// The sheet is read as it is asked for, and again from its start.
TEST(WorkbookReaderTest, SheetReader_StreamsRowsAndRewindsReadingTheColumnsAsked)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"stream.xlsx"_s);
    // Row 2's cells are out of column order, row 3 is empty and row 4 is absent altogether.
    writeZip(path, handMade(R"(<row r="2"><c r="B2"><v>2</v></c><c r="A2"><v>1</v></c></row><row r="3"/>)"
                            R"(<row r="5"><c r="A5" t="s"><v>0</v></c></row>)"));
    QString error;
    // SheetReader::open returns null on failure and puts the reason in error.
    const std::unique_ptr<workbook::SheetReader> reader = workbook::SheetReader::open(path, &error);
    ASSERT_TRUE(reader) << error.toStdString();
    EXPECT_EQ(reader->name(), u"Current"_s);
    // The second pass reads column 2 only; the third every column again.
    const QList<QStringList> expected{{u"2:1=1,2=2"_s, u"5:1=plain"_s}, {u"2:2=2"_s}, {u"2:1=1,2=2"_s, u"5:1=plain"_s}};
    for (int pass = 0; pass < 3; ++pass) {
        SCOPED_TRACE(pass);
        // An empty list means every column; pass 1 asks for column 2 alone.
        reader->readOnlyColumns(pass == 1 ? QList<int>{2} : QList<int>{});
        QStringList seen;
        workbook::SheetRow row;
        while (reader->next(row)) {
            QStringList cells;
            for (const workbook::SheetCell& c : row.cells)
                cells.append(QString::number(c.column) + u'=' + c.content);
            seen.append(QString::number(row.number) + u':' + cells.join(u','));
        }
        EXPECT_EQ(reader->error(), QString());
        // Cells sorted by column; the empty row left out.
        EXPECT_EQ(seen, expected.at(pass));
        // Rewinding must succeed, so the next pass starts again from the first row.
        ASSERT_TRUE(reader->rewind());
    }
}

// A sheet larger than the pieces it is parsed in: texts and entities cut across pieces
// read whole; the columns asked for change between rows, narrower and wider again.
TEST(WorkbookReaderTest, SheetReader_RowsAcrossPiecesAndColumnsAskedMidWay)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"long.xlsx"_s);
    // The assertion below makes sure the sheet XML exceeds 3 × 256 KiB, so rows and entities fall
    // across parsing pieces.
    constexpr int rows = 6000;
    QByteArray data;
    for (int r = 1; r <= rows; ++r) {
        const QByteArray n = QByteArray::number(r);
        // Row n holds "item n" with a named entity and a numeric one, the number n, and the
        // formula B<n>*2 cached as 2n; row 7, for example, holds =B7*2 with value 14.
        data += "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>item " + n
            + " &amp; &#x151;</t></is></c><c r=\"B" + n + "\"><v>" + n + "</v></c><c r=\"C" + n
            + "\"><f>B" + n + "*2</f><v>" + QByteArray::number(2 * r) + "</v></c></row>";
    }
    ASSERT_GT(data.size(), 3 * 256 * 1024);
    writeZip(path, handMade(data));
    QString error;
    const std::unique_ptr<workbook::SheetReader> reader = workbook::SheetReader::open(path, &error);
    ASSERT_TRUE(reader) << error.toStdString();
    // Rows 1 to 10 and 21 to 30 are asked for column 2 only; the others whole.
    reader->readOnlyColumns({2});
    workbook::SheetRow row;
    int read = 0;
    // A change of columns inside the loop applies from the next row: all columns after row 10,
    // column 2 only after row 20, all again after row 30, so rows 1–10 and 21–30 have one cell.
    while (reader->next(row)) {
        ++read;
        ASSERT_EQ(row.number, read);
        const QString n = QString::number(read);
        const bool narrow = read <= 10 || (read > 20 && read <= 30);
        ASSERT_EQ(row.cells.size(), narrow ? 1 : 3) << read;
        EXPECT_EQ(row.content(2), n);
        if (!narrow) {
            EXPECT_EQ(row.content(1), u"item "_s + n + u" & \u0151"_s);
            EXPECT_EQ(row.content(3), u"=B"_s + n + u"*2"_s);
            EXPECT_EQ(row.cell(3)->value, QString::number(2 * read));
        }
        if (read == 10 || read == 30)
            reader->readOnlyColumns({});
        if (read == 20)
            reader->readOnlyColumns({2});
    }
    EXPECT_EQ(reader->error(), QString());
    // Every one of the 6000 rows must arrive, in order and with no error.
    EXPECT_EQ(read, rows);
}

TEST(WorkbookReaderTest, NumberFormats_AsTheSheetShowsThem)
{
    // Each value with a format code and the text it should show. 0.1 + 0.2 must show 0.3 under
    // General, and 1.005 must show 1.01 although its double lies slightly below 1.005. Dates show
    // in ISO form whatever the code. Serial 60 gives 1900-02-29, the day spreadsheet serials count
    // although that year has none, and 61 gives 1900-03-01.
    const struct {
        double value;
        const char* format;
        const char* shown;
    } cases[] = {
        {1234.5, "General", "1234.5"}, {0.1 + 0.2, "General", "0.3"},  {1234.5, "#,##0", "1,235"},
        {-1234.567, "#,##0.00", "-1,234.57"}, {1.005, "0.00", "1.01"}, {0.125, "0.0%", "12.5%"},
        {42, "@", "42"},                  {45672, "yyyy-mm-dd", "2025-01-15"},
        {45672, "d/m/yyyy", "2025-01-15"}, {60, "yyyy-mm-dd", "1900-02-29"},  {61, "mmm-yy", "1900-03-01"},
        {0.5, "h:mm", "12:00:00"},
    };
    // The format code is streamed into failure output to name the failing case.
    for (const auto& c : cases)
        EXPECT_EQ(workbook::formatNumber(c.value, QString::fromUtf8(c.format)), QString::fromUtf8(c.shown))
            << c.format;
}

} // namespace
