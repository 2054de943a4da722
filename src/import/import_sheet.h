#pragma once

#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "workbook/workbook_reader.h"

// The catalogue workbook's rows as the import reads them: the layout of its columns, the
// conversion of a row, the checks that refuse one, and a look over the whole sheet.
namespace import {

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
    // Why the row cannot be imported as it stands ("column 85 (netto_darabar): ..."); empty
    // when it can. Such a row is refused before anything of it is written.
    QString refusal;
};

// The data rows: from row 2 up to the first row whose column 1 is empty. Reads the
// sheet once from its start; nullopt with why when the file turns out damaged or the
// sheet does not have the catalogue's headings.
std::optional<int> countDataRows(workbook::SheetReader& reader, QString* why);
ImportRow convertRow(const workbook::SheetRow& row);

// What one look over the sheet tells before anything is written: how many data rows
// there are, whether any has translations, and which serials come again further down
// (their categories go to the last product with that serial, as a lookup by serial
// finds the newest).
struct SheetSurvey {
    int rows = 0;
    bool translations = false;
    QHash<QString, int> lastRowOfRepeatedSerial;
    workbook::SheetRow headings;
    QString wrongLayout; // why the sheet is no catalogue workbook; empty when it is one
};

std::optional<SheetSurvey> surveySheet(workbook::SheetReader& reader);

// Walks the data rows from the sheet's start, calling visit(row) for each until it
// returns false; false when the reader failed on the way.
bool forEachDataRow(workbook::SheetReader& reader, const std::function<bool(const workbook::SheetRow&)>& visit);

// What the layout reads from a column ("nev", "fix_ar_hu", "stock flag"); empty for a
// column it does not read.
QString layoutField(int column);
// The last column the layout reads (its headings must reach it).
int layoutColumnCount();

// A row as the layout reads it: column, heading, field, value, a line each.
QStringList layoutLines(const workbook::SheetRow& headings, const workbook::SheetRow& row);

} // namespace import
