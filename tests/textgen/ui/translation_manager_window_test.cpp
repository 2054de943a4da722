/*
 * Drives the translation manager window through its widgets against a test database table. It
 * checks the filter row, the grid's order and layout, and the new, edit, delete and delete-all
 * actions. Each test starts from an empty dictionary table, may seed five rows, and builds a
 * window on the suite's connection with a ScriptedInteraction that records every message and
 * confirmation the window raises. Dialogs the window opens are answered by the DialogAnswer
 * callback in scope when the button is clicked. Results are compared against the table rendered as
 * one string.
 */
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include "shell/connection.h"
#include "support/dialog_answer.h"
#include "support/model_checks.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "textgen/ui/translation_manager_window.h"
#include "textgen/ui/translation_record_dialog.h"

using namespace Qt::StringLiterals;
using testing_support::ScriptedInteraction;
using testing_support::TestDatabase;
using textgen::TranslationManagerWindow;
using textgen::TranslationRecordDialog;

namespace {

using DialogAnswer = testing_support::DialogAnswer<TranslationRecordDialog>;

// Collects a combo box's entries in display order so a whole list can be compared at once; an
// empty box gives an empty list.
QStringList items(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list.append(box->itemText(i));
    return list;
}

// Shares one database across the suite through DatabaseSuite; each test gets an emptied dictionary
// table and its own ScriptedInteraction.
class TranslationManagerWindowTest : public testing_support::DatabaseSuite<TranslationManagerWindowTest> {
protected:
    void SetUp() override
    {
        // Stops the test at once when the suite's database is unusable, since every later step
        // queries it.
        ASSERT_TRUE(db->ok());
        // The tests rely on ids restarting at 1 after this: seeded rows get ids 1 to 5, and the
        // first row saved into the empty table gets id 1.
        db->truncate({u"laptop_adatbazis_forditasok"_s});
    }
    static void seed()
    {
        // NULL ids let the server number the rows 1 to 5 in this order. The repeated phrases and
        // the languages CZ, HU and SK give each filter case a distinct result set.
        db->exec(u"INSERT INTO laptop_adatbazis_forditasok VALUES (NULL, 'Processzor', 'SK', 'Procesor'), "
                 u"(NULL, 'Processzor', 'CZ', 'Procesor'), (NULL, 'Memória', 'SK', 'Pamäť'), "
                 u"(NULL, 'Memória', 'HU', 'Memória'), (NULL, 'Kè', 'CZ', 'Kč');"_s);
    }
    // Reads the id column of the grid's model top to bottom, so a comparison checks both which
    // rows are shown and their order.
    static QStringList listedIds(const TranslationManagerWindow& window)
    {
        QStringList ids;
        auto* model = window.grid()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            ids.append(model->index(row, 0).data().toString());
        return ids;
    }
    static QString table()
    {
        // Renders every row as id:phrase/language/translation, joined by spaces in id order, so
        // one string comparison catches any inserted, changed or missing row.
        return db->scalar(u"SELECT GROUP_CONCAT(CONCAT(id, ':', szocikk, '/', language, '/', forditas) ORDER BY id "
                          u"SEPARATOR ' ') FROM laptop_adatbazis_forditasok;"_s);
    }

    // Records each message and confirmation the window raises as a transcript line, and hands out
    // queued confirm answers.
    ScriptedInteraction io;
};

TEST_F(TranslationManagerWindowTest, OpensWithTheWholeDictionaryNewestFirst)
{
    seed();
    TranslationManagerWindow window(db->connection(), io);
    EXPECT_EQ(window.objectName(), u"TForm21"_s);
    EXPECT_EQ(window.windowTitle(), u"Translation Manager"_s);
    // The filter lists All, then the distinct languages in the table in alphabetical order rather
    // than insertion order.
    EXPECT_EQ(items(window.languageBox()), (QStringList{u"All"_s, u"CZ"_s, u"HU"_s, u"SK"_s}));
    EXPECT_EQ(window.languageBox()->currentText(), u"All"_s);
    // The field list ends with an empty entry; the filter test shows that it searches the phrase
    // column.
    EXPECT_EQ(items(window.fieldBox()), (QStringList{u"ID"_s, u"Szócikk"_s, u"Nyelv"_s, u"Fordítás"_s, u""_s}));
    EXPECT_EQ(window.fieldBox()->currentText(), u"Szócikk"_s);
    // Newest first means descending id, so seeded ids 1 to 5 come back as 5, 4, 3, 2, 1.
    EXPECT_EQ(listedIds(window), (QStringList{u"5"_s, u"4"_s, u"3"_s, u"2"_s, u"1"_s}));

    QAbstractItemModel* model = window.grid()->model();
    QStringList captions;
    for (int c = 0; c < model->columnCount(); ++c) {
        captions.append(model->headerData(c, Qt::Horizontal).toString());
        // Both the header and the first data row of every column must report centred alignment.
        EXPECT_EQ(model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        EXPECT_EQ(model->index(0, c).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    }
    EXPECT_EQ(captions, (QStringList{u"ID"_s, u"Szócikk"_s, u"Nyelv"_s, u"Fordítás"_s}));
    // Only the id and language columns are checked for a fixed width of 50 pixels.
    EXPECT_EQ(window.grid()->columnWidth(0), 50);
    EXPECT_EQ(window.grid()->columnWidth(2), 50);
    // An empty transcript proves that opening raised no message; on failure the whole transcript
    // is printed.
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(TranslationManagerWindowTest, EveryChangeOfTheFilterRowSearchesAgain)
{
    seed();
    TranslationManagerWindow window(db->connection(), io);
    // Keeps checking the grid's model while the cases below refill it.
    const testing_support::ModelChecks checks(window.grid()->model());
    struct Case {
        const char* language;
        const char* text;
        const char* field;
        QStringList ids;
    };
    // Each case sets language, then field, then text, and only the final listing is compared. For
    // example, 'pamat' in the translation field finds id 3 because matching ignores case and
    // accents. Whitespace-only text matches all five rows, while a typed '%' or quote matches
    // nothing.
    const Case cases[] = {
        {"SK", "", "Szócikk", {u"3"_s, u"1"_s}},
        {"All", "proc", "Szócikk", {u"2"_s, u"1"_s}},     // ignoring case
        {"All", "pamat", "Fordítás", {u"3"_s}},          // and accents
        {"CZ", "k", "", {u"5"_s}},                        // the empty entry searches the phrase
        {"All", "5", "ID", {u"5"_s}},
        {"All", "hu", "Nyelv", {u"4"_s}},
        {"All", "  ", "Szócikk", {u"5"_s, u"4"_s, u"3"_s, u"2"_s, u"1"_s}},
        {"All", "%", "Szócikk", {}},                      // a wildcard typed is just a character
        {"HU", "'", "Fordítás", {}},
    };
    for (const Case& c : cases) {
        window.languageBox()->setCurrentText(QString::fromUtf8(c.language));
        window.fieldBox()->setCurrentText(QString::fromUtf8(c.field));
        window.searchEdit()->setText(QString::fromUtf8(c.text));
        // The streamed case fields show which case failed.
        EXPECT_EQ(listedIds(window), c.ids) << c.language << " / " << c.text << " / " << c.field;
    }
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(TranslationManagerWindowTest, NewStoresTheRecordOnceAndReportsADuplicate)
{
    seed();
    TranslationManagerWindow window(db->connection(), io);
    // Snapshot taken before saving, so the expected result is this string plus exactly one new
    // item.
    const QString before = table();
    // Used for both the first save and the duplicate attempt. It checks the new-record dialog's
    // defaults, then enters a phrase with quotes and a backslash, so the stored text shows whether
    // the values reach the table unaltered.
    const auto enter = [](TranslationRecordDialog& d) {
        EXPECT_EQ(d.objectName(), u"TForm22"_s);
        EXPECT_EQ(d.windowTitle(), u"Record Details"_s);
        EXPECT_EQ(d.languageBox()->currentText(), u"HU"_s);
        EXPECT_EQ(items(d.languageBox()), (QStringList{u"CZ"_s, u"HU"_s, u"SK"_s}));
        EXPECT_TRUE(d.phraseEdit()->isEnabled());
        d.phraseEdit()->setPlainText(u"Billentyűzet: \"it's\" \\"_s);
        d.languageBox()->setCurrentText(u"SK"_s);
        d.translationEdit()->setPlainText(u"Klávesnica 'SK'"_s);
        d.saveButton()->click();
    };
    {
        // Created before the click so that the dialog the click opens is answered by enter; the
        // scope ends the answer before the next step.
        DialogAnswer answer(enter);
        QTest::mouseClick(window.newButton(), Qt::LeftButton);
    }
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
    // The new row gets id 6, and its quotes and backslash come back exactly as typed.
    EXPECT_EQ(table(), before + u" 6:Billentyűzet: \"it's\" \\/SK/Klávesnica 'SK'"_s);
    // The listing is refreshed after the save, with the new row on top.
    EXPECT_EQ(listedIds(window).value(0), u"6"_s);

    {
        DialogAnswer answer(enter);
        window.newButton()->click();
    }
    // Saving the same phrase and language again is refused with a message, and the row count stays
    // at 6.
    EXPECT_EQ(io.transcript(), QStringList{u"message: Record allready in database. No need to create again."_s});
    EXPECT_EQ(db->count(u"laptop_adatbazis_forditasok"_s), 6);

    // Cleared so that the cancel case can be checked for raising nothing.
    io.clear();
    {
        // Cancelling after typing leaves the table unchanged.
        DialogAnswer answer([](TranslationRecordDialog& d) {
            d.phraseEdit()->setPlainText(u"x"_s);
            d.cancelButton()->click();
        });
        window.newButton()->click();
    }
    EXPECT_EQ(db->count(u"laptop_adatbazis_forditasok"_s), 6);
    EXPECT_TRUE(io.transcript().isEmpty());
}

TEST_F(TranslationManagerWindowTest, NewRecordInAnEmptyDictionaryIsListed)
{
    // Not seeded, so the filter lists only All and the grid is empty.
    TranslationManagerWindow window(db->connection(), io);
    EXPECT_EQ(items(window.languageBox()), QStringList{u"All"_s});
    EXPECT_TRUE(listedIds(window).isEmpty());
    {
        DialogAnswer answer([](TranslationRecordDialog& d) {
            // With no rows to take languages from, the dialog offers HU, SK, CZ in that fixed
            // order, unlike the alphabetical list of the seeded test, and labels the id NEW.
            EXPECT_EQ(items(d.languageBox()), (QStringList{u"HU"_s, u"SK"_s, u"CZ"_s}));
            EXPECT_EQ(d.idLabel()->text(), u"NEW"_s);
            d.phraseEdit()->setPlainText(u"Garancia"_s);
            d.languageBox()->setCurrentText(u"CZ"_s);
            d.translationEdit()->setPlainText(u"Záruka"_s);
            d.saveButton()->click();
        });
        window.newButton()->click();
    }
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
    EXPECT_EQ(listedIds(window), QStringList{u"1"_s});
    // After the save, the filter is rebuilt and the new language appears.
    EXPECT_EQ(items(window.languageBox()), (QStringList{u"All"_s, u"CZ"_s}));
}

TEST_F(TranslationManagerWindowTest, EditNeedsASelectedRowAndUpdatesOnlyThatRow)
{
    {
        // On an empty table, edit, delete and delete-all each only report that there are no
        // records; this window is destroyed before seeding.
        TranslationManagerWindow empty(db->connection(), io);
        empty.editButton()->click();
        empty.deleteButton()->click();
        empty.deleteAllButton()->click();
    }
    EXPECT_EQ(io.transcript(), QStringList(3, u"message: No records in database"_s));
    io.clear();

    seed();
    TranslationManagerWindow window(db->connection(), io);
    // With rows present but none selected, edit and delete report the missing selection instead.
    window.grid()->clearSelection();
    window.editButton()->click();
    window.deleteButton()->click();
    EXPECT_EQ(io.transcript(), QStringList(2, u"message: No record selected"_s));
    io.clear();

    // Row 4 is the last row of the newest-first listing, so it holds id 1.
    window.grid()->selectRow(4); // id 1: Processzor / SK
    {
        DialogAnswer answer([](TranslationRecordDialog& d) {
            EXPECT_EQ(d.idLabel()->text(), u"1"_s);
            EXPECT_EQ(d.phraseEdit()->toPlainText(), u"Processzor"_s);
            EXPECT_EQ(d.languageBox()->currentText(), u"SK"_s);
            EXPECT_EQ(d.translationEdit()->toPlainText(), u"Procesor"_s);
            // In edit mode, the phrase and language are locked and only the translation can
            // change.
            EXPECT_FALSE(d.phraseEdit()->isEnabled());
            EXPECT_FALSE(d.languageBox()->isEnabled());
            d.translationEdit()->setPlainText(u"Procesor 'CPU'"_s);
            d.saveButton()->click();
        });
        window.editButton()->click();
    }
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
    // Only id 1 changed; id 2, with the same phrase, keeps its translation.
    EXPECT_EQ(table(), u"1:Processzor/SK/Procesor 'CPU' 2:Processzor/CZ/Procesor 3:Memória/SK/Pamäť "
                       u"4:Memória/HU/Memória 5:Kè/CZ/Kč"_s);

    // A double click on a row edits it too.
    window.show();
    // Mouse events need the window shown and exposed so the grid has real cell geometry.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Row 0 is id 5 in newest-first order; column 1 is a data cell to aim at.
    const QRect cell = window.grid()->visualRect(window.grid()->model()->index(0, 1));
    {
        DialogAnswer answer([](TranslationRecordDialog& d) {
            EXPECT_EQ(d.idLabel()->text(), u"5"_s);
            d.cancelButton()->click();
        });
        // The single click selects the row, then the double click on the same point opens the edit
        // dialog for id 5.
        QTest::mouseClick(window.grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(window.grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
}

TEST_F(TranslationManagerWindowTest, DeleteAsksFirstAndDeletesTheSelectedRow)
{
    seed();
    TranslationManagerWindow window(db->connection(), io);
    // Row 1 in newest-first order holds id 4, the only HU row.
    window.grid()->selectRow(1); // id 4
    // Queues a refusal for the next confirmation, so the first delete keeps all five rows.
    io.answerConfirm(false);
    window.deleteButton()->click();
    EXPECT_EQ(db->count(u"laptop_adatbazis_forditasok"_s), 5);
    io.answerConfirm(true);
    window.deleteButton()->click();
    EXPECT_EQ(io.transcript(), QStringList(2, u"confirm: Delete selected record?"_s));
    // Both confirmations are flagged as destructive questions.
    EXPECT_EQ(io.destructiveQuestions(), QStringList(2, u"Delete selected record?"_s));
    EXPECT_EQ(db->count(u"laptop_adatbazis_forditasok"_s, u"id=4"_s), 0);
    // The grid is reloaded without id 4.
    EXPECT_EQ(listedIds(window), (QStringList{u"5"_s, u"3"_s, u"2"_s, u"1"_s}));
    // HU had only that row: it leaves the filter list.
    EXPECT_EQ(items(window.languageBox()), (QStringList{u"All"_s, u"CZ"_s, u"SK"_s}));
}

TEST_F(TranslationManagerWindowTest, DeleteAllDeletesTheListedRowsAndGuardsTheWholeDictionary)
{
    seed();
    TranslationManagerWindow window(db->connection(), io);
    const testing_support::ModelChecks checks(window.grid()->model());
    // Filtering to SK lists ids 3 and 1; delete-all acts only on the listed rows.
    window.languageBox()->setCurrentText(u"SK"_s);

    io.answerConfirm(false);
    window.deleteAllButton()->click();
    EXPECT_EQ(db->count(u"laptop_adatbazis_forditasok"_s), 5);

    io.answerConfirm(true);
    window.deleteAllButton()->click();
    EXPECT_EQ(io.transcript(), QStringList(2, u"confirm: Delete All records?"_s));
    // Only the SK rows, ids 1 and 3, are gone.
    EXPECT_EQ(table(), u"2:Processzor/CZ/Procesor 4:Memória/HU/Memória 5:Kè/CZ/Kč"_s);
    // SK stays chosen though its rows are gone: the grid is empty, not the whole dictionary.
    EXPECT_EQ(window.languageBox()->currentText(), u"SK"_s);
    EXPECT_TRUE(listedIds(window).isEmpty());
    // Switching back to All shows the three remaining rows.
    window.languageBox()->setCurrentText(u"All"_s);
    EXPECT_EQ(listedIds(window), (QStringList{u"5"_s, u"4"_s, u"2"_s}));

    // The listing is the whole dictionary now: a second question guards it.
    io.clear();
    // Two answers are queued because, with All selected, the listing covers the whole table and a
    // second question follows; refusing it keeps all three rows.
    io.answerConfirm(true);
    io.answerConfirm(false);
    window.deleteAllButton()->click();
    // The second question's text comes from wholeDictionaryQuestion given the row count, 3 here.
    EXPECT_EQ(io.transcript(), (QStringList{u"confirm: Delete All records?"_s,
                                            u"confirm: "_s + textgen::TranslationManager::wholeDictionaryQuestion(3)}));
    EXPECT_EQ(io.destructiveQuestions(), (QStringList{u"Delete All records?"_s,
                                                      textgen::TranslationManager::wholeDictionaryQuestion(3)}));
    EXPECT_EQ(db->count(u"laptop_adatbazis_forditasok"_s), 3);

    io.answerConfirm(true);
    io.answerConfirm(true);
    // Confirming both questions empties the table and the grid.
    window.deleteAllButton()->click();
    EXPECT_EQ(db->count(u"laptop_adatbazis_forditasok"_s), 0);
    EXPECT_TRUE(listedIds(window).isEmpty());
    // Every queued answer was consumed, so no click asked fewer questions than were answered.
    EXPECT_TRUE(io.allAnswersUsed());
}

TEST_F(TranslationManagerWindowTest, WithoutItsOwnConnectionItSaysSo)
{
    shell::Connection unreachable;
    shell::ConnectionSettings closed = db->settings();
    // Port 1 makes the connection fail, so the window receives a connection it cannot use.
    closed.port = 1;
    unreachable.open(closed);
    TranslationManagerWindow window(unreachable, io);
    // The window reports itself unconnected and shows the message once.
    EXPECT_FALSE(window.isConnected());
    EXPECT_EQ(io.transcript(), QStringList{u"message: Can't establish connection with DB server. Try again later."_s});
    // New is disabled while OK stays enabled.
    EXPECT_FALSE(window.newButton()->isEnabled());
    EXPECT_TRUE(window.okButton()->isEnabled());
}

} // namespace
