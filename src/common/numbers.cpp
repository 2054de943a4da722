/*
 * Turns texts into whole numbers strictly, and numbers into texts. floatToText and formatN both
 * start from toDecimal, which has printf give exactly 15 significant digits and splits them into a
 * sign, a digit string and an exponent. floatToText trims that string and places the point or uses
 * exponent form, while formatN rounds the string a second time, in decimal, at the requested
 * decimal. roundHalfEven rounds the binary value through the floating-point environment.
 */
#include "common/numbers.h"

#include <limits>

#include <algorithm>
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace common {

std::optional<qint64> strictToInt64(const QString& text)
{
    // Only one leading sign is skipped, so a lone sign or an empty text has no digits and gives
    // nullopt. The digit check is done here, which leaves toLongLong only to catch values beyond
    // 64 bits.
    qsizetype i = 0;
    if (i < text.size() && (text.at(i) == u'-' || text.at(i) == u'+'))
        ++i;
    if (i == text.size())
        return std::nullopt;
    for (qsizetype j = i; j < text.size(); ++j) {
        if (text.at(j) < u'0' || text.at(j) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<int> strictToInt(const QString& text)
{
    const std::optional<qint64> value = strictToInt64(text);
    if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*value);
}

namespace {

constexpr int significantDigits = 15;

// The value at 15 significant digits: the digits (exactly 15) and the decimal
// exponent of the first one, so value = 0.d1d2... * 10^(exponent + 1).
struct Decimal {
    bool negative = false;
    QString digits;
    int exponent = 0;
};

Decimal toDecimal(double value)
{
    char buffer[40];
    // For 124.9 this writes 1.24900000000000e+02, which gives the digits 124900000000000 and
    // exponent 2. Infinite and NaN values have no such form, and both callers deal with them
    // before calling.
    std::snprintf(buffer, sizeof buffer, "%.*e", significantDigits - 1, value);
    // d.dddddddddddddde[+-]xx, with a leading '-' for negative values.
    const char* p = buffer;
    Decimal d;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p) {
        if (*p != '.')
            d.digits += QLatin1Char(*p);
    }
    d.exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    return d;
}

QString groupThousands(const QString& integerDigits, QChar separator)
{
    QString out;
    const qsizetype n = integerDigits.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A separator goes before every digit that has a multiple of three digits after it, so
        // 1234567 becomes 1 234 567.
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += integerDigits.at(i);
    }
    return out;
}

} // namespace

qint64 roundHalfEven(double value)
{
    // nearbyint follows the current rounding mode; make sure it is the default one.
    const int mode = std::fegetround();
    if (mode != FE_TONEAREST)
        std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    if (mode != FE_TONEAREST)
        std::fesetround(mode);
    return static_cast<qint64>(rounded);
}

QString floatToText(double value)
{
    if (std::isnan(value))
        return u"NAN"_s;
    if (std::isinf(value))
        return value < 0 ? u"-INF"_s : u"INF"_s;
    if (value == 0)
        return u"0"_s;
    Decimal d = toDecimal(value);
    // Trailing zeros carry no value: 124900000000000 shrinks to 1249, and exponent 2 then gives an
    // integer length of 3, so the text is 124.9.
    while (d.digits.size() > 1 && d.digits.endsWith(u'0'))
        d.digits.chop(1);
    const QString sign = d.negative ? u"-"_s : QString();
    if (d.exponent >= significantDigits || d.exponent < -5) {
        QString mantissa = d.digits.left(1);
        if (d.digits.size() > 1)
            mantissa += u'.' + d.digits.mid(1);
        return sign + mantissa + u'E' + QString::number(d.exponent);
    }
    if (d.exponent < 0)
        return sign + u"0."_s + QString(-d.exponent - 1, u'0') + d.digits;
    const int integerLength = d.exponent + 1;
    if (d.digits.size() <= integerLength)
        return sign + d.digits + QString(integerLength - d.digits.size(), u'0');
    return sign + d.digits.left(integerLength) + u'.' + d.digits.mid(integerLength);
}

QString formatN(double value, int decimals, QChar thousandsSeparator, QChar decimalPoint)
{
    if (!std::isfinite(value))
        return floatToText(value);
    decimals = std::max(decimals, 0);
    Decimal d = value == 0 ? Decimal{false, QString(significantDigits, u'0'), 0} : toDecimal(value);

    // Keep the digits down to the last decimal, rounding the rest half away from zero.
    int keep = d.exponent + 1 + decimals;
    QString digits;
    // A negative keep means the value never reaches the last decimal, so digits stays empty. A
    // keep of 0 can still round up: 0.6 with 0 decimals gives 1.
    if (keep >= 0) {
        digits = d.digits.left(keep);
        // Example: 1.005 at 15 digits is 100500000000000 with exponent 0. keep is 3 and the next
        // digit is 5, so 100 becomes 101, which reads as 1.01. A run of nines carries: for 9.995,
        // 999 becomes 1000 and keep rises to 4, giving 10.00.
        if (keep < d.digits.size() && d.digits.at(keep) >= u'5') {
            int i = int(digits.size()) - 1;
            for (; i >= 0 && digits.at(i) == u'9'; --i)
                digits[i] = u'0';
            if (i >= 0)
                digits[i] = QChar(digits.at(i).unicode() + 1);
            else {
                digits.prepend(u'1');
                ++d.exponent;
                ++keep;
            }
        }
        if (digits.size() < keep)
            digits += QString(keep - digits.size(), u'0');
    }
    // digits is now the value times 10^decimals; pad it so there is an integer digit.
    const qsizetype needed = decimals + 1;
    if (digits.size() < needed)
        digits.prepend(QString(needed - digits.size(), u'0'));
    QString integerPart = digits.left(digits.size() - decimals);
    const QString fraction = digits.right(decimals);
    while (integerPart.size() > 1 && integerPart.startsWith(u'0'))
        integerPart.remove(0, 1);

    // A value that rounded to all zeros loses its sign, so -0.001 with 2 decimals gives 0.00.
    const bool zero = std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == u'0'; });
    QString out = (d.negative && !zero) ? u"-"_s : QString();
    out += groupThousands(integerPart, thousandsSeparator);
    if (decimals > 0)
        out += decimalPoint + fraction;
    return out;
}

} // namespace common
