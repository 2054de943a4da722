#pragma once

#include <utility>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace shell {
class Connection;
class Interaction;
} // namespace shell

// The dictionary's rows as a CSV file to fill in outside the program: the phrases a run
// lacks go out, the filled-in file comes back.
namespace textgen {

// "phrase,language,translation", then one row per gap with the translation empty; every
// field in double quotes (inner ones doubled), UTF-8, CR LF. A spreadsheet program opens
// and saves it as it is.
QByteArray missingPhrasesCsv(const QList<std::pair<QString, QString>>& missing);

struct DictionaryFileRow {
    QString phrase;
    QString language; // upper case: HU, SK or CZ
    QString text;
    int line = 0;     // of the file, 1-based, for messages
};

// Reads a filled-in file: the heading row, then rows of three fields, quoted or not,
// separated by "," (or by ";", as some spreadsheet programs save; the heading tells).
// Rows whose translation is empty are left out (still to do: leftEmpty counts them).
// errors: one line per row that cannot be used ("line N: why"); rows are only
// returned when there is none.
QList<DictionaryFileRow> readDictionaryCsv(const QByteArray& bytes, QStringList& errors, int* leftEmpty = nullptr);

struct DictionaryStoreOutcome {
    int added = 0;
    int replaced = 0;  // rows whose text changed (with replace)
    int unchanged = 0; // the dictionary already says so
    // Phrases the dictionary holds with another text, which replace was not given to
    // change: "PHRASE (LANG): the stored text"; nothing is stored when there are any.
    QStringList conflicts;
    bool failed = false; // a statement failed (reported): nothing stored
};

// Stores the rows in one transaction, all or nothing: a phrase new to a language is
// added; one the dictionary has with the same text is left alone; one it has with
// another text is changed (every row of that phrase and language) only with replace,
// otherwise it is listed and nothing at all is stored.
DictionaryStoreOutcome storeTranslations(shell::Connection& connection, shell::Interaction& io,
                                         const QList<DictionaryFileRow>& rows, bool replace);

} // namespace textgen
