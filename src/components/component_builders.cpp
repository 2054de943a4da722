#include <optional>

#include <QStringList>

#include "common/numbers.h"
#include "common/text.h"
#include "components/component_records.h"

using namespace Qt::StringLiterals;

namespace components {

namespace {

// Thrown inside this file only: the first reason a stored value is not a record.
struct NotARecord {
    QString reason;
    QString value; // the field that is not a number, when that is the reason
};

BuildResult failed(const QString& record, const QString& reason)
{
    return {{}, u"\""_s + record + u"\" is not a valid record: "_s + reason};
}

// Runs one builder body on the trimmed record; an empty record is no text, and a
// missing field or a non-number ends the body with an error.
template <typename Body>
BuildResult buildRecord(const QString& record, Body body)
{
    const QString r = common::trim(record);
    if (r.isEmpty())
        return {};
    try {
        return {body(r), {}};
    } catch (const NotARecord& e) {
        // A legacy free text fails on its first field: naming it twice says nothing.
        if (!e.value.isNull() && e.value != common::trim(record))
            return failed(record, e.reason + u" \""_s + e.value + u"\" is not a whole number"_s);
        if (!e.value.isNull())
            return failed(record, e.reason + u" is not a whole number"_s);
        return failed(record, e.reason);
    }
}

QStringList fields(const QString& text, qsizetype expected, const QString& what = u"it"_s)
{
    QStringList parts = common::StringExtract(text, u'|');
    if (parts.size() < expected)
        throw NotARecord{u"%1 has only %2 of its %3 fields"_s.arg(what).arg(parts.size()).arg(expected), {}};
    return parts;
}

std::optional<int> toInt(const QString& text)
{
    return common::strictToInt(common::trim(text));
}

int number(const QString& text, const QString& what)
{
    if (const std::optional<int> value = toInt(text))
        return *value;
    throw NotARecord{what, text.isNull() ? u""_s : text};
}

// Empty means none (graphics cards, and the count of an empty drive entry).
int numberOrZero(const QString& text, const QString& what)
{
    return text.isEmpty() ? 0 : number(text, what);
}

QString countPrefix(int count, const QString& text)
{
    return count > 1 ? text + u" x "_s : QString();
}

QString appendIfAny(const QString& text)
{
    return text.isEmpty() ? QString() : u" "_s + text;
}

QString entryName(qsizetype index)
{
    return u"entry %1"_s.arg(index + 1);
}

// A record of "^"-joined entries: each entry's text (empty for one that is not
// there), joined by " + ".
template <typename Entry>
BuildResult buildEntries(const QString& record, Entry entry)
{
    return buildRecord(record, [&](const QString& r) {
        const QStringList entries = common::StringExtract(r, u'^');
        QStringList texts;
        for (qsizetype i = 0; i < entries.size(); ++i)
            texts.append(entry(entries.at(i), entryName(i)));
        return texts.join(u" + "_s);
    });
}

} // namespace

BuildResult Build_Processzor(const QString& record)
{
    return buildRecord(record, [](const QString& r) -> QString {
        const QStringList p = fields(r, 6);
        const QString &clock = p.at(2), &turbo = p.at(3), &cores = p.at(4), &cache = p.at(5);
        QString result;
        if (!p.at(0).isEmpty())
            result += p.at(0) + u' ';
        if (!p.at(1).isEmpty())
            result += p.at(1) + u' ';
        // Cores are shown only with a clock: without clock, turbo and cache the
        // parentheses would stay empty ("Intel Atom N570 ()").
        if (clock.isEmpty() && turbo.isEmpty() && cache.isEmpty())
            return result.chopped(result.endsWith(u' ') ? 1 : 0);
        result += u'(';
        if (!clock.isEmpty()) {
            const std::optional<int> n = toInt(cores);
            result += n && *n >= 2 ? cores + u" x "_s + clock : clock;
        }
        if (!turbo.isEmpty())
            result += u" / "_s + turbo + u" Turbo"_s;
        if (!cache.isEmpty())
            result += u", "_s + cache + u" Cache"_s;
        return result + u')';
    });
}

BuildResult Build_Kijelzo(const QString& record)
{
    return buildRecord(record, [](const QString& r) -> QString {
        const QStringList p = fields(r, 7);
        QString result = p.at(0) + appendIfAny(p.at(1));
        if (!p.at(2).isEmpty())
            result += u" ("_s + p.at(2) + u')';
        if (p.at(3) == u"1"_s)
            result += u" LED"_s;
        if (p.at(4) == u"1"_s)
            result += u" matt"_s;
        if (p.at(5) == u"1"_s)
            result += u" Touch"_s;
        return result + appendIfAny(p.at(6));
    });
}

BuildResult Build_Memory(const QString& record)
{
    return buildRecord(record, [](const QString& r) -> QString {
        const QStringList p = fields(r, 3);
        return p.at(0) + appendIfAny(p.at(1)) + appendIfAny(p.at(2));
    });
}

BuildResult Build_Merevlemez(const QString& record)
{
    return buildEntries(record, [](const QString& entry, const QString& name) -> QString {
        const QStringList serial = common::StringExtract(entry, u'|');
        if (serial.at(0).isEmpty() || number(serial.at(0), u"the serial"_s) <= 0)
            return {};
        const QStringList p = fields(entry, 5, name);
        // An empty count comes from a blank part such as "500GB +": no multiplier.
        return countPrefix(numberOrZero(p.at(4), u"the count"_s), p.at(4)) + p.at(1) + appendIfAny(p.at(2))
            + appendIfAny(p.at(3));
    });
}

BuildResult build_GCard(const QString& record)
{
    return buildEntries(record, [](const QString& entry, const QString& name) -> QString {
        const QStringList serial = common::StringExtract(entry, u'|');
        if (numberOrZero(serial.at(0), u"the serial"_s) <= 0)
            return {};
        const QStringList p = fields(entry, 7, name);
        return countPrefix(numberOrZero(p.at(6), u"the count"_s), p.at(6)) + p.at(1) + appendIfAny(p.at(2))
            + appendIfAny(p.at(3)) + appendIfAny(p.at(4)) + appendIfAny(p.at(5));
    });
}

BuildResult Build_Numbered(const QString& record)
{
    return buildEntries(record, [](const QString& entry, const QString& name) -> QString {
        const QStringList p = common::StringExtract(entry, u'|');
        if (number(p.at(0), u"the serial"_s) <= 0
            || number(fields(entry, 2, name).at(1), u"the present flag"_s) != 1)
            return {};
        fields(entry, 4, name);
        return countPrefix(number(p.at(3), u"the count"_s), p.at(3)) + (p.at(2).isEmpty() ? u"Van"_s : p.at(2));
    });
}

BuildResult Build(const QString& record)
{
    return buildRecord(record, [](const QString& r) -> QString {
        const QStringList p = common::StringExtract(r, u'|');
        if (number(p.at(0), u"the present flag"_s) != 1)
            return QString();
        fields(r, 3);
        return countPrefix(number(p.at(2), u"the count"_s), p.at(2)) + (p.at(1).isEmpty() ? u"Van"_s : p.at(1));
    });
}

BuildResult Build_Akkumulator(const QString& record)
{
    return buildRecord(record, [](const QString& r) -> QString {
        const QStringList parts = common::StringExtract(r, u'|');
        // The empty record "|" is no battery, not a lone "+".
        return parts.join(QString()).isEmpty() ? QString() : parts.join(u'+');
    });
}

} // namespace components
