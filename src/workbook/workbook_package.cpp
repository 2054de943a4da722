/*
 * Reads a workbook package's XML parts: relationships, shared strings and cell styles. Each reader
 * gets its part from Package and parses it with QXmlStreamReader. On failure it writes a message
 * to *error, which must not be null, and returns nullopt or false. xmlError prefers a failure
 * reported by the zip stream to the parser's message, so a broken read is not blamed on the XML.
 * Shared strings are streamed under the package's byte limit and checked against the count and
 * character limits as they come; relationships and styles are read whole.
 */
#include "workbook/workbook_package.h"

#include <QXmlStreamReader>

#include "workbook/cell_texts.h"

using namespace Qt::StringLiterals;

namespace workbook {

QString damagedXml(const Package& package, const QString& part, const QString& why, int line)
{
    return u"%1 is damaged: %2 is not well-formed XML (%3, line %4)"_s.arg(package.shown(), part, why,
                                                                              QString::number(line));
}

QString xmlError(const Package& package, const QString& part, const QXmlStreamReader& xml)
{
    // A reader built on a QByteArray has no device, so only streamed parts can report a zip
    // failure; a truncated stream would otherwise show up only as bad XML.
    if (const QIODevice* device = xml.device())
        if (const QString failure = ZipArchive::streamFailure(*device); !failure.isEmpty())
            return failure;
    return damagedXml(package, part, xml.errorString(), int(xml.lineNumber()));
}

// Matches the local name whatever the namespace, but only for attributes that have one, so an r:id
// is found while a plain id is not; the first match wins.
QString namespacedAttribute(const QXmlStreamAttributes& attributes, QStringView localName)
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == localName && !a.namespaceUri().isEmpty())
            return a.value().toString();
    return {};
}


std::optional<QHash<QString, Relationship>> readRelationships(Package& package, const QString& part,
                                                              bool required, QString* error)
{
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; with no slash, slash is -1 and
    // "workbook.xml" gives "_rels/workbook.xml.rels".
    const qsizetype slash = part.lastIndexOf(u'/');
    const QString folder = slash >= 0 ? part.left(slash + 1) : QString();
    const QString relsName = folder + u"_rels/"_s + part.mid(slash + 1) + u".rels"_s;
    QHash<QString, Relationship> result;
    // A missing optional part gives an empty hash, just like an empty relationships part.
    if (!package.has(relsName)) {
        if (required) {
            *error = u"%1 is not a workbook: it has no part %2"_s.arg(package.shown(), relsName);
            return std::nullopt;
        }
        return result;
    }
    const std::optional<QByteArray> data = package.read(relsName, error);
    if (!data)
        return std::nullopt;
    QXmlStreamReader xml(*data);
    while (!xml.atEnd()) {
        xml.readNext();
        // Only the local name is compared, so a Relationship element in any namespace is taken.
        if (!xml.isStartElement() || xml.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        QString target = a.value("Target"_L1).toString();
        if (a.value("TargetMode"_L1) != u"External")
            target = target.startsWith(u'/') ? target.mid(1) : QDir::cleanPath(folder + target);
        // A repeated Id replaces the earlier entry; a missing Id is stored under an empty key.
        result.insert(a.value("Id"_L1).toString(), Relationship{a.value("Type"_L1).toString(), target});
    }
    if (xml.hasError()) {
        *error = xmlError(package, relsName, xml);
        return std::nullopt;
    }
    return result;
}

// Takes the first match in QHash order, which is unspecified when several relationships have the
// same type ending.
std::optional<QString> relationshipOfType(const QHash<QString, Relationship>& rels, QStringView typeEnd)
{
    for (const Relationship& r : rels)
        if (r.type.endsWith(typeEnd))
            return r.target;
    return std::nullopt;
}

namespace {

// Every text of the element the reader stands on (a shared string): the plain <t> and
// the rich-text runs' <t>, joined; phonetic hints left out.
QString readStringItem(QXmlStreamReader& xml)
{
    QString text;
    // Depth starts at 1 for the element the reader stands on and ends at its end tag.
    // readElementText and skipCurrentElement consume their own end tags, so they leave the depth
    // unchanged.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"t") {
                text += xml.readElementText();
            } else if (xml.name() == u"rPh" || xml.name() == u"phoneticPr") {
                xml.skipCurrentElement();
            } else {
                ++depth;
            }
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    // Escapes are decoded once, after all the runs are joined.
    return decodeEscapes(text);
}

} // namespace


bool readSharedStrings(Package& package, const QString& part, SharedStrings& strings, QString* error)
{
    // Streamed, unlike the other parts, and cut off at maxPartBytes.
    std::unique_ptr<QIODevice> stream = package.stream(part, package.limits().maxPartBytes, error);
    if (!stream)
        return false;
    const WorkbookLimits& limits = package.limits();
    QXmlStreamReader xml(stream.get());
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"sst") {
            // Nothing is set aside for the count a file claims; a count beyond the limit
            // is refused at once rather than after reading that many.
            const qint64 claimed = xml.attributes().value("uniqueCount"_L1).toLongLong();
            if (claimed > limits.maxSharedStrings) {
                *error = u"%1 is damaged or too large: %2 claims %3 shared strings; at most %4 are read"_s.arg(
                    package.shown(), part, QString::number(claimed), QString::number(limits.maxSharedStrings));
                return false;
            }
            continue;
        }
        if (xml.name() != u"si")
            continue;
        // Checked before the item is read, so the string that would go one past the limit is
        // refused.
        if (strings.size() >= limits.maxSharedStrings) {
            *error = u"%1 holds more than %2 shared strings in %3; it was not read"_s.arg(
                package.shown(), QString::number(limits.maxSharedStrings), part);
            return false;
        }
        const QString item = readStringItem(xml);
        // Running past either limit refuses the whole part; nothing is kept in part.
        if (strings.characters() + item.size() > limits.maxSharedCharacters) {
            *error = u"%1 holds more than %2 characters of shared strings in %3; it was not read"_s.arg(
                package.shown(), QString::number(limits.maxSharedCharacters), part);
            return false;
        }
        strings.append(item);
    }
    if (xml.hasError()) {
        *error = xmlError(package, part, xml);
        return false;
    }
    return true;
}


std::optional<QList<CellStyle>> readStyles(Package& package, const QString& part, QString* error)
{
    // Built-in format ids; an id neither here nor among the custom formats falls back to General.
    static const QHash<int, QString> builtIn{
        {0, u"General"_s},      {1, u"0"_s},           {2, u"0.00"_s},         {3, u"#,##0"_s},
        {4, u"#,##0.00"_s},     {9, u"0%"_s},          {10, u"0.00%"_s},       {11, u"0.00E+00"_s},
        {14, u"yyyy-mm-dd"_s},  {15, u"d-mmm-yy"_s},   {16, u"d-mmm"_s},       {17, u"mmm-yy"_s},
        {18, u"h:mm AM/PM"_s},  {19, u"h:mm:ss AM/PM"_s}, {20, u"h:mm"_s},     {21, u"h:mm:ss"_s},
        {22, u"yyyy-mm-dd h:mm"_s}, {45, u"mm:ss"_s},  {46, u"[h]:mm:ss"_s},   {47, u"mm:ss.0"_s},
        {49, u"@"_s}};
    const std::optional<QByteArray> data = package.read(part, error);
    if (!data)
        return std::nullopt;
    QHash<int, QString> custom;
    QList<CellStyle> styles;
    bool inCellXfs = false;
    QXmlStreamReader xml(*data);
    while (!xml.atEnd()) {
        xml.readNext();
        // The end tag is handled before the start-element filter below, which would otherwise skip
        // it.
        if (xml.isEndElement() && xml.name() == u"cellXfs")
            inCellXfs = false;
        if (!xml.isStartElement())
            continue;
        // A custom format is found for an xf only if its numFmt came earlier in the part.
        if (xml.name() == u"numFmt") {
            custom.insert(xml.attributes().value("numFmtId"_L1).toInt(),
                          xml.attributes().value("formatCode"_L1).toString());
        } else if (xml.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (xml.name() == u"xf" && inCellXfs) {
            const int id = xml.attributes().value("numFmtId"_L1).toInt();
            CellStyle style;
            // A custom format overrides a built-in one with the same id; a missing numFmtId reads
            // as 0, which is General.
            style.format = custom.contains(id) ? custom.value(id) : builtIn.value(id, u"General"_s);
            style.date = isDateFormat(style.format);
            styles.append(style);
        }
    }
    if (xml.hasError()) {
        *error = xmlError(package, part, xml);
        return std::nullopt;
    }
    return styles;
}


} // namespace workbook
