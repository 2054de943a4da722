#pragma once

#include "shell/row_batches.h"

#include <QString>
#include <QStringList>

// Every statement on the translation dictionary, in one place. Values enter through
// shell::sqlQuote, so a quote or backslash in a phrase is stored and found as typed.
namespace model::dictionary_sql {

// The newest translation of a phrase for one language.
QString selectTranslation(const QString& phrase, const QString& language);
QString insertTranslation(const QString& phrase, const QString& language, const QString& text);
// The same as a row, for many in one statement (shell::MergedInserts).
shell::RowBatches::Kind translationKind();
QString translationRow(const QString& phrase, const QString& language, const QString& text);
// The whole dictionary, oldest first, for readers that answer from memory.
QString selectAllTranslations();
// All rows of a phrase, every language (the "Fordítás" count).
QString selectPhraseRows(const QString& phrase);

// Per-phrase translation window.
QString selectLanguagesNewestFirst();
QString selectPair(const QString& phrase, const QString& language);
QString updatePair(const QString& phrase, const QString& language, const QString& text);

// Translation Manager.
QString selectDistinctLanguages();
// languages: the codes of the language condition, joined by OR; none gives no condition.
// field: a column name; text: the search text as typed (empty when not searching).
QString search(const QStringList& languages, const QString& field, const QString& text);
QString selectDuplicate(const QString& phrase, const QString& language, const QString& text);
QString updateRecord(const QString& id, const QString& phrase, const QString& language,
                     const QString& text);
QString deleteRecord(const QString& id);
QString deleteRecords(const QStringList& ids);
QString countRows();

} // namespace model::dictionary_sql
