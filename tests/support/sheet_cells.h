#pragma once

#include <ostream>

#include <QMap>
#include <QString>

// The cells of a written workbook's first sheet, read straight from its XML, so that
// writer tests do not depend on the program's own reader.
namespace testing_support {

struct SheetCell {
    QString type;  // "n" number, "inlineStr", "s" shared string, "str", "b", "e"
    QString text;  // the number as stored, or the string
    bool operator==(const SheetCell&) const = default;
};

inline void PrintTo(const SheetCell& cell, std::ostream* out)
{
    *out << cell.type.toStdString() << ": " << cell.text.left(80).toStdString();
}

// Keyed by reference ("A1"); empty with a gtest failure when the file is not a workbook.
QMap<QString, SheetCell> readSheetCells(const QString& path);

} // namespace testing_support
