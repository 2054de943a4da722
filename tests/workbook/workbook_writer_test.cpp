/*
 * Tests the workbook export: which strings count as numbers, how ExportArrayToExcel and
 * WorkbookWriter lay cells into the first sheet, that an abandoned or failing write keeps any
 * earlier file and leaves no stray files, and how over-long texts and characters XML cannot carry
 * are cut or escaped and reported. Results are checked three ways: the raw sheet XML pulled from
 * the archive, cells read back through readSheetCells, and readActiveSheet for the decoded text.
 * The writer is driven in the order open, appendRow, commit, after which cutCells and mendedCells
 * report what it changed.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/qt_printers.h"
#include "support/sheet_cells.h"
#include "workbook/workbook_reader.h"
#include "workbook/workbook_writer.h"
#include "workbook/zip_archive.h"

using namespace Qt::StringLiterals;
using testing_support::SheetCell;

namespace {

// The first sheet's XML as the file holds it.
QByteArray sheetXml(const QString& path)
{
    QString error;
    // Each step yields nothing on failure, so a missing archive or member falls through to the
    // single failure report below.
    const auto archive = workbook::ZipArchive::open(path, &error);
    const workbook::ZipMember* sheet = archive ? archive->member(u"xl/worksheets/sheet1.xml"_s) : nullptr;
    // The 1 << 30 byte cap (1,073,741,824) only bounds inflation and is far above any sheet these
    // tests write.
    const auto xml = sheet ? archive->read(*sheet, 1 << 30, &error) : std::nullopt;
    if (!xml)
        ADD_FAILURE() << "no sheet XML in " << path.toStdString() << ": " << error.toStdString();
    // On failure an empty array comes back, so the caller's checks fail instead of crashing.
    return xml.value_or(QByteArray());
}

// "xmllint --noout" says nothing about well-formed XML.
QString xmllint(const QString& path)
{
    QProcess lint;
    lint.start(u"xmllint"_s, {u"--noout"_s, path});
    // This also fails when xmllint cannot be started; the returned message then makes the
    // comparison with "" fail and say why.
    if (!lint.waitForFinished(30000))
        return u"xmllint did not run: "_s + lint.errorString();
    // The result is empty only when the tool printed nothing on stderr and exited with 0; a
    // non-zero exit appends "(failed)" even when stderr is silent.
    return QString::fromUtf8(lint.readAllStandardError()) + (lint.exitCode() == 0 ? QString() : u"(failed)"_s);
}

TEST(WorkbookNumbers, OnlyPlainDecimalsAreNumbers)
{
    struct Case { const char* text; bool number; };
    // Fifteen digits pass and sixteen do not, and a leading zero, exponent, plus sign, comma,
    // space or a point without digits on both sides turns the text into a non-number.
    const Case cases[] = {
        {"0", true}, {"12", true}, {"-12", true}, {"1.5", true}, {"0.05", true}, {"-0.5", true},
        {"123456789012345", true}, {"0.000000000000001", true},
        {"1234567890123456", false}, // 16 digits would not read back as written
        {"007", false}, {"1E5", false}, {"1/2", false}, {"=1+1", false}, {"1 500", false},
        {"1,5", false}, {".5", false}, {"5.", false}, {"+5", false}, {"", false}, {"-", false},
        {" 5", false}, {"5 ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(workbook::isPlainDecimalNumber(QString::fromUtf8(c.text)), c.number) << c.text;
}

TEST(WorkbookWriterTest, CellsArriveAsTypedAndNumbersAsNumbers)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"list.xlsx"_s);
    // 20,000 characters stay under the 32,767 cell limit, so this HTML must arrive whole and as
    // text.
    const QString html = u"<p>"_s + QString(20000, u'x') + u"</p>"_s;
    // A header row, then texts that a spreadsheet could take for a formula, fraction, exponent or
    // number, which must all stay text.
    const workbook::Table table{
        {u"Sorszám"_s, u"Kijelzõ"_s, u"Üzemidõ"_s},
        {u"1"_s, u"=1+1"_s, u"1/2"_s},
        {u"2.50"_s, u"1E5"_s, u"007"_s},
        {u"-3"_s, html, QString()},
    };
    QList<int> gauge;
    // The callback gets a percentage after each row: four rows give 25, 50, 75, 100.
    EXPECT_EQ(workbook::ExportArrayToExcel(table, path, [&](int p) { gauge.append(p); }), QString());
    EXPECT_EQ(gauge, (QList<int>{25, 50, 75, 100}));

    const auto cells = testing_support::readSheetCells(path);
    const QString text = u"inlineStr"_s;
    EXPECT_EQ(cells.value(u"A1"_s), (SheetCell{text, u"Sorszám"_s}));
    EXPECT_EQ(cells.value(u"B1"_s), (SheetCell{text, u"Kijelzõ"_s}));
    EXPECT_EQ(cells.value(u"C1"_s), (SheetCell{text, u"Üzemidõ"_s}));
    EXPECT_EQ(cells.value(u"A2"_s), (SheetCell{u"n"_s, u"1"_s}));
    EXPECT_EQ(cells.value(u"B2"_s), (SheetCell{text, u"=1+1"_s}));
    EXPECT_EQ(cells.value(u"C2"_s), (SheetCell{text, u"1/2"_s}));
    // "2.50" is stored as the number 2.5, so the trailing zero is not kept.
    EXPECT_EQ(cells.value(u"A3"_s), (SheetCell{u"n"_s, u"2.5"_s}));
    EXPECT_EQ(cells.value(u"B3"_s), (SheetCell{text, u"1E5"_s}));
    EXPECT_EQ(cells.value(u"C3"_s), (SheetCell{text, u"007"_s}));
    EXPECT_EQ(cells.value(u"A4"_s), (SheetCell{u"n"_s, u"-3"_s}));
    EXPECT_EQ(cells.value(u"B4"_s), (SheetCell{text, html}));
    // An empty string writes no cell at all.
    EXPECT_FALSE(cells.contains(u"C4"_s));
    // Only the finished file is left, with no temporary or hidden file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"list.xlsx"_s});
}

TEST(WorkbookWriterTest, AWorkbookIsWrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"list.xlsx"_s);
    {
        // The path is seeded with bytes that must survive an unfinished write.
        QFile previous(path);
        ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
        previous.write("previous workbook");
    }
    {
        // Abandoned half way (a failed read, a cancelled run): the previous file stays.
        workbook::WorkbookWriter writer(path);
        ASSERT_TRUE(writer.open(nullptr));
        ASSERT_TRUE(writer.appendRow({u"a"_s, u"1"_s}));
    }
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "previous workbook");
    // The unfinished write leaves no partial or temporary file behind either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"list.xlsx"_s});

    // A missing parent directory makes the export fail with a message.
    const QString error = workbook::ExportArrayToExcel({{u"a"_s}}, dir.filePath(u"missing/list.xlsx"_s));
    EXPECT_TRUE(error.contains(u"cannot be written"_s)) << error.toStdString();
}

TEST(WorkbookWriterTest, ATextLongerThanACellHoldsIsCutAndNamed)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"long.xlsx"_s);
    workbook::WorkbookWriter writer(path);
    ASSERT_TRUE(writer.open(nullptr));
    ASSERT_TRUE(writer.appendRow({u"title"_s}));
    // 40,000 characters are more than the 32,767 a cell takes.
    ASSERT_TRUE(writer.appendRow({u"ok"_s, QString(40000, u'y')}));
    ASSERT_TRUE(writer.commit(nullptr));
    // A cut cell is named R<row>C<column>, counted from 1: second row, second column gives R2C2.
    EXPECT_EQ(writer.cutCells(), QStringList{u"R2C2"_s});
    EXPECT_EQ(testing_support::readSheetCells(path).value(u"B2"_s).text.size(), 32767);
}

// XML cannot carry a NUL (it ended the cell), U+FFFE, U+FFFF (the sheet no longer
// parsed), half a surrogate pair (it became "?") or another control but tab, line feed and
// carriage return: each is written as the format's "_xHHHH_", its cell named, and it reads
// back as the character.
TEST(WorkbookWriterTest, CharactersXmlCannotCarryAreEscapedNamedAndReadBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"odd.xlsx"_s);
    struct Case {
        QString text;
        QString inSheet;
    };
    // Each case pairs the text handed to the writer with the form expected in the sheet XML.
    const Case cases[] = {
        {u"a"_s + QChar(0) + u"b"_s, u"a_x0000_b"_s},
        {u"c"_s + QChar(0xFFFE) + QChar(0xFFFF) + u"d"_s + QChar(0xFFFF), u"c_xFFFE__xFFFF_d_xFFFF_"_s},
        {u"e"_s + QChar(0x01) + u"f"_s + QChar(0x1F), u"e_x0001_f_x001F_"_s},
        {u"x"_s + QChar(0xD800) + u"y"_s + QChar(0xDC00), u"x_xD800_y_xDC00_"_s},
        {u"tab\tline\nsmile 😀"_s, u"tab\tline\nsmile 😀"_s}, // XML carries these as they are
    };
    QStringList row;
    for (const Case& c : cases)
        row.append(c.text);
    workbook::WorkbookWriter writer(path);
    ASSERT_TRUE(writer.open(nullptr));
    ASSERT_TRUE(writer.appendRow(row)) << writer.error().toStdString();
    ASSERT_TRUE(writer.commit(nullptr)) << writer.error().toStdString();
    // Each mended cell lists its code points once each in order of first appearance: the second
    // case holds U+FFFF twice but names it once.
    EXPECT_EQ(writer.mendedCells(), (QStringList{u"R1C1 (U+0000)"_s, u"R1C2 (U+FFFE, U+FFFF)"_s,
                                                 u"R1C3 (U+0001, U+001F)"_s, u"R1C4 (U+D800, U+DC00)"_s}));
    // These texts are short, so no escape pushes them past the cell limit.
    EXPECT_EQ(writer.cutCells(), QStringList());

    const QByteArray xml = sheetXml(path);
    // A raw NUL and the UTF-8 forms of U+FFFE and U+FFFF.
    for (const QByteArray& bad : {QByteArray(1, '\0'), QByteArray("\xEF\xBF\xBE"), QByteArray("\xEF\xBF\xBF")})
        EXPECT_FALSE(xml.contains(bad)) << bad.toHex().toStdString();
    // The XML is written to a file of its own so xmllint can check it.
    QFile extracted(dir.filePath(u"sheet1.xml"_s));
    ASSERT_TRUE(extracted.open(QIODevice::WriteOnly));
    extracted.write(xml);
    extracted.close();
    EXPECT_EQ(xmllint(extracted.fileName()).toStdString(), "");

    const auto cells = testing_support::readSheetCells(path);
    const QString columns[] = {u"A1"_s, u"B1"_s, u"C1"_s, u"D1"_s, u"E1"_s};
    QString error;
    // readActiveSheet decodes the escapes, so its text must equal the input, while readSheetCells
    // shows the escaped form.
    const std::optional<workbook::Sheet> sheet = workbook::readActiveSheet(path, &error);
    ASSERT_TRUE(sheet) << error.toStdString();
    for (int c = 0; c < 5; ++c) {
        EXPECT_EQ(cells.value(columns[c]), (SheetCell{u"inlineStr"_s, cases[c].inSheet})) << c;
        // content takes a row and column counted from 1.
        EXPECT_EQ(sheet->content(1, c + 1), cases[c].text) << c;
    }
}

// The library takes at most 32,767 characters, an escape counting seven: one that no
// longer fits is cut with the rest, and the row is still written.
TEST(WorkbookWriterTest, AnEscapeCountsItsSevenCharactersTowardsTheCellLimit)
{
    struct Case {
        qsizetype before;
        bool cut;
    };
    // 32,760 + 7 = 32,767 still fits; 32,761 + 7 = 32,768 does not, so the whole escape is
    // dropped.
    for (const Case& c : {Case{32760, false}, Case{32761, true}}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"long.xlsx"_s);
        const QString text = QString(c.before, u'y') + QChar(0xFFFF);
        workbook::WorkbookWriter writer(path);
        ASSERT_TRUE(writer.open(nullptr));
        ASSERT_TRUE(writer.appendRow({text})) << writer.error().toStdString();
        ASSERT_TRUE(writer.commit(nullptr)) << writer.error().toStdString();
        EXPECT_EQ(writer.cutCells(), c.cut ? QStringList{u"R1C1"_s} : QStringList()) << c.before;
        // A dropped escape leaves nothing mended, so the cell is named only as cut.
        EXPECT_EQ(writer.mendedCells(), c.cut ? QStringList() : QStringList{u"R1C1 (U+FFFF)"_s}) << c.before;
        const QString inSheet = QString(c.before, u'y') + (c.cut ? QString() : u"_xFFFF_"_s);
        EXPECT_EQ(testing_support::readSheetCells(path).value(u"A1"_s).text, inSheet) << c.before;
    }
}

} // namespace
