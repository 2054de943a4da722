/*
 * Drives the import window against a test database through a scripted interaction that queues
 * answers and records every question and message. The tests choose a workbook by double-clicking
 * the file field and then press the run button. They check the rows written, the exact transcript
 * and the memo log. Each run must leave the controls back in their idle state, whether the import
 * succeeds or is refused.
 */
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "import/catalogue_import.h"
#include "import/ui/import_window.h"
#include "support/import_workbook.h"
#include "workbook/workbook_writer.h"
#include "support/qt_printers.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using import::ImportWindow;
using testing_support::ScriptedInteraction;

namespace {

class ImportWindowTest : public testing_support::DatabaseSuite<ImportWindowTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        // Empties every table an import writes, so row counts and identifiers in each test start
        // from nothing.
        db->truncate({u"laptop_adatbazis"_s, u"fix_arak"_s, u"product_valuta"_s, u"product_raktaron"_s,
                      u"categories"_s, u"product_categories"_s});
    }
    // Idle state after a run ends or is refused. Its status text "Importer ready!" differs from
    // the "Importer ready..." shown right after construction.
    static void expectIdle(const ImportWindow& window)
    {
        EXPECT_TRUE(window.runButton()->isEnabled());
        EXPECT_TRUE(window.closeButton()->isEnabled());
        EXPECT_TRUE(window.fileEdit()->isEnabled());
        EXPECT_EQ(window.fileEdit()->text(), u"Double Click to select file..."_s);
        EXPECT_EQ(window.queryLabel()->text(), u"Query: empty"_s);
        EXPECT_EQ(window.statusBar()->currentMessage(), u"Importer ready!"_s);
        EXPECT_EQ(window.gauge()->value(), 0);
    }

    QTemporaryDir dir;
    ScriptedInteraction io;
};

TEST_F(ImportWindowTest, Run_ChosenWorkbookIsImportedAndTheWindowIsReadyAgain)
{
    const QString path = dir.filePath(u"catalogue.xlsm"_s);
    // Two data rows. Only the first has text in column 10, which matches product_raktaron ending
    // with exactly one row while laptop_adatbazis gets both.
    testing_support::writeImportWorkbook(path, {{{1, u"1"_s}, {10, u"Raktáron"_s}}, {{1, u"2"_s}}});
    ImportWindow window(db->connection(), io);
    EXPECT_EQ(window.objectName(), u"TImportForm"_s);
    EXPECT_EQ(window.windowTitle(), u"ImportForm"_s);
    EXPECT_EQ(window.statusBar()->currentMessage(), u"Importer ready..."_s);

    // The answer must be queued before the double-click, because the double-click asks the
    // interaction for a file and the transcript records the filter it offered.
    io.answerFile(path);
    QTest::mouseDClick(window.fileEdit(), Qt::LeftButton);
    EXPECT_EQ(window.fileEdit()->text(), path);
    EXPECT_EQ(io.transcript(), QStringList{u"open file: Workbooks (*.xlsm *.xlsx)"_s});
    io.clear();
    io.answerConfirm(false); // keep the catalogue
    window.runButton()->click();

    EXPECT_EQ(db->rows(u"SELECT sorszam FROM laptop_adatbazis ORDER BY id"_s), u"1;2"_s);
    EXPECT_EQ(db->count(u"product_raktaron"_s), 1);
    // Exactly two entries: the emptying question first, then the summary message reporting 2 rows
    // read and 2 products added.
    ASSERT_EQ(io.transcript().size(), 2);
    EXPECT_TRUE(io.transcript().at(0).startsWith(u"confirm: Truncate table?"_s));
    EXPECT_TRUE(io.transcript().at(1).startsWith(u"message: Importer finished!\nRows read: 2\nProducts added: 2"_s))
        << io.transcript().at(1).toStdString();
    // Newest first: the second product's currency is the last statement of the first pass.
    EXPECT_TRUE(window.memo()->toPlainText().startsWith(u"Adding valuta: INSERT INTO product_valuta"_s))
        << window.memo()->toPlainText().left(200).toStdString();
    // The window must be reusable after a successful run, with the file field reset to its prompt
    // text and the gauge at 0.
    expectIdle(window);
}

TEST_F(ImportWindowTest, Run_WithoutFileOrWithAnUnreadableOne_SaysSoAndWritesNothing)
{
    ImportWindow window(db->connection(), io);
    // With the prompt text still in the field, the run stops at a single message and asks nothing.
    window.runButton()->click();
    EXPECT_EQ(io.transcript(), QStringList{u"message: No file selected"_s});
    expectIdle(window);

    io.clear();
    // The bytes start like a ZIP archive but stop short, so the refusal comes from the archive
    // reader and reaches the user as one message.
    window.fileEdit()->setText(testing_support::writeTempFile(u"broken.xlsx"_s, "PK\x03\x04 cut short"));
    window.runButton()->click();
    ASSERT_EQ(io.transcript().size(), 1);
    EXPECT_TRUE(io.transcript().at(0).contains(u"cannot be read as a ZIP archive"_s)) << io.transcript().at(0).toStdString();
    expectIdle(window);
    // A read failure must happen before any write, so the catalogue stays empty.
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s), 0);

    // A workbook without the catalogue's headings is refused before the emptying question.
    io.clear();
    const QString other = dir.filePath(u"other.xlsx"_s);
    {
        workbook::WorkbookWriter writer(other);
        QString error;
        ASSERT_TRUE(writer.open(&error));
        ASSERT_TRUE(writer.appendRow({u"Sorszám"_s, u"Név"_s}));
        ASSERT_TRUE(writer.appendRow({u"1"_s, u"HP"_s}));
        ASSERT_TRUE(writer.commit(&error));
    }
    window.fileEdit()->setText(other);
    window.runButton()->click();
    ASSERT_EQ(io.transcript().size(), 1);
    // Only two headings are present, so the check reports the sheet name, the heading row and the
    // last heading column (2). Because this happens before the emptying question, no confirm
    // appears in the transcript.
    EXPECT_TRUE(io.transcript().at(0).startsWith(u"message: The sheet \"Sheet1\" has headings in row 1 up to column 2"_s))
        << io.transcript().at(0).toStdString();
    expectIdle(window);
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s), 0);
}

} // namespace
