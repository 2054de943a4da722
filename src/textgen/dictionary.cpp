/*
 * Fetches a phrase's text for a language through the catalogue reader and, when no row exists,
 * asks the user for one and stores the answer. Each lookup pumps the interaction first, then reads
 * with the cached upper-cased language code. A failed read, or a missing phrase that ends up not
 * stored, adds to a per-thread gap counter that callers read through translationGaps(). Row
 * counting for the record window's button captions runs its own query on the given connection and
 * maps failure, zero and a count to three distinct texts.
 */
#include "textgen/dictionary.h"

#include <optional>

#include "common/text.h"
#include "model/catalogue_reader.h"
#include "model/dictionary_sql.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace textgen {

namespace {

// Per thread, starting at zero: only GetTranslation raises it and nothing here resets it, so a
// caller compares two readings taken before and after making a text.
thread_local int gaps = 0;

// The stored form of a language code; the last one is kept, as a page asks with one
// code hundreds of times (the text itself is shared, not copied).
QString storedLanguage(const QString& languageCode)
{
    thread_local QString given;
    thread_local QString stored;
    // The null check keeps a null code and an empty one apart, since they compare equal as text;
    // each thread keeps its own last pair.
    if (languageCode != given || languageCode.isNull() != given.isNull()) {
        given = languageCode;
        stored = common::asciiUpper(languageCode);
    }
    return stored;
}

} // namespace

int translationGaps()
{
    return gaps;
}

QString GetTranslation(model::CatalogueReader& reader, const QString& phrase, const QString& languageCode)
{
    // Lookups run inside long export loops: keep the windows alive.
    reader.interaction().pump();
    // The stored form is the upper-cased code, so "sk" and "SK" both look up "SK".
    const model::TranslationLookup found = reader.translation(phrase, storedLanguage(languageCode));
    switch (found.status) {
    case model::TranslationLookup::Status::Found:
        return found.text;
    // A failing statement counts a gap and yields empty text without prompting the user.
    case model::TranslationLookup::Status::Failed:
        ++gaps;
        return {};
    case model::TranslationLookup::Status::Missing:
        break;
    }
    // Only a missing row reaches here; the code is passed as given, and askNewTranslation
    // upper-cases its own copy for storing. A declined answer or a failed store counts a gap, but
    // a failed store still returns the typed text.
    AskedTranslation asked = askNewTranslation(reader, phrase, languageCode);
    if (asked.outcome != AskedTranslation::Outcome::Stored)
        ++gaps;
    return asked.text;
}

QString addNewTranslationPrompt(const QString& phrase, const QString& languageCode)
{
    return u"Add New Translation: \r\rString: "_s + phrase + u" -> Language: "_s + languageCode
        + u"\r\rPlease ENTER here:"_s;
}

AskedTranslation askNewTranslation(model::CatalogueReader& reader, const QString& phrase,
                                   const QString& languageCode)
{
    // Nothing to ask for: the default result is Declined with empty text, and no box is shown.
    if (phrase.isEmpty() || languageCode.isEmpty())
        return {};
    const QString prompt = addNewTranslationPrompt(phrase, languageCode);
    QString answer;
    // The previous answer is offered as the box's default text; only a non-empty answer ends the
    // loop.
    do {
        answer = shell::inputBox(reader.interaction(), u"AddNewTranslation"_s, prompt, answer);
    } while (answer.isEmpty());
    // The comparison is exact, so only lower-case "exit" declines.
    if (answer == u"exit"_s)
        return {};
    const bool stored = reader.addTranslation(phrase, common::asciiUpper(languageCode), answer);
    return {stored ? AskedTranslation::Outcome::Stored : AskedTranslation::Outcome::StoreFailed, answer};
}

QString AddNewTranslation(model::CatalogueReader& reader, const QString& phrase, const QString& languageCode)
{
    return askNewTranslation(reader, phrase, languageCode).text;
}

namespace {

// Rows of the phrase; nullopt when the statement failed (reported).
std::optional<int> countPhraseRows(shell::Connection& connection, shell::Interaction& io,
                                   const QString& phrase)
{
    shell::Query query(connection);
    if (!shell::RunQuery(io, query, model::dictionary_sql::selectPhraseRows(phrase)))
        return std::nullopt;
    int rows = 0;
    // Rows are counted by stepping through the result, one next() per row.
    while (query.next())
        ++rows;
    return rows;
}

} // namespace

QString GetCount(shell::Connection& connection, shell::Interaction& io, const QString& phrase)
{
    if (phrase.isEmpty())
        return u"NA"_s;
    const std::optional<int> rows = countPhraseRows(connection, io, phrase);
    if (!rows)
        return u"0"_s;
    // Traced: three rows give "3", none gives "NA", while a failed statement (nullopt) gave "0"
    // above.
    return *rows == 0 ? u"NA"_s : QString::number(*rows);
}

QString translationButtonCaption(shell::Connection& connection, shell::Interaction& io,
                                 const QString& phrase)
{
    return u"Fordítás ("_s + GetCount(connection, io, phrase) + u")"_s;
}

} // namespace textgen
