#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace testing_support {

// Writes a ZIP archive with libzip: name → content, each member deflated. Fails the
// test when the archive cannot be made.
void writeZip(const QString& path, const QList<std::pair<QString, QByteArray>>& members);

// The parts of a workbook with one sheet whose sheetData holds rows (XML as given), for
// files a test needs cell by cell (formulas without results, odd cell types).
QList<std::pair<QString, QByteArray>> handMadeWorkbook(const QByteArray& rows);

} // namespace testing_support
