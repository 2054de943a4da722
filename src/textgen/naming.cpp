/*
 * Builds product names for the shops out of stored component records: manufacturer and model, " -
 * ", a comma-separated summary of components, then the translated accessories and extra note. Each
 * summary part reads one product column through the reader and turns its '|'-separated record into
 * a short text with that part's function. The result is kept per column and record, so products
 * that share a record make it once per run. GetTipus separately maps a manufacturer and processor
 * text to a family name through keyword tables, falling back to the translated word for "other".
 * The three name builders pump the reader's interaction before reading.
 */
#include "textgen/naming.h"

#include <optional>

#include <QStringList>

#include "common/numbers.h"
#include "common/text.h"
#include "common/text_ci.h"
#include "model/catalogue_reader.h"
#include "shell/interaction.h"
#include "textgen/dictionary.h"
#include "textgen/kept_text.h"

using namespace Qt::StringLiterals;
using common::containsCI;

namespace textgen {

namespace {

// The items of a component record, split at '|' by common::StringExtract; positions below count
// from 0.
QStringList items(const QString& record)
{
    return common::StringExtract(record, u'|');
}

// The trimmed text as a whole number, or nothing when common::strictToInt does not accept it.
std::optional<int> wholeNumber(const QString& text)
{
    return common::strictToInt(common::trim(text));
}

// Makers' words and marks that only lengthen a name, removed in this order.
constexpr const char16_t* processorNoise[] = {
    u"pentium", u"dual-core", u"2 duo",   u"atom",  u"celeron",   u"Fusion", u"turion II",
    u"phenom II", u"athlon II", u"dual-", u"core ", u"triple-",   u"arm ",   u"xeon ",
    u"exynos ", u"omap ",     u" t30s",   u"qualcomm", u"® ",     u" ™250",
};

// Item 1 with every noise word removed case-insensitively in list order, then trimmed. "dual-core"
// is removed before "dual-" and "core ", so the longer mark goes whole. Example: "Intel|Core
// i5-4200M" loses "core " and gives "i5-4200M". A record with fewer than two items gives an empty
// part, which the summary leaves out.
QString processorPart(const QString& stored)
{
    const QStringList p = items(stored);
    if (p.size() < 2)
        return {};
    QString text = p.at(1);
    for (const char16_t* noise : processorNoise)
        text = common::removeCI(text, QStringView(noise));
    return common::trim(text);
}

// Item 0 without its quote marks, followed directly by item 1: "15.6\"|HD" gives "15.6HD", as in
// the summary example.
QString displayPart(const QString& stored)
{
    const QStringList p = items(stored);
    if (p.size() < 2)
        return {};
    return QString(p.at(0)).remove(u'"') + p.at(1);
}

// Drives are separated by '^', and item 1 of each is its size. When item 4 is a count of 2 or
// more, it is put in front with an 'x': "…|500 GB|…|…|2" gives "2x500 GB", and two drives join as
// "500 GB+1 TB". One drive with fewer than two items empties the whole part.
QString hardDiskPart(const QString& stored)
{
    QStringList drives;
    for (const QString& drive : common::StringExtract(stored, u'^')) {
        const QStringList p = items(drive);
        if (p.size() < 2)
            return {};
        const QString& size = p.at(1);
        const std::optional<int> count = p.size() > 4 ? wholeNumber(p.at(4)) : std::nullopt;
        drives.append(count && *count >= 2 ? common::trim(p.at(4)) + u'x' + size : size);
    }
    return drives.join(u'+');
}

// Item 0 as stored, such as "4GB".
QString memoryPart(const QString& stored)
{
    return items(stored).at(0);
}

// Only the first card, before any '^', is used. Item 2 is required, and item 3, when present, is
// appended trimmed after a space.
QString graphicsPart(const QString& stored)
{
    const QStringList p = items(common::StringExtract(stored, u'^').at(0));
    if (p.size() < 4 || p.at(2).isEmpty())
        return {};
    return p.at(3).isEmpty() ? p.at(2) : p.at(2) + u' ' + common::trim(p.at(3));
}

// Item 1 of a present-flag record ("1|DVD Super Multi DL|1"), or nothing.
QString presentType(const QString& stored)
{
    const QStringList p = items(stored);
    if (p.at(0) != u"1"_s || p.size() < 2)
        return {};
    return p.at(1);
}

// Any present type that names neither Blu-ray nor DVD is shown as stored.
QString opticalPart(const QString& stored)
{
    const QString type = presentType(stored);
    // Both tests look at the stored type: a DVD/Blu-ray combo is a Blu-Ray.
    if (containsCI(type, u"blu"))
        return u"Blu-Ray"_s;
    if (containsCI(type, u"dvd"))
        return u"DVD RW"_s;
    return type;
}

QString mobilePart(const QString& stored)
{
    return presentType(stored);
}

// The whole record is searched: a later hit overwrites an earlier one, so "Windows 8.1
// Pro" ends as Win8.1 Pro although "windows 8" matched first.
QString operatingSystemPart(const QString& stored)
{
    static const common::KeywordValue systems[] = {
        {u"windows 7", u"Win7"}, {u"windows 8", u"Win8"}, {u"windows 8.1", u"Win8.1"}, {u"android", u"Android"},
        {u"linux", u"Linux"},    {u"meego", u"MeeGo"},    {u"mac", u"OS X"},
    };
    const QString text = common::lastKeywordValue(stored, systems);
    // Only the Windows 8 editions name a Pro.
    if (text.startsWith(u"Win8"_s) && containsCI(stored, u"pro"))
        return text + u" Pro"_s;
    return text;
}

// Values begin with a space so they follow "Intel" directly; the first keyword found in table
// order wins.
constexpr common::KeywordValue intelFamilies[] = {
    {u"atom", u" Atom"},         {u"core 2 duo", u" Core 2 Duo"}, {u"pentium", u" Pentium"},
    {u"celeron", u" Celeron"},   {u"xeon", u" Xeon"},
};

// Tried only when no family matched, and every core found is appended: "i5/i7" gives "Intel Core
// i5 Core i7".
constexpr common::KeywordValue intelCores[] = {
    {u"i3", u" Core i3"}, {u"i5", u" Core i5"}, {u"i7", u" Core i7"},
};

// First hit wins, so the order decides overlaps: "A4-... A10" is an A4, "E-350" is no E3.
constexpr common::KeywordValue amdFamilies[] = {
    {u"a4", u" A4"},         {u"a6", u" A6"},         {u"a8", u" A8"},         {u"turion", u" Turion"},
    {u"athlon", u" Athlon"}, {u"c50", u" C50"},       {u"c-50", u" C50"},      {u"c60", u" C60"},
    {u"c-60", u" C60"},      {u"e-350", u" E-350"},   {u"e-450", u" E-450"},   {u"phenom", u" Phenom"},
    {u"brazos", u" Brazos"}, {u"e1", u" E1"},         {u"e2", u" E2"},         {u"e3", u" E3"},
    {u"fusion", u" Fusion"}, {u"e-300", u" E-300"},   {u"sempron", u" Sempron"}, {u"a10", u" A10"},
    {u"fx", u" FX"},
};

// The translated "Egyéb", used by GetTipus when no family or maker is recognised.
QString other(model::CatalogueReader& reader, const QString& languageCode)
{
    return GetTranslation(reader, u"Egyéb"_s, languageCode);
}

} // namespace

// Built once on the first call as a function-local static and shared by every later call.
const QList<SummaryPart>& summaryParts()
{
    static const QList<SummaryPart> parts = {
        {u"processzor"_s, processorPart},
        {u"kijelzo"_s, displayPart},
        {u"merevlemez"_s, hardDiskPart},
        {u"memoria"_s, memoryPart},
        {u"grafikus_kartya"_s, graphicsPart},
        {u"optikai_meghajto"_s, opticalPart},
        {u"3g"_s, mobilePart},
        {u"operacios_rendszer"_s, operatingSystemPart},
    };
    return parts;
}

// One productFields read per part, so a product costs eight reads, fewer when parts are already
// kept. Whether a part opens the summary is decided by its index, not by its text.
QString Termeknev_generator(model::CatalogueReader& reader, const QString& productId, const QString&)
{
    reader.interaction().pump();
    QString summary;
    const QList<SummaryPart>& parts = summaryParts();
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const SummaryPart& part = parts.at(i);
        // A part that cannot be read (no row, failed statement: reported) is left out.
        const model::FieldsLookup stored = reader.productFields(productId, {part.column});
        // Many products share a record: its part is made once per run.
        const QString text = !stored.found() ? QString()
            : keptText(reader, textKey(u"summary part", {part.column, stored.value(0)}),
                       [&] { return part.text(stored.value(0)); });
        // Only the processor may open the summary: without it the display follows ", ".
        if (i == 0)
            summary = text;
        else if (!text.isEmpty())
            summary += u", "_s + text;
    }
    return summary;
}

// The blank test is made on the trimmed text, and the replacement works on a copy: "táska; egér "
// gives "táska, egér".
QString accessoriesPhrase(const QString& accessories)
{
    if (common::trim(accessories).isEmpty())
        return {};
    return common::trim(QString(accessories).replace(u';', u','));
}

// The accessories phrase and the extra note are each translated as one whole phrase, not item by
// item.
QString nameAddition(model::CatalogueReader& reader, const QString& accessories, const QString& extraNote,
                     const QString& languageCode)
{
    QString addition;
    const QString phrase = accessoriesPhrase(accessories);
    if (!phrase.isEmpty())
        addition += u' ' + GetTranslation(reader, phrase, languageCode);
    if (!common::trim(extraNote).isEmpty())
        addition += u' ' + GetTranslation(reader, extraNote, languageCode);
    return addition;
}

// Values come back in the order asked: 0 gyarto, 1 nev, 2 extra_mezo, 3 kiegeszitok. So value(3)
// is passed as the accessories and value(2) as the extra note.
QString Generate_name(model::CatalogueReader& reader, const QString& productId, const QString& languageCode)
{
    reader.interaction().pump();
    const model::FieldsLookup row =
        reader.productFields(productId, {u"gyarto"_s, u"nev"_s, u"extra_mezo"_s, u"kiegeszitok"_s});
    if (!row.found())
        return {};
    const QString name = row.value(0) + u' ' + row.value(1) + u" - "_s
        + Termeknev_generator(reader, productId, languageCode);
    return name + nameAddition(reader, row.value(3), row.value(2), languageCode);
}

// Only nev and extra_mezo are read; a non-blank extra note is translated and appended after a
// space.
QString Generate_name_stuff(model::CatalogueReader& reader, const QString& stuffId, const QString& languageCode)
{
    reader.interaction().pump();
    const model::FieldsLookup row = reader.stuffFields(stuffId, {u"nev"_s, u"extra_mezo"_s});
    if (!row.found())
        return {};
    QString name = row.value(0);
    if (!common::trim(row.value(1)).isEmpty())
        name += u' ' + GetTranslation(reader, row.value(1), languageCode);
    return name;
}

// The manufacturer is tested first, so an Intel or AMD maker always gets its own prefix. Only for
// other makers is the processor text searched. "n/a" gives an empty family, and anything else
// unrecognised gives the translated "other".
QString GetTipus(model::CatalogueReader& reader, const QString& manufacturer, const QString& processor,
                 const QString& languageCode)
{
    if (containsCI(manufacturer, u"intel")) {
        QString family = common::firstKeywordValue(processor, intelFamilies);
        if (family.isEmpty()) {
            // Several core names may stand in one text; each is kept.
            for (const common::KeywordValue& s : intelCores) {
                if (containsCI(processor, QStringView(s.keyword)))
                    family += QString::fromUtf16(s.value);
            }
        }
        if (family.isEmpty())
            family = u' ' + other(reader, languageCode);
        return u"Intel"_s + family;
    }
    if (containsCI(manufacturer, u"amd")) {
        // AMD has no second table: with no family hit the result is "AMD " plus the translated
        // "other".
        QString family = common::firstKeywordValue(processor, amdFamilies);
        if (family.isEmpty())
            family = u' ' + other(reader, languageCode);
        return u"AMD"_s + family;
    }
    if (containsCI(processor, u"nvidia"))
        return u"nVidia"_s;
    if (containsCI(processor, u"cortex"))
        return u"Cortex"_s;
    if (containsCI(processor, u"qualcomm"))
        return u"Qualcomm"_s;
    if (containsCI(processor, u"n/a"))
        return {};
    return other(reader, languageCode);
}

} // namespace textgen
