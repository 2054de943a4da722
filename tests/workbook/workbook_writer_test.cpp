#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/qt_printers.h"
#include "support/sheet_cells.h"
#include "workbook/workbook_writer.h"

using namespace Qt::StringLiterals;
using testing_support::SheetCell;

namespace {

TEST(WorkbookNumbers, OnlyPlainDecimalsAreNumbers)
{
    struct Case { const char* text; bool number; };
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
    const QString html = u"<p>"_s + QString(20000, u'x') + u"</p>"_s;
    const workbook::Table table{
        {u"Sorszám"_s, u"Kijelzõ"_s, u"Üzemidõ"_s},
        {u"1"_s, u"=1+1"_s, u"1/2"_s},
        {u"2.50"_s, u"1E5"_s, u"007"_s},
        {u"-3"_s, html, QString()},
    };
    QList<int> gauge;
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
    EXPECT_EQ(cells.value(u"A3"_s), (SheetCell{u"n"_s, u"2.5"_s}));
    EXPECT_EQ(cells.value(u"B3"_s), (SheetCell{text, u"1E5"_s}));
    EXPECT_EQ(cells.value(u"C3"_s), (SheetCell{text, u"007"_s}));
    EXPECT_EQ(cells.value(u"A4"_s), (SheetCell{u"n"_s, u"-3"_s}));
    EXPECT_EQ(cells.value(u"B4"_s), (SheetCell{text, html}));
    EXPECT_FALSE(cells.contains(u"C4"_s));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"list.xlsx"_s});
}

TEST(WorkbookWriterTest, AWorkbookIsWrittenWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"list.xlsx"_s);
    {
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
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"list.xlsx"_s});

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
    ASSERT_TRUE(writer.appendRow({u"ok"_s, QString(40000, u'y')}));
    ASSERT_TRUE(writer.commit(nullptr));
    EXPECT_EQ(writer.cutCells(), QStringList{u"R2C2"_s});
    EXPECT_EQ(testing_support::readSheetCells(path).value(u"B2"_s).text.size(), 32767);
}

} // namespace
