#pragma once

#include <optional>
#include <utility>

#include <QString>
#include <QStringView>

// How a sheet's cells read as text: numbers through their number format, dates as ISO
// text, and the file format's character escapes.
namespace workbook {

// "A1" -> (1, 1), "AB12" -> (12, 28); nullopt for anything else.
std::optional<std::pair<int, int>> cellReference(QStringView reference);

// The displayed text of a number under a number format code ("General", "0", "0.00",
// "#,##0", "0%", "@", ...). A date or time format shows the date as ISO text
// ("2025-01-15", "2025-01-15T10:30:00", "10:30:00"); other formats it does not know
// show the value as General does.
QString formatNumber(double value, const QString& formatCode, bool date1904 = false);

// Whether a number format code shows a date or a time.
bool isDateFormat(const QString& formatCode);

// A spreadsheet's date serial (days since the epoch, the day's fraction as time) as ISO
// text; empty when it is no date.
QString dateSerialText(double serial, bool date1904, bool withDate, bool withTime);

// Decodes the _xHHHH_ escapes of the file format's strings ("_x000D_" is a carriage
// return; "_x005F_" an underscore, so "_x005F_x0041_" reads "_x0041_").
QString decodeEscapes(const QString& text);

} // namespace workbook
