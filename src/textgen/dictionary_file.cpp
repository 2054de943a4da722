/*
 * Writes the phrase/language pairs a run lacks as a CSV file and reads a filled-in one back into
 * checked rows, which are then stored in one transaction. The reader strips a byte-order mark,
 * picks the separator from the first line, then parseCsv splits the text character by character,
 * keeping the line each record starts on for messages. Every record after the heading is checked
 * in a fixed order, and any error empties the whole result. Storing reads every row's current text
 * first, queues the inserts and updates, and runs them only when no row conflicts, committing
 * last.
 */
#include "textgen/dictionary_file.h"

#include <algorithm>

#include <QHash>

#include "common/text.h"
#include "model/dictionary_sql.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/site.h"
#include "shell/transaction.h"

using namespace Qt::StringLiterals;

namespace textgen {

namespace {

// Always quoted, inner quotes doubled: a"b becomes "a""b".
QString csvField(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

// Splits CSV text into records of fields: a quoted field may hold separators, quotes
// (doubled) and line breaks. lines: the line each record starts on.
QList<QStringList> parseCsv(const QString& text, QChar separator, QList<int>& lines)
{
    QList<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    // Set once a field has opened with a quote; a further quote after the closing one is then kept
    // as plain text instead of opening a new quoted section.
    bool wasQuoted = false;
    int line = 1;
    // The line the current record began on; it lags behind line when a quoted field spans line
    // breaks.
    int recordLine = 1;
    auto endField = [&] {
        fields.append(field);
        field.clear();
        wasQuoted = false;
    };
    auto endRecord = [&] {
        endField();
        // A blank line is no record.
        if (!(fields.size() == 1 && fields.first().isEmpty())) {
            records.append(fields);
            lines.append(recordLine);
        }
        fields.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"') {
                // A doubled quote inside quotes stands for one quote; the second one is skipped.
                if (i + 1 < text.size() && text.at(i + 1) == u'"') {
                    field.append(u'"');
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Line feeds inside quotes still advance the count so later records report their
                // true line; a lone CR inside quotes does not.
                if (c == u'\n')
                    ++line;
                field.append(c);
            }
            continue;
        }
        // A quote opens a quoted field only at the field's very start; in a"b the quote stays
        // text.
        if (c == u'"' && field.isEmpty() && !wasQuoted) {
            quoted = true;
            wasQuoted = true;
        } else if (c == separator) {
            endField();
        } else if (c == u'\r' || c == u'\n') {
            // CR LF counts as one break; a lone CR or LF also ends the record.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            endRecord();
            ++line;
            recordLine = line;
        } else {
            field.append(c);
        }
    }
    // Flushes the last record when the text does not end in a line break.
    if (!field.isEmpty() || !fields.isEmpty() || wasQuoted)
        endRecord();
    return records;
}

} // namespace

QByteArray missingPhrasesCsv(const QList<std::pair<QString, QString>>& missing)
{
    QString text = u"phrase,language,translation\r\n"_s;
    for (const auto& [phrase, language] : missing)
        text += csvField(phrase) + u","_s + csvField(common::asciiUpper(language)) + u",\"\"\r\n"_s;
    return text.toUtf8();
}

QList<DictionaryFileRow> readDictionaryCsv(const QByteArray& bytes, QStringList& errors, int* leftEmpty)
{
    QString text = QString::fromUtf8(bytes);
    // Without stripping the mark, the first field would not read as "phrase".
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QString heading = text.section(u'\n', 0, 0);
    // Decided from the first line only: "phrase;language;translation" gives ';', while a line
    // holding both ',' and ';' gives ','.
    const QChar separator = heading.contains(u';') && !heading.contains(u',') ? u';' : u',';
    QList<int> lines;
    const QList<QStringList> records = parseCsv(text, separator, lines);
    QList<DictionaryFileRow> rows;
    int empty = 0;
    QHash<QString, int> seen;
    // Only the first heading field is checked, trimmed and lower-cased; leftEmpty is left
    // untouched on this early return.
    if (records.isEmpty() || common::asciiLower(records.first().value(0).trimmed()) != u"phrase"_s) {
        errors.append(u"line 1: the heading \"phrase,language,translation\" is missing"_s);
        return {};
    }
    for (qsizetype r = 1; r < records.size(); ++r) {
        const QStringList& fields = records.at(r);
        const QString where = u"line "_s + QString::number(lines.at(r)) + u": "_s;
        if (fields.size() != 3) {
            errors.append(where + u"3 fields expected, not "_s + QString::number(fields.size()));
            continue;
        }
        // Only the language is trimmed and upper-cased before matching a site's dictionary
        // language; phrase and translation are kept exactly as read.
        const QString language = common::asciiUpper(common::trim(fields.at(1)));
        const auto& sites = shell::Site::all();
        if (std::none_of(sites.begin(), sites.end(),
                         [&](shell::Site site) { return site.dictionaryLanguage() == language; })) {
            errors.append(where + u"the language is HU, SK or CZ, not \""_s + fields.at(1) + u"\""_s);
            continue;
        }
        // Checks run in order (field count, language, phrase, empty translation, duplicate), so a
        // row with a bad language and no translation is an error, not an empty row.
        if (fields.at(0).isEmpty()) {
            errors.append(where + u"the phrase is empty"_s);
            continue;
        }
        // Empty translations are not entered in seen, so a later filled row with the same pair is
        // accepted.
        if (fields.at(2).isEmpty()) {
            ++empty;
            continue;
        }
        const QString pair = fields.at(0) + u'\n' + language;
        if (const auto first = seen.constFind(pair); first != seen.cend()) {
            errors.append(where + u"\""_s + fields.at(0) + u"\" ("_s + language + u") is given on line "_s
                          + QString::number(*first) + u" too"_s);
            continue;
        }
        seen.insert(pair, lines.at(r));
        rows.append({fields.at(0), language, fields.at(2), lines.at(r)});
    }
    // Set even when errors follow.
    if (leftEmpty)
        *leftEmpty = empty;
    // errors is not cleared on entry, so entries already in it also empty the result.
    if (!errors.isEmpty())
        return {};
    return rows;
}

DictionaryStoreOutcome storeTranslations(shell::Connection& connection, shell::Interaction& io,
                                         const QList<DictionaryFileRow>& rows, bool replace)
{
    DictionaryStoreOutcome outcome;
    shell::Transaction transaction(connection);
    // Nothing is read or written without an open transaction; the failure is reported and marked.
    if (!transaction.isActive()) {
        shell::Exception_Found(io, QString(), transaction.errorText());
        outcome.failed = true;
        return outcome;
    }
    shell::Query query(connection);
    QStringList writes;
    for (const DictionaryFileRow& row : rows) {
        // The newest row is the one every lookup takes.
        if (!shell::RunQuery(io, query, model::dictionary_sql::selectTranslation(row.phrase, row.language))) {
            outcome.failed = true;
            return outcome;
        }
        // No stored row: an insert is queued and counted.
        if (!query.next()) {
            writes.append(model::dictionary_sql::insertTranslation(row.phrase, row.language, row.text));
            ++outcome.added;
            continue;
        }
        const QString stored = query.text(0);
        if (stored == row.text) {
            ++outcome.unchanged;
        } else if (replace) {
            writes.append(model::dictionary_sql::updatePair(row.phrase, row.language, row.text) + u";"_s);
            ++outcome.replaced;
        } else {
            // Listed as "PHRASE (LANG): stored text", where the stored text is the first row the
            // select gave.
            outcome.conflicts.append(row.phrase + u" ("_s + row.language + u"): "_s + stored);
        }
    }
    // Any conflict stops before a single write and without committing; added and replaced drop to
    // zero, while unchanged keeps its count.
    if (!outcome.conflicts.isEmpty()) {
        outcome.added = outcome.replaced = 0;
        return outcome;
    }
    // Writes start only after every row has been read, so a conflict found on the last row still
    // leaves nothing written.
    for (const QString& sql : std::as_const(writes)) {
        if (!shell::RunQuery(io, query, sql)) {
            outcome.failed = true;
            return outcome;
        }
    }
    // A failed commit is reported with "COMMIT;" as its statement.
    if (!transaction.commit()) {
        shell::Exception_Found(io, u"COMMIT;"_s, transaction.errorText());
        outcome.failed = true;
    }
    return outcome;
}

} // namespace textgen
