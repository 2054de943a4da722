#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace shell {
class Connection;
class Interaction;
class Progress;
} // namespace shell
namespace workbook {
class Sheet;
}

// Loading a whole catalogue from a workbook: one laptop per row from row 2 on, with
// its fixed prices, currency, stock flag, translations and category paths.
namespace importing {

// One data row, converted as it is stored.
struct ImportRow {
    struct Translation {
        QString word;        // the Hungarian text, as the product stores it
        QStringList texts;   // HU, SK, CZ
    };
    int sheetRow = 0;
    QStringList product;     // the 41 fields after id, in table order
    QString serial;          // column 1, trimmed
    QStringList fixPrices;   // HU, SK, CZ
    QString currency;
    bool inStock = false;
    QList<Translation> translations;
    QList<QStringList> categoryPaths; // each level 0 first
};

// The data rows: from row 2 up to the first row whose column 1 is empty.
int countDataRows(const workbook::Sheet& sheet);
ImportRow convertRow(const workbook::Sheet& sheet, int sheetRow);

struct ImportOptions {
    bool clean = false;           // empty the catalogue first (emptyingQuestion)
    bool emptyDictionary = false; // and the translation dictionary (dictionaryQuestion)
    bool dryRun = false;          // convert and count, write nothing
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
    QList<RefusedRow> refused; // their product was not added; nothing of theirs was
    // Why the import was undone (or never started); empty when it was committed.
    QString failure;
    bool databaseFailure = false; // the failure came from the server or the lock
};

// Imports every data row in one transaction under the catalogue lock: a row whose
// product the server refuses is left out and reported, any other failure undoes the
// whole import, the emptying included. The progress gets the status texts, the gauge
// (0..100) and every statement; failures are logged as "ERROR - " + message.
ImportOutcome importSheet(shell::Interaction& io, shell::Connection& connection, const workbook::Sheet& sheet,
                          const ImportOptions& options, shell::Progress& progress);

// The questions a clean import asks, and the report at the end.
QString emptyingQuestion();
QString dictionaryQuestion();
QString summaryText(const ImportOutcome& outcome, bool dryRun);

} // namespace importing
