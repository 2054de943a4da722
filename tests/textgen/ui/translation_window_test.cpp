/*
 * Tests the per-phrase translation window and the CheckTranslation helper against a dictionary
 * table seeded in SetUp with four rows, two of which share a phrase and language. The window takes
 * a connection, the interaction recorder, a category string shown in its title, and the phrase.
 * Its language box and translation edit are driven through accessors. rowsOf then compares what
 * was stored for one phrase.
 */
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include "shell/connection.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "textgen/ui/translation_window.h"

using namespace Qt::StringLiterals;
using testing_support::ScriptedInteraction;
using testing_support::TestDatabase;
using textgen::TranslationWindow;

namespace {

class TranslationWindowTest : public testing_support::DatabaseSuite<TranslationWindowTest> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db->ok());
        db->truncate({u"laptop_adatbazis_forditasok"_s});
        // Ids 1 and 3 share the phrase and SK with different translations, so tests can tell which
        // row the window shows and whether saving updates both.
        db->exec(u"INSERT INTO laptop_adatbazis_forditasok VALUES (NULL, 'Ujjlenyomat-olvasó', 'SK', 'old'), "
                 u"(NULL, 'Más', 'PL', 'x'), (NULL, 'Ujjlenyomat-olvasó', 'SK', 'Čítačka'), "
                 u"(NULL, 'Ujjlenyomat-olvasó', 'CZ', 'other');"_s);
    }
    // Joins language/translation pairs of one phrase in id order. The phrase is spliced straight
    // into the SQL, so it is only called with quote-free phrases.
    static QString rowsOf(const QString& phrase)
    {
        return db->scalar(u"SELECT GROUP_CONCAT(CONCAT(language, '/', forditas) ORDER BY id SEPARATOR ' ') "
                          u"FROM laptop_adatbazis_forditasok WHERE szocikk='"_s + phrase + u"';"_s);
    }

    ScriptedInteraction io;
};

TEST_F(TranslationWindowTest, ShowsThePhraseAndTheNewestTranslationOfTheFirstLanguage)
{
    // The category argument appears in the window title in parentheses.
    TranslationWindow window(db->connection(), io, u"kulonlegessegek"_s, u"Ujjlenyomat-olvasó"_s);
    EXPECT_EQ(window.objectName(), u"TForm12"_s);
    EXPECT_EQ(window.windowTitle(), u"Fordítás (kulonlegessegek)"_s);
    EXPECT_EQ(window.phraseView()->toPlainText(), u"Ujjlenyomat-olvasó"_s);
    EXPECT_TRUE(window.phraseView()->isReadOnly());

    // Languages by their newest row, then the three sites' codes that are missing.
    QStringList languages;
    for (int i = 0; i < window.languageBox()->count(); ++i)
        languages.append(window.languageBox()->itemText(i));
    // CZ (id 4), SK (id 3) and PL (id 2) follow the newest row of each language across the whole
    // table, so PL from the other phrase is listed too; HU is appended as the one site code with
    // no row.
    EXPECT_EQ(languages, (QStringList{u"CZ"_s, u"SK"_s, u"PL"_s, u"HU"_s}));
    // The first language is selected on opening, showing CZ's translation.
    EXPECT_EQ(window.translationEdit()->toPlainText(), u"other"_s);

    window.languageBox()->setCurrentText(u"SK"_s);
    // SK has two rows, and the newer one, id 3, is shown.
    EXPECT_EQ(window.translationEdit()->toPlainText(), u"Čítačka"_s);
    window.languageBox()->setCurrentText(u"HU"_s);
    // A language with no row for the phrase clears the edit.
    EXPECT_EQ(window.translationEdit()->toPlainText(), QString());
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(TranslationWindowTest, SaveUpdatesEveryRowOfThePairOrInsertsOne)
{
    TranslationWindow window(db->connection(), io, u"garancia"_s, u"Ujjlenyomat-olvasó"_s);
    window.languageBox()->setCurrentText(u"SK"_s);
    window.translationEdit()->setPlainText(u"Snímač 'odtlačkov'"_s);
    window.saveButton()->click();
    window.languageBox()->setCurrentText(u"HU"_s);
    window.translationEdit()->setPlainText(u"Ujjlenyomat-olvasó"_s);
    window.saveButton()->click();
    // Saving SK rewrote both SK rows, while HU, which had none, got a new row at the end; the
    // other phrase is untouched.
    EXPECT_EQ(rowsOf(u"Ujjlenyomat-olvasó"_s),
              u"SK/Snímač 'odtlačkov' SK/Snímač 'odtlačkov' CZ/other HU/Ujjlenyomat-olvasó"_s);
    EXPECT_EQ(rowsOf(u"Más"_s), u"PL/x"_s);
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(TranslationWindowTest, TranslationButtonShowsTheRowCountOfThePhrase)
{
    // CheckTranslation overwrites this caption with the row count for the box's current text.
    QPushButton button(u"Fordítás (0)"_s);
    QComboBox box;
    box.setEditable(true);
    // A phrase with three rows gives (3), and one with a single row gives (1); an unknown phrase
    // and empty text both give NA rather than 0.
    const std::pair<QString, QString> cases[] = {
        {u"Ujjlenyomat-olvasó"_s, u"Fordítás (3)"_s}, {u"Más"_s, u"Fordítás (1)"_s},
        {u"Nincs"_s, u"Fordítás (NA)"_s},             {QString(), u"Fordítás (NA)"_s}};
    for (const auto& [text, caption] : cases) {
        box.setEditText(text);
        textgen::CheckTranslation(db->connection(), io, button, box);
        EXPECT_EQ(button.text(), caption) << text.toStdString();
    }
}

TEST_F(TranslationWindowTest, WithoutItsOwnConnectionItSaysSo)
{
    shell::Connection unreachable;
    shell::ConnectionSettings closed = db->settings();
    // Port 1 makes the connection fail.
    closed.port = 1;
    unreachable.open(closed);
    TranslationWindow window(unreachable, io, u"garancia"_s, u"x"_s);
    EXPECT_FALSE(window.isConnected());
    EXPECT_EQ(io.transcript(), QStringList{u"message: Can't establish connection with DB server. Try again later."_s});
    // Saving is disabled without a connection.
    EXPECT_FALSE(window.saveButton()->isEnabled());
}

} // namespace
