/*
 * Checks the dictionary file round trip. missingPhrasesCsv writes phrase and language pairs with
 * an empty translation column. readDictionaryCsv parses a filled-in file into DictionaryFileRow
 * values that carry line numbers and upper-cased language codes; it reports faults as one text per
 * line and counts rows left without a translation through an out-parameter. storeTranslations then
 * writes parsed rows into laptop_adatbazis_forditasok, refusing the whole batch on a conflict
 * unless replace is asked for.
 */
#include <gtest/gtest.h>

#include "support/test_db.h"
#include "support/scripted_interaction.h"
#include "textgen/dictionary_file.h"

using namespace Qt::StringLiterals;

namespace {

// Flattens each row to line:phrase|language|text, one per line, so a whole parse result compares
// as one string. An empty list gives an empty string, which is how the failing cases expect no
// rows.
QString rowsText(const QList<textgen::DictionaryFileRow>& rows)
{
    QStringList parts;
    for (const textgen::DictionaryFileRow& row : rows)
        parts.append(QString::number(row.line) + u":"_s + row.phrase + u"|"_s + row.language + u"|"_s + row.text);
    return parts.join(u'\n');
}

// What goes out comes back: quotes, separators and line breaks in a phrase survive.
TEST(DictionaryFile, MissingPhrasesFilledIn_ReadBackAsWritten)
{
    const QList<std::pair<QString, QString>> missing{
        {u"Kè"_s, u"cz"_s}, {u"a \"b\", c"_s, u"SK"_s}, {u"<p>two\r\nlines</p>"_s, u"sk"_s}};
    const QByteArray written = textgen::missingPhrasesCsv(missing);
    // Every field is quoted and the heading ends in CRLF, so the first data line opens with a
    // quote.
    EXPECT_TRUE(written.startsWith("phrase,language,translation\r\n\"K"));
    // The last pair was given as sk yet is written as SK, and its translation is an empty quoted
    // field that the replace below looks for.
    EXPECT_TRUE(written.endsWith(",\"SK\",\"\"\r\n"));
    // A spreadsheet program fills in the last column.
    QByteArray filled = written;
    // Fills all three empty fields with the CSV form of x, "y": the inner quotes are doubled, so
    // the reader must undo the doubling and keep the comma that sits inside quotes.
    filled.replace(",\"\"\r\n", ",\"x, \"\"y\"\"\"\r\n");
    QStringList errors;
    // Starts at -1 so the check below proves the reader writes the count rather than leaving it
    // untouched.
    int leftEmpty = -1;
    const auto rows = textgen::readDictionaryCsv(filled, errors, &leftEmpty);
    EXPECT_EQ(errors, QStringList());
    EXPECT_EQ(leftEmpty, 0);
    EXPECT_EQ(rowsText(rows), u"2:Kè|CZ|x, \"y\"\n3:a \"b\", c|SK|x, \"y\"\n4:<p>two\r\nlines</p>|SK|x, \"y\""_s);
}

TEST(DictionaryFile, Read_SpreadsheetVariantsAndFaults)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString rows;
        QStringList errors;
        int leftEmpty;
    };
    const Case cases[] = {
        {"semicolons_bom_lf", "\xEF\xBB\xBFphrase;language;translation\nAkku;sk;Batéria\nWebkamera;CZ;\n", u"2:Akku|SK|Batéria"_s, {}, 1},
        {"unquoted", "phrase,language,translation\r\n\r\nAkku,sk,Batéria\r\n", u"3:Akku|SK|Batéria"_s, {}, 0},
        {"no_heading", "Akku,sk,Batéria\r\n", {}, {u"line 1: the heading \"phrase,language,translation\" is missing"_s}, 0},
        {"faults", "phrase,language,translation\r\nAkku,de,Akku\r\nAkku,SK\r\n,SK,x\r\nKè,cz,Kč\r\nKè,CZ,Kc\r\n", {},
         {u"line 2: the language is HU, SK or CZ, not \"de\""_s, u"line 3: 3 fields expected, not 2"_s,
          u"line 4: the phrase is empty"_s, u"line 6: \"Kè\" (CZ) is given on line 5 too"_s},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList errors;
        // Starts at 0 here, so the cases with no empty translation also prove the reader does not
        // raise the count by mistake.
        int leftEmpty = 0;
        const auto rows = textgen::readDictionaryCsv(c.bytes, errors, &leftEmpty);
        EXPECT_EQ(rowsText(rows), c.rows);
        EXPECT_EQ(errors, c.errors);
        EXPECT_EQ(leftEmpty, c.leftEmpty);
    }
}

// Seeds one row that matches the file (Akku) and two Kè/CZ rows whose newest text is Kc. Of the
// file's three rows, one is then new, one unchanged and one conflicting.
class DictionaryStoreTest : public testing_support::DatabaseSuite<DictionaryStoreTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        db->truncate({u"laptop_adatbazis_forditasok"_s});
        db->addTranslation(u"Akku"_s, u"SK"_s, u"Batéria"_s);
        db->addTranslation(u"Kè"_s, u"CZ"_s, u"old"_s);
        db->addTranslation(u"Kè"_s, u"CZ"_s, u"Kc"_s);
    }
    QString dictionary()
    {
        return db->rows(u"SELECT szocikk, language, forditas FROM laptop_adatbazis_forditasok ORDER BY id;"_s);
    }
    // Records any question or error report the store raises; the test expects it to stay empty.
    testing_support::ScriptedInteraction io;
};

// A conflict stores nothing at all; with replace, every row of the pair gets the text.
TEST_F(DictionaryStoreTest, OtherTextAlreadyThere_NothingStoredUnlessReplace)
{
    const QList<textgen::DictionaryFileRow> rows{
        {u"Nové"_s, u"SK"_s, u"Nové"_s, 2}, {u"Akku"_s, u"SK"_s, u"Batéria"_s, 3}, {u"Kè"_s, u"CZ"_s, u"Kč"_s, 4}};
    const QString before = dictionary();
    // Kč clashes with the stored newest text Kc, so the batch is rejected and even Nové, which has
    // no clash, is not added. The conflict reads "phrase (LANG): stored text".
    textgen::DictionaryStoreOutcome outcome = textgen::storeTranslations(db->connection(), io, rows, false);
    EXPECT_EQ(outcome.conflicts, QStringList{u"Kè (CZ): Kc"_s});
    EXPECT_EQ(outcome.added, 0);
    EXPECT_EQ(dictionary(), before);

    // With replace set, Nové is added, the Kè pair counts as one replacement although two stored
    // rows change, and Akku is unchanged because its text is equal.
    outcome = textgen::storeTranslations(db->connection(), io, rows, true);
    EXPECT_TRUE(outcome.conflicts.isEmpty());
    EXPECT_EQ(outcome.added, 1);
    EXPECT_EQ(outcome.replaced, 1);
    EXPECT_EQ(outcome.unchanged, 1);
    // Read in id order: both older Kè rows now hold Kč, and Nové comes last as the newest row.
    EXPECT_EQ(dictionary(), u"Akku|SK|Batéria;Kè|CZ|Kč;Kè|CZ|Kč;Nové|SK|Nové"_s);
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

} // namespace
