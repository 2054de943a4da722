/*
 * Parses a supplier's semicolon-separated price list into entries, and records a "line N: why"
 * text for each field it cannot use. readPriceList decodes the bytes, splits them into lines,
 * takes the configured fields through field(), and normalises price and stock through plainNumber.
 * A leading line that carries neither price nor stock number counts as the heading line.
 * parseColumns and describeColumns read and write the 1-based column positions the caller passes
 * in.
 */
#include "import/price_list.h"

#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include "common/numbers.h"
#include "common/numeric.h"
#include "common/text.h"
#include "pricing/price_rules.h"

using namespace Qt::StringLiterals;

namespace import {

namespace {

QString field(const QStringList& fields, int position)
{
    // Positions are 1-based. A position below 1 or past the line's last field gives an empty value
    // rather than an error.
    if (position < 1 || position > fields.size())
        return {};
    QString value = common::trim(fields.at(position - 1));
    // A field wrapped in double quotes loses them, and its doubled quotes become single ones:
    // "A""B" becomes A"B.
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = common::trim(value.mid(1, value.size() - 2).replace(u"\"\""_s, u"\""_s));
    return value;
}

// The stored form of a number, or empty when the text is not one.
QString plainNumber(const QString& text)
{
    static const QRegularExpression number(u"^[0-9]+(\\.[0-9]+)?$"_s);
    if (common::trim(text).isEmpty())
        return {};
    // Only a stored form made of digits with an optional point is kept, so anything else ends as
    // empty.
    const QString stored = common::MakeValidNumericValue_save(text);
    return number.match(stored).hasMatch() ? stored : QString();
}

// A net price the price rules can work with: at least one hundredth (less rounds to a
// gross price of 0) and no more than the largest amount.
bool isUsablePrice(const QString& stored)
{
    const std::optional<double> value = pricing::amountValue(stored);
    // A nullopt from amountValue fails as well as a value under 0.01.
    return value && *value >= 0.01;
}

QString decode(const QByteArray& bytes)
{
    QByteArray body = bytes;
    // A fixed three-byte prefix at the very start is removed so it cannot become part of the first
    // field.
    if (body.startsWith("\xEF\xBB\xBF"))
        body.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(body);
    // Any invalid UTF-8 makes the whole body Latin-1, a decoding that cannot fail.
    return utf8.hasError() ? QString::fromLatin1(body) : text;
}

} // namespace

QString describeColumns(const PriceListColumns& columns)
{
    return u"product number %1, price %2, stock %3"_s.arg(columns.number).arg(columns.price).arg(columns.stock);
}

QString parseColumns(const QString& text, PriceListColumns& columns)
{
    // Each part is "key=N". A later value for the same key wins. The first bad part stops parsing,
    // and earlier parts have by then already changed columns.
    for (const QString& part : text.split(u',')) {
        const qsizetype equals = part.indexOf(u'=');
        const QString key = part.left(equals).trimmed();
        // A part without '=' gets no position and is refused by the check below, as "price" alone
        // would be.
        const std::optional<int> position = equals < 0 ? std::nullopt : common::strictToInt(part.mid(equals + 1).trimmed());
        if (!position || *position < 1 || *position > 1000)
            return u"a column is given as number=N, price=N or stock=N with N from 1, not \""_s + part + u"\""_s;
        if (key == u"number"_s)
            columns.number = *position;
        else if (key == u"price"_s)
            columns.price = *position;
        else if (key == u"stock"_s)
            columns.stock = *position;
        else
            return u"the columns are number, price and stock, not \""_s + key + u"\""_s;
    }
    return {};
}

PriceList readPriceList(const QByteArray& bytes, const PriceListColumns& columns)
{
    PriceList list;
    // Lines end in CR LF, LF or CR alone (as older spreadsheet programs save them).
    static const QRegularExpression lineEnd(u"\r\n|\n|\r"_s);
    QStringList lines = decode(bytes).split(lineEnd);
    // A final line end leaves an empty last piece. Dropping it keeps the line count from being one
    // too many.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    list.lines = int(lines.size());
    QHash<QString, int> seen; // product number, ignoring case, → its line
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines.at(i);
        if (common::trim(line).isEmpty())
            continue;
        const int lineNumber = i + 1;
        const QString prefix = u"line %1: "_s.arg(lineNumber);
        const QStringList fields = common::StringExtract(line, u';');
        PriceListEntry entry;
        entry.line = lineNumber;
        entry.number = field(fields, columns.number);
        const QString priceText = field(fields, columns.price);
        entry.stockText = field(fields, columns.stock);
        entry.price = plainNumber(priceText);
        QString stock = entry.stockText;
        // Leading '>', '<' and '+' marks are stripped, so ">100" counts as 100 and the product is
        // in stock.
        while (stock.startsWith(u'>') || stock.startsWith(u'<') || stock.startsWith(u'+'))
            stock = common::trim(stock.mid(1));
        // "-3" yields the number 3 but sets inStock to false, and so does "0". A stock that is no
        // number leaves inStock unset.
        const bool negative = stock.startsWith(u'-');
        const QString stockNumber = plainNumber(negative ? stock.mid(1) : stock);
        if (!stockNumber.isEmpty())
            entry.inStock = !negative && stockNumber.toDouble() > 0;

        // !entry.inStock tests whether the optional is set, so this holds only when the stock is
        // no number at all. While nothing has yet been kept or rejected, a line like
        // "number;price;stock" is therefore taken as headings.
        if (list.entries.isEmpty() && list.rejected.isEmpty() && entry.price.isEmpty() && !entry.inStock) {
            list.headerLine = lineNumber; // names the columns
            continue;
        }
        if (entry.number.isEmpty()) {
            list.rejected.append(prefix + u"no product number in field %1"_s.arg(columns.number));
            continue;
        }
        const QString key = entry.number.toLower();
        if (seen.contains(key)) {
            list.rejected.append(prefix + u"product number "_s + entry.number + u" is already on line %1"_s.arg(seen.value(key)));
            continue;
        }
        // The number is recorded before the price checks, so a line whose price is unusable still
        // blocks a later duplicate.
        seen.insert(key, lineNumber);
        // The entry is still kept, only without a price, so its stock still reaches the list.
        if (entry.price.isEmpty() || entry.price.toDouble() <= 0) {
            list.rejected.append(prefix + u"the price \""_s + priceText + u"\" of "_s + entry.number + u" is not a price; it is left as it is"_s);
            entry.price.clear();
        } else if (!isUsablePrice(entry.price)) {
            list.rejected.append(prefix + u"the price \""_s + priceText + u"\" of "_s + entry.number
                                 + u" is outside the prices the catalogue takes (0.01 to 10^12); it is left as it is"_s);
            entry.price.clear();
        }
        // Only an unset stock is named here. A zero or negative stock is a known "not in stock"
        // and passes silently.
        if (!entry.inStock)
            list.rejected.append(prefix + u"the stock \""_s + entry.stockText + u"\" of "_s + entry.number
                                 + u" is not a quantity; it is left as it is"_s);
        list.entries.append(entry);
    }
    return list;
}

} // namespace import
