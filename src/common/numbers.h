#pragma once

#include <optional>

#include <QChar>
#include <QString>

// Number rounding and number texts with the catalogue's long-standing results, which
// differ from the obvious C++/Qt calls (qRound, QString::number, printf).
namespace common {

// A whole number in the strict sense: an optional sign and decimal digits, nothing
// else (no blanks); nullopt when the text is anything else or does not fit.
std::optional<qint64> strictToInt64(const QString& text);
std::optional<int> strictToInt(const QString& text);

// Rounds halves to the even neighbour: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -2.5 -> -2.
qint64 roundHalfEven(double value);

// The shortest text of a value at 15 significant digits, "." as decimal point and no
// trailing zeros: 124.9, 123490, 0.1 (not 0.10000000000000001). More than 15 integer
// digits or a value below 1E-5 switch to exponent form: 1E20, 1.5E-7.
QString floatToText(double value);

// Fixed decimals with a thousands separator ("%.0n", "%.2n"): 1234567.5 with 0
// decimals is "1 234 568". The value is first taken to 15 significant digits, then
// rounded half away from zero in decimal, so 1.005 with 2 decimals gives 1.01.
QString formatN(double value, int decimals, QChar thousandsSeparator = u' ',
                QChar decimalPoint = u'.');

} // namespace common
