#include "workbook/cell_texts.h"

#include <cmath>

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include "common/numbers.h"

using namespace Qt::StringLiterals;

namespace workbook {

// Reads ASCII letters and then ASCII digits in any case, checking the limits inside the loops so
// long input cannot overflow: column 16384 (XFD), row 1048576. "ab12" gives A = 1, then 1 * 26 + 2
// = 28, so (12, 28).
std::optional<std::pair<int, int>> cellReference(QStringView reference)
{
    qsizetype i = 0;
    qint64 column = 0;
    while (i < reference.size() && reference.at(i).isLetter() && reference.at(i).unicode() < 128) {
        column = column * 26 + (reference.at(i).toUpper().unicode() - 'A' + 1);
        if (column > 16384)
            return std::nullopt;
        ++i;
    }
    const qsizetype digitsFrom = i;
    qint64 row = 0;
    while (i < reference.size() && reference.at(i).isDigit() && reference.at(i).unicode() < 128) {
        row = row * 10 + (reference.at(i).unicode() - '0');
        if (row > 1048576)
            return std::nullopt;
        ++i;
    }
    // Rejects references with no letters, no digits, trailing characters (as in "$A$1") or row 0
    // (as in "A0").
    if (column == 0 || i == digitsFrom || i != reference.size() || row == 0)
        return std::nullopt;
    return std::pair<int, int>(int(row), int(column));
}

namespace {

// A format code's first section without what does not decide its kind: quoted literals,
// escaped characters and [colour] or [condition] parts ([h], [m] and [s] stay: elapsed time).
QString formatSkeleton(const QString& formatCode)
{
    // Removes quoted text, backslash escapes, _x spacing and *x fill pairs, and brackets unless
    // they hold only h, m or s: "[Red]0.00;0" becomes "0.00", while "[h]:mm" stays.
    static const QRegularExpression decoration(u"\"[^\"]*\"|\\\\.|_.|\\*.|\\[(?![hHmMsS]+\\])[^\\]]*\\]"_s);
    QString code = formatCode.section(u';', 0, 0);
    code.remove(decoration);
    return code;
}

bool hasAny(const QString& text, QStringView letters)
{
    for (QChar c : text)
        if (letters.contains(c))
            return true;
    return false;
}

} // namespace

bool isDateFormat(const QString& formatCode)
{
    const QString code = formatSkeleton(formatCode);
    if (code.compare(u"General"_s, Qt::CaseInsensitive) == 0)
        return false;
    // Any y, d, m, h or s in any case counts: "0.00" is not a date, "d-mmm" and "mm:ss" are.
    return hasAny(code, u"yYdDmMhHsS");
}

QString dateSerialText(double serial, bool date1904, bool withDate, bool withTime)
{
    // Negative, infinite, NaN and too-large serials give empty text, which formatNumber turns into
    // General.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466) // up to 9999-12-31
        return {};
    qint64 days = qint64(std::floor(serial));
    // Rounded to the nearest second; a fraction that rounds to 86400 moves to 00:00:00 of the next
    // day.
    qint64 seconds = qint64(std::llround((serial - double(days)) * 86400.0));
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    QString date;
    // In the 1900 system a pure time (day 0 with a time) is shown without a date, so 0.5 with time
    // gives "12:00:00"; without time it gives "1899-12-31".
    if (withDate && (days > 0 || !withTime || date1904)) {
        QDate day;
        if (date1904)
            day = QDate(1904, 1, 1).addDays(days);
        else if (days == 60)
            date = u"1900-02-29"_s; // the day the 1900 date system counts that never was
        else
            day = QDate(1899, 12, days < 60 ? 31 : 30).addDays(days);
        if (date.isEmpty())
            date = day.toString(Qt::ISODate);
    }
    if (!withTime)
        return date;
    const QString time = QTime(0, 0).addSecs(int(seconds)).toString(u"HH:mm:ss"_s);
    return date.isEmpty() ? time : date + u'T' + time;
}

QString decodeEscapes(const QString& text)
{
    qsizetype at = text.indexOf(u"_x"_s);
    if (at < 0)
        return text;
    const auto hex = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    while (at >= 0) {
        // An escape takes seven characters, _x then four hex digits then _; a near miss is skipped
        // by searching again from the next character.
        if (at + 7 <= text.size() && hex(text.at(at + 2)) && hex(text.at(at + 3)) && hex(text.at(at + 4))
            && hex(text.at(at + 5)) && text.at(at + 6) == u'_') {
            out += QStringView(text).mid(from, at - from);
            out += QChar(char16_t(QStringView(text).mid(at + 2, 4).toUShort(nullptr, 16)));
            // Going on after the whole escape means "_x005F_x0041_" decodes to "_" followed by the
            // untouched "x0041_", as the header shows.
            from = at + 7;
            at = text.indexOf(u"_x"_s, from);
        } else {
            at = text.indexOf(u"_x"_s, at + 1);
        }
    }
    out += QStringView(text).mid(from);
    return out;
}

QString formatNumber(double value, const QString& formatCode, bool date1904)
{
    // Only the positive section matters here; the sign is kept as it is.
    const QString code = formatSkeleton(formatCode);
    // General text is worked out first, since every case this function does not handle falls back
    // to it.
    const QString general = common::floatToText(value);
    if (code.isEmpty() || code.compare(u"General"_s, Qt::CaseInsensitive) == 0 || code == u"@"_s)
        return general;
    if (isDateFormat(formatCode)) {
        // Shown as ISO text, whatever order the format puts the parts in.
        const bool withTime = hasAny(code, u"hHsS");
        // m alone counts as a month only without h or s: "mmm-yy" is a date, "h:mm" and "mm:ss"
        // are times only.
        const bool withDate = hasAny(code, u"yYdD") || (!withTime && hasAny(code, u"mM"));
        const QString text = dateSerialText(value, date1904, withDate, withTime);
        return text.isEmpty() ? general : text;
    }
    // Fractions and exponents are shown as General.
    static const QRegularExpression other(u"[eE/?]"_s);
    static const QRegularExpression digits(u"[0#]"_s);
    // Codes with an exponent, a fraction or ?, or with no 0 or # digit placeholder at all, show as
    // General.
    if (code.contains(other) || !code.contains(digits))
        return general;
    const bool percent = code.contains(u'%');
    const qsizetype point = code.indexOf(u'.');
    int decimals = 0;
    // Counts the 0 and # placeholders right after the point: "0.00" and "#,##0.0#" both give 2.
    if (point >= 0)
        for (qsizetype i = point + 1; i < code.size() && (code.at(i) == u'0' || code.at(i) == u'#'); ++i)
            ++decimals;
    // A comma counts as a thousands separator only before the point, as in "#,##0".
    const bool thousands = code.left(point >= 0 ? point : code.size()).contains(u',');
    // With "0.0%", 0.256 is formatted as 25.6 to one decimal and then gets "%".
    QString text = common::formatN(percent ? value * 100 : value, decimals, u',', u'.');
    if (!thousands)
        text.remove(u',');
    return percent ? text + u'%' : text;
}

} // namespace workbook
