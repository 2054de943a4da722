/*
 * Normalizes numeric and flag texts. MakeValidNumericValue builds on MakeValidNumericValue_save,
 * which uses CountOccurences to decide whether the separators were thousands marks.
 */
#include "common/numeric.h"

#include "common/text.h"

using namespace Qt::StringLiterals;

namespace common {

QString MakeMinimal4CharNumber(const QString& text)
{
    if (text.size() >= 4)
        return text;
    // 7 becomes 0007.
    return QString(4 - text.size(), u'0') + text;
}

QString MakeValidNumericValue_save(const QString& text)
{
    if (text.isEmpty() || asciiUpper(text).contains(u"KALKUL"_s))
        return u"0"_s;
    QString value = text;
    value.remove(u' ');
    // Example: 1.234,5 has two separators. Once the comma becomes a point, 1.234.5 loses its first
    // point and gives 1234.5. With only one separator, 1 234,50 simply becomes 1234.50.
    const int separators = CountOccurences(u"."_s, value) + CountOccurences(u","_s, value);
    value.replace(u',', u'.');
    if (separators >= 2) {
        // Everything before the last separator was a thousands separator.
        while (value.count(u'.') > 1)
            value.remove(value.indexOf(u'.'), 1);
    }
    return value;
}

QString MakeValidNumericValue(const QString& text, QChar separator)
{
    QString value = MakeValidNumericValue_save(text);
    value.replace(u'.', separator);
    return value;
}

int CountOccurences(const QString& part, const QString& text)
{
    if (part.isEmpty() || text.isEmpty())
        return 0;
    int count = 0;
    // Each search starts past the previous match, so aa is found once in aaa.
    for (qsizetype at = text.indexOf(part); at >= 0; at = text.indexOf(part, at + part.size()))
        ++count;
    return count;
}

QChar ValidNumericChar(QChar character)
{
    if ((character >= u'0' && character <= u'9') || character == u'.')
        return character;
    if (character == u',')
        return u'.';
    return QChar(0);
}

QString TrueOrFalse(const QString& text)
{
    // This is a plain search, so a text such as any also counts as true.
    return text.contains(u'y') || text.contains(u'Y') ? u"1"_s : u"0"_s;
}

QString BoolToStr(bool flag)
{
    return flag ? u"1"_s : u"0"_s;
}

bool StrToBool(const QString& text)
{
    return text == u"1"_s;
}

} // namespace common
