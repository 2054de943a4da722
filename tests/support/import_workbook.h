#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

#include "shell/interaction.h"

// Small catalogue workbooks in the import's layout, written by the program's own
// workbook writer: row 1 headings, then one row per product (column number → text).
namespace testing_support {

using ImportCells = QMap<int, QString>;

// Writes the rows under a heading row into path; fails the test when it cannot.
void writeImportWorkbook(const QString& path, const QList<ImportCells>& rows);

// A progress that keeps what it was told.
class RecordingProgress : public shell::Progress {
public:
    void setCaption(const QString& caption) override { captions.append(caption); }
    void setRange(int, int) override {}
    void setValue(int value) override { lastValue = value; }
    void log(const QString& line) override { lines.append(line); }

    QStringList captions;
    QStringList lines;
    int lastValue = -1;
};

} // namespace testing_support
