#include "workbook/workbook_reader.h"

#include <algorithm>
#include <cmath>

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "common/numbers.h"
#include "workbook/zip_archive.h"

using namespace Qt::StringLiterals;

namespace workbook {

// Fills a Sheet row by row; rows and cells arrive in any order the file holds them.
class SheetBuilder {
public:
    explicit SheetBuilder(Sheet& sheet) : m_sheet(sheet) {}
    void add(int row, SheetCell cell)
    {
        if (row > m_sheet.m_rows.size())
            m_sheet.m_rows.resize(row);
        QList<SheetCell>& cells = m_sheet.m_rows[row - 1];
        if (cells.isEmpty() || cells.last().column < cell.column) {
            cells.append(std::move(cell));
            return;
        }
        auto at = std::lower_bound(cells.begin(), cells.end(), cell.column,
                                   [](const SheetCell& c, int column) { return c.column < column; });
        if (at != cells.end() && at->column == cell.column)
            *at = std::move(cell);
        else
            cells.insert(at, std::move(cell));
    }
    void trim()
    {
        while (!m_sheet.m_rows.isEmpty() && m_sheet.m_rows.last().isEmpty())
            m_sheet.m_rows.removeLast();
    }
    void setName(const QString& name) { m_sheet.m_name = name; }

private:
    Sheet& m_sheet;
};

const SheetCell* Sheet::cell(int row, int column) const
{
    if (row < 1 || row > m_rows.size())
        return nullptr;
    const QList<SheetCell>& cells = m_rows.at(row - 1);
    auto at = std::lower_bound(cells.begin(), cells.end(), column,
                               [](const SheetCell& c, int col) { return c.column < col; });
    return (at != cells.end() && at->column == column) ? &*at : nullptr;
}

QString Sheet::content(int row, int column) const
{
    const SheetCell* c = cell(row, column);
    return c ? c->content : QString();
}

QString Sheet::displayed(int row, int column) const
{
    const SheetCell* c = cell(row, column);
    return c ? c->displayed : QString();
}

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
    if (column == 0 || i == digitsFrom || i != reference.size() || row == 0)
        return std::nullopt;
    return std::pair<int, int>(int(row), int(column));
}

QString formatNumber(double value, const QString& formatCode)
{
    // Only the positive section matters here; the sign is kept as it is.
    QString code = formatCode.section(u';', 0, 0);
    // Quoted literals and [colour] / [condition] parts do not change the digits.
    static const QRegularExpression decoration(u"\"[^\"]*\"|\\[[^\\]]*\\]"_s);
    code.remove(decoration);
    const QString general = common::floatToText(value);
    if (code.isEmpty() || code.compare(u"General"_s, Qt::CaseInsensitive) == 0 || code == u"@"_s)
        return general;
    // Dates, times, fractions and exponents are shown as General.
    static const QRegularExpression other(u"[yYmMdDhHsSeE/?]"_s);
    if (code.contains(other) || !code.contains(QRegularExpression(u"[0#]"_s)))
        return general;
    const bool percent = code.contains(u'%');
    const qsizetype point = code.indexOf(u'.');
    int decimals = 0;
    if (point >= 0)
        for (qsizetype i = point + 1; i < code.size() && (code.at(i) == u'0' || code.at(i) == u'#'); ++i)
            ++decimals;
    const bool thousands = code.left(point >= 0 ? point : code.size()).contains(u',');
    QString text = common::formatN(percent ? value * 100 : value, decimals, u',', u'.');
    if (!thousands)
        text.remove(u',');
    return percent ? text + u'%' : text;
}

namespace {

const QString mainNamespace = u"http://schemas.openxmlformats.org/spreadsheetml/2006/main"_s;

// Reads the parts of one package against one budget, so that many members that each
// stay under the limit cannot add up to a bomb either.
class Package {
public:
    Package(const ZipArchive& zip, const QString& path, const WorkbookLimits& limits)
        : m_zip(zip), m_path(path), m_limits(limits)
    {
    }

    bool has(const QString& name) const { return find(name) != nullptr; }

    std::optional<QByteArray> read(const QString& name, QString* error)
    {
        const ZipMember* member = find(name);
        if (!member) {
            *error = u"%1 is not a workbook: it has no part %2"_s.arg(shown(), name);
            return std::nullopt;
        }
        const qint64 left = m_limits.maxTotalBytes - m_used;
        const qint64 limit = std::min(m_limits.maxPartBytes, left);
        std::optional<QByteArray> data = m_zip.read(*member, limit, error);
        if (!data)
            return std::nullopt;
        m_used += data->size();
        return data;
    }

    QString shown() const { return QDir::toNativeSeparators(m_path); }

private:
    // Part names are case-insensitive in a package.
    const ZipMember* find(const QString& name) const
    {
        if (const ZipMember* exact = m_zip.member(name))
            return exact;
        for (const ZipMember& m : m_zip.members())
            if (m.name.compare(name, Qt::CaseInsensitive) == 0)
                return &m;
        return nullptr;
    }

    const ZipArchive& m_zip;
    QString m_path;
    WorkbookLimits m_limits;
    qint64 m_used = 0;
};

QString xmlError(const Package& package, const QString& part, const QXmlStreamReader& xml)
{
    return u"%1 is damaged: %2 is not well-formed XML (%3, line %4)"_s.arg(
        package.shown(), part, xml.errorString(), QString::number(xml.lineNumber()));
}

// The value of the attribute with this local name in any namespace (r:id and the like).
QString namespacedAttribute(const QXmlStreamAttributes& attributes, QStringView localName)
{
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == localName && !a.namespaceUri().isEmpty())
            return a.value().toString();
    return {};
}

struct Relationship {
    QString type;
    QString target; // resolved to a part name
};

// A part's relationships, keyed by Id; targets resolved against the part's folder.
std::optional<QHash<QString, Relationship>> readRelationships(Package& package, const QString& part,
                                                              bool required, QString* error)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    const QString folder = slash >= 0 ? part.left(slash + 1) : QString();
    const QString relsName = folder + u"_rels/"_s + part.mid(slash + 1) + u".rels"_s;
    QHash<QString, Relationship> result;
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
        if (!xml.isStartElement() || xml.name() != u"Relationship")
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        QString target = a.value("Target"_L1).toString();
        if (a.value("TargetMode"_L1) != u"External")
            target = target.startsWith(u'/') ? target.mid(1) : QDir::cleanPath(folder + target);
        result.insert(a.value("Id"_L1).toString(), Relationship{a.value("Type"_L1).toString(), target});
    }
    if (xml.hasError()) {
        *error = xmlError(package, relsName, xml);
        return std::nullopt;
    }
    return result;
}

std::optional<QString> relationshipOfType(const QHash<QString, Relationship>& rels, QStringView typeEnd)
{
    for (const Relationship& r : rels)
        if (r.type.endsWith(typeEnd))
            return r.target;
    return std::nullopt;
}

// Every text of the element the reader stands on (a shared string or an inline
// string): the plain <t> and the rich-text runs' <t>, joined; phonetic hints left out.
QString readStringItem(QXmlStreamReader& xml)
{
    QString text;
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
    return text;
}

std::optional<QStringList> readSharedStrings(Package& package, const QString& part, QString* error)
{
    const std::optional<QByteArray> data = package.read(part, error);
    if (!data)
        return std::nullopt;
    QStringList strings;
    QXmlStreamReader xml(*data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"sst") {
            // Each item takes a few bytes at least: a count beyond that is a lie, and
            // nothing is set aside for it.
            const qint64 claimed = xml.attributes().value("uniqueCount"_L1).toLongLong();
            if (claimed > data->size() / 4 + 1) {
                *error = u"%1 is damaged: %2 claims %3 shared strings in %4 bytes"_s.arg(
                    package.shown(), part, QString::number(claimed), QString::number(data->size()));
                return std::nullopt;
            }
        } else if (xml.name() == u"si") {
            strings.append(readStringItem(xml));
        }
    }
    if (xml.hasError()) {
        *error = xmlError(package, part, xml);
        return std::nullopt;
    }
    return strings;
}

// The number format code of every cell style (cellXfs), by style index.
std::optional<QStringList> readStyles(Package& package, const QString& part, QString* error)
{
    static const QHash<int, QString> builtIn{{0, u"General"_s},   {1, u"0"_s},        {2, u"0.00"_s},
                                             {3, u"#,##0"_s},     {4, u"#,##0.00"_s}, {9, u"0%"_s},
                                             {10, u"0.00%"_s},    {11, u"0.00E+00"_s}, {49, u"@"_s}};
    const std::optional<QByteArray> data = package.read(part, error);
    if (!data)
        return std::nullopt;
    QHash<int, QString> custom;
    QStringList styles;
    bool inCellXfs = false;
    QXmlStreamReader xml(*data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement() && xml.name() == u"cellXfs")
            inCellXfs = false;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"numFmt") {
            custom.insert(xml.attributes().value("numFmtId"_L1).toInt(),
                          xml.attributes().value("formatCode"_L1).toString());
        } else if (xml.name() == u"cellXfs") {
            inCellXfs = true;
        } else if (xml.name() == u"xf" && inCellXfs) {
            const int id = xml.attributes().value("numFmtId"_L1).toInt();
            styles.append(custom.contains(id) ? custom.value(id) : builtIn.value(id, u"General"_s));
        }
    }
    if (xml.hasError()) {
        *error = xmlError(package, part, xml);
        return std::nullopt;
    }
    return styles;
}

struct RawCell {
    QString type;
    int style = 0;
    QString value;
    bool hasValue = false;
    QString formula;
    bool sharedDependent = false;
    QString inlineText;
    bool hasInline = false;
};

// The content and displayed text of a cell, or why it cannot be read.
std::optional<SheetCell> toCell(const RawCell& raw, const QStringList& shared, const QStringList& styles,
                                QString* why)
{
    SheetCell cell;
    QString value;
    const QString& type = raw.type;
    if (type == u"s") {
        bool ok = false;
        const qsizetype index = raw.value.trimmed().toLongLong(&ok);
        if (!ok || index < 0 || index >= shared.size()) {
            *why = u"refers to shared string \"%1\", which the workbook does not hold"_s.arg(raw.value);
            return std::nullopt;
        }
        value = shared.at(index);
        cell.displayed = value;
    } else if (type == u"inlineStr") {
        value = raw.inlineText;
        cell.displayed = value;
    } else if (type == u"b") {
        value = raw.value.trimmed() == u"1"_s ? u"TRUE"_s : u"FALSE"_s;
        cell.displayed = value;
    } else if (type == u"e" || type == u"str") {
        value = raw.value;
        cell.displayed = value;
    } else if (type.isEmpty() || type == u"n") {
        if (raw.hasValue && !raw.value.trimmed().isEmpty()) {
            bool ok = false;
            const double number = raw.value.trimmed().toDouble(&ok);
            if (!ok || !std::isfinite(number)) {
                *why = u"holds \"%1\", which is not a number"_s.arg(raw.value);
                return std::nullopt;
            }
            value = common::floatToText(number);
            const QString format = raw.style >= 0 && raw.style < styles.size() ? styles.at(raw.style) : QString();
            // General (most cells) and text formats show the number as typed.
            const bool asTyped = format.isEmpty() || format == u"@"_s || format == u"General"_s;
            cell.displayed = asTyped ? value : formatNumber(number, format);
        }
    } else {
        *why = u"has the unknown cell type \"%1\""_s.arg(type);
        return std::nullopt;
    }
    // A shared formula's dependents carry no text of their own (it would have to be
    // shifted from the master's); their cached value stands for the content.
    cell.content = (!raw.formula.isEmpty() && !raw.sharedDependent) ? u"="_s + raw.formula : value;
    return cell;
}

bool readSheetData(Package& package, const QString& part, const QStringList& shared, const QStringList& styles,
                   const WorkbookLimits& limits, Sheet& sheet, QString* error)
{
    const std::optional<QByteArray> data = package.read(part, error);
    if (!data)
        return false;
    SheetBuilder builder(sheet);
    QXmlStreamReader xml(*data);
    int row = 0;
    int column = 0;
    auto fail = [&](const QString& reference, const QString& why) {
        *error = u"%1: cell %2 of %3 %4"_s.arg(package.shown(), reference, part, why);
        return false;
    };
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"row") {
            const QStringView r = xml.attributes().value("r"_L1);
            // A row without its number follows the one before.
            if (r.isEmpty()) {
                ++row;
            } else {
                bool ok = false;
                const int number = r.toInt(&ok);
                if (!ok || number < 1)
                    return fail(u"row "_s + r.toString(), u"has no valid row number"_s);
                row = number;
            }
            if (row > limits.maxRow)
                return fail(u"row "_s + QString::number(row), u"lies beyond the last row a sheet may have"_s);
            column = 0;
        } else if (xml.name() == u"c") {
            RawCell raw;
            const QXmlStreamAttributes a = xml.attributes();
            const QStringView r = a.value("r"_L1);
            if (r.isEmpty()) {
                ++column;
                if (row == 0)
                    row = 1;
            } else {
                const std::optional<std::pair<int, int>> at = cellReference(r);
                if (!at)
                    return fail(r.toString(), u"has an invalid reference"_s);
                row = at->first;
                column = at->second;
            }
            const auto reference = [&] { return u"R%1C%2"_s.arg(row).arg(column); };
            if (column > limits.maxColumn)
                return fail(reference(), u"lies beyond the last column a sheet may have"_s);
            raw.type = a.value("t"_L1).toString();
            raw.style = a.value("s"_L1).toInt();
            while (xml.readNextStartElement()) {
                if (xml.name() == u"v") {
                    raw.value = xml.readElementText();
                    raw.hasValue = true;
                } else if (xml.name() == u"f") {
                    raw.sharedDependent = xml.attributes().value("t"_L1) == u"shared";
                    raw.formula = xml.readElementText();
                    if (!raw.formula.isEmpty())
                        raw.sharedDependent = false; // the master holds its formula
                } else if (xml.name() == u"is") {
                    raw.inlineText = readStringItem(xml);
                    raw.hasInline = true;
                } else {
                    xml.skipCurrentElement();
                }
            }
            if (xml.hasError())
                break;
            QString why;
            std::optional<SheetCell> cell = toCell(raw, shared, styles, &why);
            if (!cell)
                return fail(reference(), why);
            if (cell->content.isEmpty() && cell->displayed.isEmpty())
                continue;
            cell->column = column;
            builder.add(row, std::move(*cell));
        }
    }
    if (xml.hasError()) {
        *error = xmlError(package, part, xml);
        return false;
    }
    builder.trim();
    return true;
}

} // namespace

std::optional<Sheet> readActiveSheet(const QString& path, QString* error, const WorkbookLimits& limits)
{
    QString scratch;
    if (!error)
        error = &scratch;
    std::unique_ptr<ZipArchive> zip = ZipArchive::open(path, error);
    if (!zip)
        return std::nullopt;
    Package package(*zip, path, limits);

    // The package's own relationships name the workbook part.
    std::optional<QHash<QString, Relationship>> rootRels = readRelationships(package, QString(), false, error);
    if (!rootRels)
        return std::nullopt;
    const QString workbookPart =
        relationshipOfType(*rootRels, u"/officeDocument").value_or(u"xl/workbook.xml"_s);
    const std::optional<QByteArray> workbookXml = package.read(workbookPart, error);
    if (!workbookXml)
        return std::nullopt;

    struct SheetEntry {
        QString name;
        QString id;
    };
    QList<SheetEntry> sheets;
    int activeTab = 0;
    QXmlStreamReader xml(*workbookXml);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"workbookView") {
            activeTab = xml.attributes().value("activeTab"_L1).toInt();
        } else if (xml.name() == u"sheet") {
            sheets.append({xml.attributes().value("name"_L1).toString(), namespacedAttribute(xml.attributes(), u"id")});
        }
    }
    if (xml.hasError()) {
        *error = xmlError(package, workbookPart, xml);
        return std::nullopt;
    }
    if (sheets.isEmpty()) {
        *error = u"%1 is not a workbook: %2 lists no sheet"_s.arg(package.shown(), workbookPart);
        return std::nullopt;
    }
    if (activeTab < 0 || activeTab >= sheets.size())
        activeTab = 0;

    const std::optional<QHash<QString, Relationship>> rels = readRelationships(package, workbookPart, true, error);
    if (!rels)
        return std::nullopt;
    const SheetEntry& entry = sheets.at(activeTab);
    if (!rels->contains(entry.id)) {
        *error = u"%1 is damaged: the sheet \"%2\" has no part"_s.arg(package.shown(), entry.name);
        return std::nullopt;
    }
    const QString sheetPart = rels->value(entry.id).target;

    QStringList shared;
    if (const std::optional<QString> part = relationshipOfType(*rels, u"/sharedStrings")) {
        std::optional<QStringList> strings = readSharedStrings(package, *part, error);
        if (!strings)
            return std::nullopt;
        shared = std::move(*strings);
    }
    QStringList styles;
    if (const std::optional<QString> part = relationshipOfType(*rels, u"/styles")) {
        std::optional<QStringList> read = readStyles(package, *part, error);
        if (!read)
            return std::nullopt;
        styles = std::move(*read);
    }

    Sheet sheet;
    SheetBuilder(sheet).setName(entry.name);
    if (!readSheetData(package, sheetPart, shared, styles, limits, sheet, error))
        return std::nullopt;
    return sheet;
}

} // namespace workbook
