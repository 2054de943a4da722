/*
 * Writes a heading row "C1" … "C184", then one row per entry, placing each cell by its 1-based
 * column number. A failed ASSERT returns from this function only, so callers still go on.
 */
#include "support/import_workbook.h"

#include <gtest/gtest.h>

#include "workbook/workbook_writer.h"

namespace testing_support {

void writeImportWorkbook(const QString& path, const QList<ImportCells>& rows)
{
    constexpr int columns = 184;
    workbook::WorkbookWriter writer(path);
    QString error;
    ASSERT_TRUE(writer.open(&error)) << error.toStdString();
    QStringList heading;
    for (int c = 1; c <= columns; ++c)
        heading.append(QStringLiteral("C%1").arg(c));
    ASSERT_TRUE(writer.appendRow(heading));
    for (const ImportCells& cells : rows) {
        QStringList row(columns);
        for (auto it = cells.cbegin(); it != cells.cend(); ++it)
            row[it.key() - 1] = it.value();
        ASSERT_TRUE(writer.appendRow(row)) << writer.error().toStdString();
    }
    ASSERT_TRUE(writer.commit(&error)) << error.toStdString();
}

} // namespace testing_support
