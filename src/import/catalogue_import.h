#pragma once

#include <functional>
#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "import/import_sheet.h"

namespace shell {
class Connection;
class Interaction;
class Progress;
} // namespace shell

// Loading a whole catalogue from a workbook: one laptop per row from row 2 on, with
// its fixed prices, currency, stock flag, translations and category paths.
namespace import {

// What became of a row whose serial names a product already there (see catalogue_update.h).
struct ExistingRow {
    bool written = false;          // false: the row is refused (error says why)
    QString id;
    bool changed = false;
    bool assignCategories = false; // its assignments were removed: assign the row's paths
    QString error;
};

struct ImportOptions {
    bool clean = false;           // empty the catalogue first (emptyingQuestion)
    bool emptyDictionary = false; // and the translation dictionary (dictionaryQuestion)
    bool dryRun = false;          // convert and count, write nothing
    // Asked for each row under its savepoint: nullopt adds the row's product as usual;
    // otherwise the row's product was there and this is what became of it.
    std::function<std::optional<ExistingRow>(const ImportRow& row)> existing;
};

struct RefusedRow {
    int sheetRow = 0;
    QString serial;
    QString reason;
};

struct ImportOutcome {
    int rowsRead = 0;
    int productsAdded = 0;
    int categoriesCreated = 0;
    int translationsAdded = 0;
    int assignmentsAdded = 0;
    int productsUpdated = 0;   // rows of products already there that changed them
    int productsUnchanged = 0; // and those that found nothing to change
    QList<RefusedRow> refused; // nothing of theirs was written
    // Why the import was undone (or never started); empty when it was committed.
    QString failure;
    bool databaseFailure = false; // the failure came from the server or the lock
    QStringList firstRow; // a dry run's first data row as read: column, heading, field, value
};

// Imports every data row in one transaction under the catalogue lock, reading the
// sheet as it goes. Each row's statements run under a savepoint: a row that the
// conversion refuses, or whose statements the server refuses, is left out whole and
// reported, and the import goes on. Any failure after which the transaction is no
// longer whole (a deadlock, a lock wait given up, a lost session, a failed return to
// the savepoint), or a damaged sheet, undoes the whole import, the emptying included.
// The progress gets the status texts, the gauge (0..100) and every statement; failures
// are logged as "ERROR - " + message.
ImportOutcome importSheet(shell::Interaction& io, shell::Connection& connection, workbook::SheetReader& reader,
                          const ImportOptions& options, shell::Progress& progress);

// The questions a clean import asks, and the report at the end.
QString emptyingQuestion();
QString dictionaryQuestion();
QString summaryText(const ImportOutcome& outcome, bool dryRun);
// A clean import whose every row was refused: the failure it ends with.
QString noRowImportedText(qsizetype refused);

} // namespace import
