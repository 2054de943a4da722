/*
 * Tests GetTranslation on laptop_adatbazis_forditasok through both a live and a caching reader. A
 * lookup returns the newest row for the exact phrase and the upper-cased code. With no row it asks
 * through AddNewTranslation, stores the answer and returns it; a failed query is reported and
 * gives an empty text without asking. ScriptedInteraction hands out queued answers and records
 * each question or report as a transcript line, which is how the tests see what was asked. The
 * last tests cover the failure path and the row count behind the translation button caption.
 */
#include <memory>

#include <gtest/gtest.h>

#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "model/caching_catalogue_reader.h"
#include "shell/connection.h"
#include "shell/sql_text.h"
#include "support/scripted_interaction.h"
#include "support/readers.h"
#include "support/test_db.h"
#include "textgen/dictionary.h"

using namespace Qt::StringLiterals;
using testing_support::ScriptedInteraction;
using testing_support::TestDatabase;

namespace {

using testing_support::ReaderKind;
using testing_support::readerName;

// Builds the transcript line recorded for one translation question from the same prompt text the
// code under test uses, so expectations follow any change to the prompt.
QString askLine(const QString& phrase, const QString& code)
{
    return u"ask: AddNewTranslation | "_s + textgen::addNewTranslationPrompt(phrase, code) + u" | "_s;
}

// Every behaviour of the dictionary holds for both readers alike.
class DictionaryTest : public testing_support::DatabaseSuite<DictionaryTest, ::testing::TestWithParam<ReaderKind>> {
protected:
    void SetUp() override
    {
        // db is shared by the suite, as the static rows helper shows, so each test only empties
        // the dictionary table.
        ASSERT_TRUE(db->ok());
        db->truncate({u"laptop_adatbazis_forditasok"_s});
    }
    // Made after the rows are in, as an export run would.
    model::CatalogueReader& reader()
    {
        // Kept for the rest of the test, so an answer stored by one lookup must be found by the
        // next lookup through the same reader.
        if (!m_reader)
            m_reader = testing_support::makeReader(GetParam(), db->connection(), io);
        return *m_reader;
    }
    QString translate(const QString& phrase, const QString& code)
    {
        return textgen::GetTranslation(reader(), phrase, code);
    }
    // Counts table rows that match a raw SQL condition; rows({}) counts them all.
    static int rows(const QString& where) { return db->count(u"laptop_adatbazis_forditasok"_s, where); }

    ScriptedInteraction io;

private:
    std::unique_ptr<model::CatalogueReader> m_reader;
};

TEST_P(DictionaryTest, NewestRowWinsAndLanguageCodeIsFoldedToUpperCase)
{
    // Three rows for one phrase: ordering by id, newest first, picks Procesor over the older SK
    // text.
    db->addTranslation(u"Processzor"_s, u"SK"_s, u"Procesor (régi)"_s);
    db->addTranslation(u"Processzor"_s, u"SK"_s, u"Procesor"_s);
    db->addTranslation(u"Processzor"_s, u"CZ"_s, u""_s); // an empty translation is still a translation
    EXPECT_EQ(translate(u"Processzor"_s, u"SK"_s), u"Procesor"_s);
    EXPECT_EQ(translate(u"Processzor"_s, u"sk"_s), u"Procesor"_s);
    // Cz is folded to CZ and finds the empty translation, so an empty text comes back without a
    // question.
    EXPECT_EQ(translate(u"Processzor"_s, u"Cz"_s), QString());
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_P(DictionaryTest, MissingLanguageIsAskedOnceStoredUpperCaseAndRemembered)
{
    db->addTranslation(u"Akkumulátor"_s, u"SK"_s, u"Batéria"_s);
    EXPECT_EQ(translate(u"Akkumulátor"_s, u"sk"_s), u"Batéria"_s);

    // No fall-back to the phrase: the HU page needs its own row.
    io.answerText(u"Akku"_s);
    EXPECT_EQ(translate(u"Akkumulátor"_s, u"hu"_s), u"Akku"_s);
    EXPECT_EQ(io.transcript(), QStringList{askLine(u"Akkumulátor"_s, u"hu"_s)});
    // The BINARY comparison makes the count fail if the code had been stored as hu.
    EXPECT_EQ(rows(u"szocikk='Akkumulátor' AND language='HU' AND BINARY language='HU' AND forditas='Akku'"_s), 1);

    io.clear();
    // The stored row answers the HU lookup: no second question, and exactly the two rows remain.
    EXPECT_EQ(translate(u"Akkumulátor"_s, u"HU"_s), u"Akku"_s);
    EXPECT_TRUE(io.transcript().isEmpty());
    EXPECT_EQ(rows({}), 2);
}

TEST_P(DictionaryTest, EmptyAnswerOrCancelAsksAgainAndExitStoresNothing)
{
    // Queued answers: cancel, an empty text, then exit. Cancel and empty each ask again; exit ends
    // asking with an empty result and stores no row.
    io.answerText(std::nullopt);
    io.answerText(u""_s);
    io.answerText(u"exit"_s);
    EXPECT_EQ(translate(u"Kè"_s, u"CZ"_s), QString());
    EXPECT_EQ(io.transcript(), QStringList(3, askLine(u"Kè"_s, u"CZ"_s)));
    EXPECT_EQ(rows({}), 0);

    // Nothing was stored, so the next lookup asks again.
    io.clear();
    // A single space is not empty, so it is taken and stored untrimmed.
    io.answerText(u" "_s);
    EXPECT_EQ(translate(u"Kè"_s, u"CZ"_s), u" "_s);
    EXPECT_EQ(io.transcript().size(), 1);
    EXPECT_EQ(rows(u"forditas=' '"_s), 1);
}

TEST_P(DictionaryTest, PhrasesAreExactKeys)
{
    db->addTranslation(u"Kè"_s, u"CZ"_s, u"Kč"_s);
    // A different accent, lower case, a trailing space and an upper-cased accented letter each
    // miss the stored Kè and ask once, answered by exit.
    for (const QString& other : {u"Ké"_s, u"kè"_s, u"Kè "_s, u"KÈ"_s}) {
        io.answerText(u"exit"_s);
        EXPECT_EQ(translate(other, u"CZ"_s), QString()) << other.toStdString();
    }
    EXPECT_EQ(io.transcript().size(), 4);
    io.clear();
    EXPECT_EQ(translate(u"Kè"_s, u"CZ"_s), u"Kč"_s);
    EXPECT_TRUE(io.transcript().isEmpty());
}

TEST_P(DictionaryTest, QuotesAndBackslashesAreStoredAndFound)
{
    // The phrase holds both quote kinds, backslashes and the % and _ wildcards; any quoting that
    // lost or changed a character would miss the stored row and ask again.
    const QString phrase = u"15.6\" kijelző, O'Brien \\ \\' %_"_s;
    const QString answer = u"it's 15,6\" \\n"_s;
    db->addTranslation(u"O'Brien"_s, u"SK"_s, u"O'Brien \\SK"_s);
    EXPECT_EQ(translate(u"O'Brien"_s, u"SK"_s), u"O'Brien \\SK"_s);

    io.answerText(answer);
    EXPECT_EQ(translate(phrase, u"SK"_s), answer);
    io.answerText(u"x"_s);
    EXPECT_EQ(translate(u"O'Brien"_s, u"HU"_s), u"x"_s);
    EXPECT_EQ(io.transcript().size(), 2) << io.transcript().join(u'\n').toStdString();
    EXPECT_FALSE(io.transcript().join(u'\n').contains(u"queryError"_s));

    io.clear();
    EXPECT_EQ(translate(phrase, u"SK"_s), answer);
    // sqlQuote builds the condition, so the count shows the stored phrase and answer equal the
    // originals character for character.
    EXPECT_EQ(rows(u"szocikk="_s + shell::sqlQuote(phrase) + u" AND forditas="_s + shell::sqlQuote(answer)), 1);
    EXPECT_TRUE(io.transcript().isEmpty());
}

TEST_P(DictionaryTest, NothingToAskForAnEmptyPhraseOrLanguage)
{
    // Neither an empty phrase nor an empty code leads to a question or a row, either through
    // GetTranslation or through AddNewTranslation called directly.
    EXPECT_EQ(translate(QString(), u"SK"_s), QString());
    EXPECT_EQ(textgen::AddNewTranslation(reader(), u"Processzor"_s, QString()), QString());
    EXPECT_TRUE(io.transcript().isEmpty());
    EXPECT_EQ(rows({}), 0);
}

// readerName turns each ReaderKind into the test name suffix.
INSTANTIATE_TEST_SUITE_P(Readers, DictionaryTest, ::testing::Values(ReaderKind::Live, ReaderKind::Caching),
                         readerName);

// The same mixed run through both readers: same answers, same questions, same rows.
TEST(DictionaryReaders, CachingReaderGivesTheLiveReadersResults)
{
    TestDatabase db;
    ASSERT_TRUE(db.ok());
    // The seed mixes an upper-case and a lower-case SK row, an SK code with a trailing space and
    // two CZ rows for one phrase, so both readers must match codes the same way.
    const QStringList seed{u"('Processzor', 'SK', 'Procesor')"_s, u"('Processzor', 'sk', 'procesor (kis)')"_s,
                           u"('Memória', 'HU', 'Memória')"_s,     u"('Memória', 'SK ', 'Pamäť')"_s,
                           u"('Kè', 'CZ', 'Kč')"_s,               u"('Kè', 'CZ', 'Kč!')"_s};
    const QList<std::pair<QString, QString>> lookups{
        {u"Processzor"_s, u"sk"_s}, {u"Memória"_s, u"SK"_s}, {u"Memória"_s, u"hu"_s}, {u"Kè"_s, u"cz"_s},
        {u"Kè"_s, u"hu"_s},         {u"Új"_s, u"sk"_s},       {u"Új"_s, u"SK"_s},      {u"Kè"_s, u"HU"_s},
        {u"Ké"_s, u"CZ"_s},
    };
    struct Run {
        QStringList results;
        QStringList transcript;
        QString table;
    };
    // Each run empties and reseeds the table and queues fresh answers, so both readers start from
    // the same state; the reader is made after seeding.
    auto run = [&](ReaderKind kind) {
        db.truncate({u"laptop_adatbazis_forditasok"_s});
        for (const QString& row : seed)
            db.exec(u"INSERT INTO laptop_adatbazis_forditasok (szocikk, language, forditas) VALUES "_s + row + u";"_s);
        ScriptedInteraction io;
        for (const QString& answer : {u"Kè HU"_s, u"Nové"_s, u"exit"_s})
            io.answerText(answer);
        const std::unique_ptr<model::CatalogueReader> reader = testing_support::makeReader(kind, db.connection(), io);
        Run r;
        for (const auto& [phrase, code] : lookups)
            r.results.append(textgen::GetTranslation(*reader, phrase, code));
        r.transcript = io.transcript();
        // All three queued answers must be used: Kè/hu, Új/sk and Ké/CZ are the only misses.
        EXPECT_TRUE(io.allAnswersUsed());
        // A snapshot of every row in id order, including the rows stored from answers.
        r.table = db.scalar(u"SELECT GROUP_CONCAT(CONCAT(szocikk, '/', language, '/', forditas) ORDER BY id "
                            u"SEPARATOR ';') FROM laptop_adatbazis_forditasok;"_s);
        return r;
    };
    const Run live = run(ReaderKind::Live);
    const Run cached = run(ReaderKind::Caching);
    EXPECT_EQ(cached.results, live.results);
    EXPECT_EQ(cached.transcript, live.transcript);
    EXPECT_EQ(cached.table, live.table);
    // Trace: the newest Processzor row is the lower-case sk one, and the SK lookup finds it. 'SK '
    // with a trailing space answers Memória/SK. The newest Kè/CZ row gives Kč!. Kè/hu asks and
    // stores Kè HU. Új/sk asks and stores Nové, which Új/SK then finds. Kè/HU finds the stored
    // answer, and Ké/CZ asks and gets exit, so it returns empty.
    EXPECT_EQ(live.results, (QStringList{u"procesor (kis)"_s, u"Pamäť"_s, u"Memória"_s, u"Kč!"_s, u"Kè HU"_s,
                                         u"Nové"_s, u"Nové"_s, u"Kè HU"_s, QString()}));
}

TEST(DictionaryFailure, FailedLookupIsReportedAndGivesAnEmptyTextWithoutAsking)
{
    // With this database, queries on the dictionary table fail, as the expected queryError line
    // shows, while db.ok() still holds.
    TestDatabase db(false);
    ASSERT_TRUE(db.ok());
    for (ReaderKind kind : {ReaderKind::Live, ReaderKind::Caching}) {
        ScriptedInteraction io;
        std::unique_ptr<model::CatalogueReader> reader;
        if (kind == ReaderKind::Live) {
            reader = std::make_unique<model::LiveCatalogueReader>(db.connection(), io);
        } else {
            auto caching = std::make_unique<model::CachingCatalogueReader>(db.connection(), io);
            // Loading the caching reader's dictionary reports failure through its return value.
            EXPECT_FALSE(caching->loadDictionary());
            reader = std::move(caching);
        }
        // Clears anything loading recorded, so only the lookup's own report is counted.
        io.clear();
        EXPECT_EQ(textgen::GetTranslation(*reader, u"Processzor"_s, u"sk"_s), QString());
        // Exactly one line means the error was reported and no question followed.
        ASSERT_EQ(io.transcript().size(), 1);
        // Both readers report the same statement: the escaped phrase, the upper-cased code and the
        // newest row by id.
        EXPECT_TRUE(io.transcript().at(0).startsWith(
            u"queryError: Error in Query: \r\rSELECT forditas FROM laptop_adatbazis_forditasok WHERE "
            u"szocikk='Processzor' AND language='SK' ORDER BY id DESC LIMIT 1;\r\rSQL Return Message: \r\r"_s))
            << io.transcript().at(0).toStdString();
    }
}

TEST(DictionaryCount, ButtonCaptionCountsRowsOfEveryLanguage)
{
    TestDatabase db;
    ASSERT_TRUE(db.ok());
    db.exec(u"INSERT INTO laptop_adatbazis_forditasok (szocikk, language, forditas) VALUES "
            u"('Ujjlenyomat-olvasó', 'HU', 'a'), ('Ujjlenyomat-olvasó', 'SK', 'b'), ('Ujjlenyomat-olvasó', 'SK', 'c'), "
            u"('it''s', 'CZ', 'd');"_s);
    ScriptedInteraction io;
    // The count covers every language of the exact phrase, so three rows give 3. A lower-case
    // first letter finds nothing and shows NA rather than 0, the doubled quote in it's matches one
    // row, and an empty phrase also gives NA.
    const std::pair<QString, QString> cases[] = {
        {u"Ujjlenyomat-olvasó"_s, u"Fordítás (3)"_s},
        {u"ujjlenyomat-olvasó"_s, u"Fordítás (NA)"_s},
        {u"it's"_s, u"Fordítás (1)"_s},
        {QString(), u"Fordítás (NA)"_s},
    };
    for (const auto& [phrase, caption] : cases)
        EXPECT_EQ(textgen::translationButtonCaption(db.connection(), io, phrase), caption) << phrase.toStdString();
    // GetCount gives the bare number as text, without the caption around it.
    EXPECT_EQ(textgen::GetCount(db.connection(), io, u"Ujjlenyomat-olvasó"_s), u"3"_s);
    EXPECT_TRUE(io.transcript().isEmpty());

    // With the table gone the caption falls back to 0, which is different from NA, and one error
    // report is recorded.
    db.exec(u"DROP TABLE laptop_adatbazis_forditasok;"_s);
    EXPECT_EQ(textgen::translationButtonCaption(db.connection(), io, u"x"_s), u"Fordítás (0)"_s);
    EXPECT_EQ(io.transcript().size(), 1);
}

} // namespace
