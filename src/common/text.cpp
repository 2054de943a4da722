/*
 * Shared text helpers: trimming, A-Z case folding that gives an unchanged text back shared, CR LF
 * search, field splitting, web-address checks and tab-column layout. alignColumns handles each run
 * of tabbed lines in two passes, widths first and padding second.
 */
#include "common/text.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace common {

QString trim(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every code point up to 0x20 counts, so tabs, CR, LF and other control characters are trimmed
    // too.
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

qsizetype indexOfCrLf(QStringView text, qsizetype from)
{
    for (qsizetype at = text.indexOf(u'\n', from); at >= 0; at = text.indexOf(u'\n', at + 1)) {
        // The CR must lie at or after from. An LF at from itself, or one whose CR lies before
        // from, is passed over and the search goes on.
        if (at > from && text.at(at - 1) == u'\r')
            return at - 1;
    }
    return -1;
}

QString asciiUpper(const QString& text)
{
    // Most texts are upper case already: those are shared, not copied.
    const auto lower = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c >= u'a' && c <= u'z'; });
    if (lower == text.cend())
        return text;
    QString result = text;
    // The copy is changed only from the first lower-case letter on, as everything before it is
    // already upper case.
    for (auto c = result.begin() + (lower - text.cbegin()); c != result.end(); ++c) {
        if (*c >= u'a' && *c <= u'z')
            *c = QChar(c->unicode() - 32);
    }
    return result;
}

QString asciiLower(const QString& text)
{
    const auto upper = std::find_if(text.cbegin(), text.cend(), [](QChar c) { return c >= u'A' && c <= u'Z'; });
    if (upper == text.cend())
        return text;
    QString result = text;
    for (auto c = result.begin() + (upper - text.cbegin()); c != result.end(); ++c) {
        if (*c >= u'A' && *c <= u'Z')
            *c = QChar(c->unicode() + 32);
    }
    return result;
}

bool sameTextCI(const QString& a, const QString& b)
{
    return a.size() == b.size() && asciiUpper(a) == asciiUpper(b);
}

QStringList StringExtract(const QString& text, QChar separator)
{
    QStringList items = text.split(separator, Qt::KeepEmptyParts);
    // split always gives at least one item, so last() exists even for an empty text.
    items.last() = trim(items.last());
    return items;
}

void StringExtract(const QString& text, QStringList& list, QChar separator)
{
    list = StringExtract(text, separator);
}

QString MagicQuotes(const QString& text)
{
    QString quoted = text;
    quoted.replace(u'\'', u'"');
    return trim(quoted);
}

std::optional<QUrl> webAddress(const QString& link)
{
    // fromUserInput gives a bare www address the http scheme.
    const QUrl url = QUrl::fromUserInput(link.trimmed());
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http"_s && scheme != u"https"_s))
        return std::nullopt;
    return url;
}

QStringList alignColumns(const QStringList& lines, int gap)
{
    QStringList result;
    result.reserve(lines.size());
    qsizetype i = 0;
    while (i < lines.size()) {
        if (!lines.at(i).contains(u'\t')) {
            result.append(lines.at(i++));
            continue;
        }
        // The run's widths first, then its lines.
        qsizetype runEnd = i;
        QList<qsizetype> widths;
        for (; runEnd < lines.size() && lines.at(runEnd).contains(u'\t'); ++runEnd) {
            const QStringList cells = lines.at(runEnd).split(u'\t');
            for (qsizetype c = 0; c < cells.size(); ++c) {
                if (c == widths.size())
                    widths.append(0);
                // The lines of a run can have different field counts, and a column is added when a
                // line first reaches it. Example with gap 2: a\tbb and ccc\td give widths 3 and 2,
                // so the lines become a, four blanks, bb and ccc, two blanks, d.
                widths[c] = std::max(widths.at(c), cells.at(c).size());
            }
        }
        for (; i < runEnd; ++i) {
            const QStringList cells = lines.at(i).split(u'\t');
            QString line;
            qsizetype filled = 0; // just past the last field that is not empty
            for (qsizetype c = 0; c < cells.size(); ++c) {
                line += cells.at(c);
                if (!cells.at(c).isEmpty())
                    filled = line.size();
                if (c + 1 < cells.size())
                    line += QString(widths.at(c) - cells.at(c).size() + gap, u' ');
            }
            // Cutting at the end of the last non-empty field drops the padding written after it,
            // so x\t\t becomes x.
            line.truncate(filled);
            result.append(line);
        }
    }
    return result;
}

} // namespace common
