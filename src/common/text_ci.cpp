/*
 * Carries out the 1-based searches and cuts with A-Z folding. posCI compares characters in place
 * through foldedChar and sameFolded, and containsCI, replaceAllCI, the remove-before and
 * remove-after helpers and the keyword tables all build on it. lastPosCI and removeWordCI search
 * upper-cased copies instead, which works because asciiUpper leaves every index where it was.
 */
#include "common/text_ci.h"

#include "common/text.h"

namespace common {

namespace {

QString upper(QStringView text)
{
    return asciiUpper(text.toString());
}

bool isWordChar(QChar c)
{
    // Only letters bind a word, so digits and punctuation count as boundaries.
    return c.isLetter();
}

char16_t foldedChar(QChar c)
{
    const char16_t u = c.unicode();
    return u >= u'a' && u <= u'z' ? char16_t(u - 32) : u;
}

// Two texts of the same length, A-Z folded, compared in place.
bool sameFolded(QStringView a, QStringView b)
{
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (foldedChar(a[i]) != foldedChar(b[i]))
            return false;
    }
    return true;
}

} // namespace

qsizetype posCS(QStringView text, QStringView needle, qsizetype from)
{
    if (needle.isEmpty())
        return 0;
    // A from below 1 is taken as 1, and the 0-based result is shifted to 1-based.
    const qsizetype index = text.indexOf(needle, qMax<qsizetype>(from, 1) - 1, Qt::CaseSensitive);
    return index < 0 ? 0 : index + 1;
}

qsizetype posCI(QStringView text, QStringView needle, qsizetype from)
{
    if (needle.isEmpty())
        return 0;
    // No upper-cased copies: these run for every product of an export.
    const qsizetype last = text.size() - needle.size();
    for (qsizetype i = qMax<qsizetype>(from, 1) - 1; i <= last; ++i) {
        // The first-character test is a quick filter before the full comparison.
        if (foldedChar(text[i]) == foldedChar(needle[0]) && sameFolded(text.sliced(i, needle.size()), needle))
            return i + 1;
    }
    return 0;
}

qsizetype lastPosCI(QStringView text, QStringView needle)
{
    if (needle.isEmpty())
        return 0;
    const qsizetype index = upper(text).lastIndexOf(upper(needle));
    return index < 0 ? 0 : index + 1;
}

bool containsCI(QStringView text, QStringView needle)
{
    return posCI(text, needle) > 0;
}

bool startsWithCI(QStringView text, QStringView prefix)
{
    return !prefix.isEmpty() && text.size() >= prefix.size() && sameFolded(text.left(prefix.size()), prefix);
}

QString replaceAllCI(const QString& text, QStringView from, QStringView to)
{
    if (from.isEmpty())
        return text;
    // Found in place: a text without the needle (the usual case) is given back shared.
    qsizetype hit = posCI(text, from) - 1;
    if (hit < 0)
        return text;
    QString result;
    qsizetype start = 0;
    // posCI is 1-based, so start + 1 resumes just after the replaced text. For aXa with x replaced
    // by xx, the hit at 1 sets start to 2, and the search from position 3 finds nothing, giving
    // axxa.
    for (; hit >= 0; hit = posCI(text, from, start + 1) - 1) {
        result += QStringView(text).mid(start, hit - start);
        result += to;
        start = hit + from.size();
    }
    result += QStringView(text).mid(start);
    return result;
}

QString removeCI(const QString& text, QStringView what)
{
    return replaceAllCI(text, what, {});
}

QString removeWordCI(const QString& text, QStringView word)
{
    if (word.isEmpty())
        return text;
    const QString haystack = asciiUpper(text);
    const QString needle = upper(word);
    QString result;
    qsizetype start = 0;
    qsizetype from = 0;
    for (qsizetype hit = haystack.indexOf(needle); hit >= 0; hit = haystack.indexOf(needle, from)) {
        const qsizetype end = hit + needle.size();
        // Positions found in the upper-cased haystack are valid in text because folding keeps
        // every length.
        const bool alone = (hit == 0 || !isWordChar(text.at(hit - 1)))
                           && (end == text.size() || !isWordChar(text.at(end)));
        if (alone) {
            result += QStringView(text).mid(start, hit - start);
            start = end;
            from = end;
        } else {
            // A hit inside a word moves on by only one character, so an occurrence that starts
            // within it is still found.
            from = hit + 1;
        }
    }
    // start stays 0 only when nothing was removed, since every removal ends past position 0.
    if (start == 0)
        return text;
    result += QStringView(text).mid(start);
    return result;
}

QString copy1(const QString& text, qsizetype index, qsizetype count)
{
    if (index < 1)
        index = 1;
    if (count <= 0 || index > text.size())
        return {};
    // Example: abcdef from 3 with count 10 gives mid(2, 4), which is cdef.
    return text.mid(index - 1, qMin(count, text.size() - index + 1));
}

QString firstChars(const QString& text, qsizetype n)
{
    return copy1(text, 1, n);
}

QString fromPos(const QString& text, qsizetype index)
{
    return copy1(text, index, text.size());
}

QString removeBeforeCI(const QString& text, QStringView needle)
{
    const qsizetype p = posCI(text, needle);
    if (p == 0)
        return text;
    // For key: value with the needle key:, p is 1 and the text resumes at 1 + 4 + 1 = 6, which
    // gives value.
    return fromPos(text, p + needle.size() + 1);
}

QString removeAfterCI(const QString& text, QStringView needle)
{
    const qsizetype p = posCI(text, needle);
    return p == 0 ? text : firstChars(text, p - 1);
}

QString removeAfterLastCI(const QString& text, QStringView needle)
{
    const qsizetype p = lastPosCI(text, needle);
    return p == 0 ? text : firstChars(text, p - 1);
}

QString firstKeywordValue(QStringView text, std::span<const KeywordValue> table, const QString& otherwise)
{
    for (const KeywordValue& k : table) {
        if (containsCI(text, k.keyword))
            return QString::fromUtf16(k.value);
    }
    return otherwise;
}

QString lastKeywordValue(QStringView text, std::span<const KeywordValue> table, const QString& otherwise)
{
    for (auto k = table.rbegin(); k != table.rend(); ++k) {
        if (containsCI(text, k->keyword))
            return QString::fromUtf16(k->value);
    }
    return otherwise;
}

} // namespace common
