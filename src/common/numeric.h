#pragma once

#include <QChar>
#include <QString>

// Numeric texts and flag texts as the catalogue stores them: "." as decimal point,
// "1" / "0" for flags. None of these rules fail; callers' conversions decide what
// a text that still holds letters is worth.
namespace common {

// Padded on the left with "0" to four characters; longer texts are unchanged.
QString MakeMinimal4CharNumber(const QString& text);

// Typed or imported numeric text made storable: empty or "kalkul..." (any case) is
// "0"; blanks go; of several "." and "," only the last survives, as the decimal point.
QString MakeValidNumericValue_save(const QString& text);

// The same with the display decimal separator (the start-up `separator`).
QString MakeValidNumericValue(const QString& text, QChar separator);

// Non-overlapping, case-sensitive occurrences of part in text; 0 when either is empty.
int CountOccurences(const QString& part, const QString& text);

// Key filter of the net-price edits: digits and "." pass, "," becomes ".", anything
// else becomes the null character, which the edit drops.
QChar ValidNumericChar(QChar character);

// "1" when the text contains "y" or "Y" anywhere, else "0".
QString TrueOrFalse(const QString& text);

QString BoolToStr(bool flag);

// True exactly for "1".
bool StrToBool(const QString& text);

} // namespace common
