/*
 * Builds the SQL text of each statement on the laptop_adatbazis_forditasok table as strings;
 * nothing here runs a query. Every value is spliced in through sqlQuote, and search assembles its
 * WHERE clause from optional parts. translationKind and translationRow split an insert into its
 * fixed parts and one row, so insertTranslation and callers that merge many rows write identical
 * row text.
 */
#include "model/dictionary_sql.h"

#include "shell/sql_text.h"

using namespace Qt::StringLiterals;
using shell::sqlQuote;

namespace model::dictionary_sql {

QString selectTranslation(const QString& phrase, const QString& language)
{
    // ORDER BY id DESC LIMIT 1 makes the row with the highest id answer when a phrase and language
    // occur more than once.
    return u"SELECT forditas FROM laptop_adatbazis_forditasok WHERE szocikk="_s + sqlQuote(phrase)
        + u" AND language="_s + sqlQuote(language) + u" ORDER BY id DESC LIMIT 1;"_s;
}

shell::RowBatches::Kind translationKind()
{
    // The text before the rows, the text between two rows and the text after the last one.
    return {u"INSERT INTO laptop_adatbazis_forditasok VALUES "_s, u", "_s, u";"_s};
}

QString translationRow(const QString& phrase, const QString& language, const QString& text)
{
    // VALUES names no columns, so the four values must follow the table's column order; the first
    // is NULL.
    return u"(NULL, "_s + sqlQuote(phrase) + u", "_s + sqlQuote(language) + u", "_s + sqlQuote(text) + u')';
}

QString insertTranslation(const QString& phrase, const QString& language, const QString& text)
{
    // A single insert is one row of the same kind, so single and merged inserts cannot drift
    // apart.
    return shell::statementOf(translationKind(), translationRow(phrase, language, text));
}

QString selectAllTranslations()
{
    // Ascending id, so for a repeated phrase and language the last row read is the one
    // selectTranslation picks.
    return u"SELECT szocikk, language, forditas FROM laptop_adatbazis_forditasok ORDER BY id;"_s;
}

QString selectPhraseRows(const QString& phrase)
{
    // No language condition: the rows of every language are returned.
    return u"SELECT forditas FROM laptop_adatbazis_forditasok WHERE szocikk="_s + sqlQuote(phrase) + u";"_s;
}

QString selectLanguagesNewestFirst()
{
    return u"SELECT language FROM laptop_adatbazis_forditasok ORDER BY id DESC;"_s;
}

QString selectPair(const QString& phrase, const QString& language)
{
    return u"SELECT * FROM laptop_adatbazis_forditasok WHERE szocikk="_s + sqlQuote(phrase)
        + u" AND language="_s + sqlQuote(language) + u";"_s;
}

QString updatePair(const QString& phrase, const QString& language, const QString& text)
{
    // Changes every row of the pair, repeated rows included.
    return u"UPDATE laptop_adatbazis_forditasok SET forditas="_s + sqlQuote(text) + u" WHERE szocikk="_s
        + sqlQuote(phrase) + u" AND language="_s + sqlQuote(language);
}

QString selectDistinctLanguages()
{
    return u"SELECT DISTINCT language FROM laptop_adatbazis_forditasok;"_s;
}

// Example: languages {en, de}, field forditas, text ab gives SELECT * … WHERE (language=… OR
// language=…) AND (forditas LIKE '%ab%' COLLATE utf8mb4_unicode_ci) ORDER BY id DESC; field is
// spliced unquoted, so it must be a column name.
QString search(const QStringList& languages, const QString& field, const QString& text)
{
    QStringList alternatives;
    for (const QString& code : languages)
        alternatives.append(u"language="_s + sqlQuote(code));
    QStringList conditions;
    // Without any language listed (an empty dictionary) "WHERE ()" would be no statement.
    if (!alternatives.isEmpty())
        conditions.append(u"("_s + alternatives.join(u" OR "_s) + u")"_s);
    if (!text.isEmpty()) {
        // The text sits inside a hand-written quoted pattern between the % wildcards, so it goes
        // through sqlEscapeLike rather than sqlQuote.
        QString like = field + u" LIKE '%"_s + shell::sqlEscapeLike(text) + u"%'"_s;
        // Phrases and translations compare exactly (binary collation); searching them
        // should still ignore case and accents.
        if (field == u"szocikk"_s || field == u"forditas"_s)
            like += u" COLLATE utf8mb4_unicode_ci"_s;
        conditions.append(u"("_s + like + u")"_s);
    }
    QString sql = u"SELECT * FROM laptop_adatbazis_forditasok"_s;
    // With no languages and no text, the whole table is listed.
    if (!conditions.isEmpty())
        sql += u" WHERE "_s + conditions.join(u" AND "_s);
    return sql + u" ORDER BY id DESC;"_s;
}

QString selectDuplicate(const QString& phrase, const QString& language, const QString& text)
{
    return u"SELECT id FROM laptop_adatbazis_forditasok WHERE szocikk="_s + sqlQuote(phrase)
        + u" AND language="_s + sqlQuote(language) + u" AND forditas="_s + sqlQuote(text) + u";"_s;
}

QString updateRecord(const QString& id, const QString& phrase, const QString& language,
                     const QString& text)
{
    // Phrase and language in the WHERE as well as id, so the row changes only while it still holds
    // the pair shown; otherwise no row is affected.
    return u"UPDATE laptop_adatbazis_forditasok SET forditas="_s + sqlQuote(text) + u" WHERE id="_s
        + sqlQuote(id) + u" AND szocikk="_s + sqlQuote(phrase) + u" AND language="_s + sqlQuote(language)
        + u";"_s;
}

QString deleteRecord(const QString& id)
{
    return u"DELETE FROM laptop_adatbazis_forditasok WHERE id="_s + sqlQuote(id) + u";"_s;
}

QString deleteRecords(const QStringList& ids)
{
    return u"DELETE FROM laptop_adatbazis_forditasok WHERE id IN ("_s + shell::sqlQuoteList(ids) + u");"_s;
}

QString countRows()
{
    return u"SELECT COUNT(*) FROM laptop_adatbazis_forditasok;"_s;
}

} // namespace model::dictionary_sql
