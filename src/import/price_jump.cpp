/*
 * Decides whether a supplier price moves too far from the stored net price, and words that for the
 * report. priceChangePercent gives the signed change, isPriceJump compares its size with a limit
 * that parseMaxChange reads from the user's text, and heldBackLines lists the matched products
 * whose heldBack answers true for the choice.
 */
#include "import/price_jump.h"

#include <cmath>

#include <QRegularExpression>

#include "common/numeric.h"
#include "common/numbers.h"
#include "common/text.h"

using namespace Qt::StringLiterals;

namespace import {

namespace {

QString percentText(double percent)
{
    // One decimal place, so 30 becomes "30.0".
    return QString::number(percent, 'f', 1);
}

QString limitText(double maxPercent)
{
    return u"±"_s + common::floatToText(maxPercent) + u" %"_s;
}

} // namespace

std::optional<double> priceChangePercent(const QString& stored, const QString& listed)
{
    bool storedOk = false;
    bool listedOk = false;
    // Only the stored price is normalised through MakeValidNumericValue_save. The listed one is
    // read as it is. Example: stored 200 and listed 260 give (260-200)*100/200 = 30.
    const double from = common::MakeValidNumericValue_save(stored).toDouble(&storedOk);
    const double to = listed.toDouble(&listedOk);
    // !(from > 0) refuses NaN as well as zero and negative prices, so there is never a division by
    // zero.
    if (!storedOk || !listedOk || !(from > 0))
        return std::nullopt;
    return (to - from) * 100.0 / from;
}

bool isPriceJump(const QString& stored, const QString& listed, double maxPercent)
{
    const std::optional<double> change = priceChangePercent(stored, listed);
    // A change exactly at the limit is no jump: stored 200, listed 260 and limit 30 give 30, which
    // is not above 30.
    return change && std::abs(*change) > maxPercent;
}

QString priceJumpText(const QString& stored, const QString& listed, double maxPercent)
{
    // Without a comparable stored price the change falls back to 0 and shows as +0.0.
    const double change = priceChangePercent(stored, listed).value_or(0);
    return (change >= 0 ? u"+"_s : QString()) + percentText(change) + u" % > "_s + limitText(maxPercent);
}

std::optional<double> parseMaxChange(const QString& text)
{
    QString number = common::trim(text);
    if (number.endsWith(u'%'))
        number = common::trim(number.chopped(1));
    // Only digits with an optional decimal point: a sign, a comma or an exponent ("-5", "1e3")
    // fails.
    static const QRegularExpression plain(u"^[0-9]+(\\.[0-9]+)?$"_s);
    if (!plain.match(number).hasMatch())
        return std::nullopt;
    const double value = number.toDouble();
    // Rejects "0" and "0.0". isfinite catches a digit string too long to fit a double.
    if (!(value > 0) || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QStringList heldBackLines(const RefreshReport& report, const ApplyChoice& choice)
{
    QStringList held;
    for (const MatchedProduct& m : report.matched) {
        if (m.heldBack(choice))
            held.append(QStringList{m.id, m.productNumber, report.names.value(m.id),
                                    m.netPrice + u" -> "_s + m.entry.price,
                                    priceJumpText(m.netPrice, m.entry.price, choice.maxChangePercent)}
                            .join(u'\t'));
    }
    // With no product held back, even the heading lines are left out.
    if (held.isEmpty())
        return {};
    QStringList lines{u"Held back, price change beyond "_s + limitText(choice.maxChangePercent)
                      + u" (left as they are; --allow-jumps writes them): "_s + QString::number(held.size()),
                      u"id\tproduct number\tname\tprice\tchange"_s};
    return lines + held;
}

} // namespace import
