#include "workbook/workbook_reader.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QDir>
#include <QHash>
#include <QXmlStreamReader>

#include "common/numbers.h"
#include "workbook/zip_archive.h"

using namespace Qt::StringLiterals;

namespace workbook {

namespace {

const SheetCell* findCell(const QList<SheetCell>& cells, int column)
{
    auto at = std::lower_bound(cells.begin(), cells.end(), column,
                               [](const SheetCell& c, int col) { return c.column < col; });
    return (at != cells.end() && at->column == column) ? &*at : nullptr;
}

} // namespace

const SheetCell* SheetRow::cell(int column) const
{
    return findCell(cells, column);
}

QString SheetRow::content(int column) const
{
    const SheetCell* c = cell(column);
    return c ? c->content : QString();
}

QString SheetRow::displayed(int column) const
{
    const SheetCell* c = cell(column);
    return c ? c->displayed : QString();
}

const SheetCell* Sheet::cell(int row, int column) const
{
    if (row < 1 || row > m_rows.size())
        return nullptr;
    return findCell(m_rows.at(row - 1), column);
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

namespace {

const QString mainNamespace = u"http://schemas.openxmlformats.org/spreadsheetml/2006/main"_s;

// Reads the parts of one package: small parts whole, against one budget, so that many
// members that each stay under the limit cannot add up to a bomb either; large parts
// as streams that inflate as they are read.
class Package {
public:
    Package(std::unique_ptr<ZipArchive> zip, const QString& path, const WorkbookLimits& limits)
        : m_zip(std::move(zip)), m_path(path), m_limits(limits)
    {
    }

    bool has(const QString& name) const { return find(name) != nullptr; }

    std::optional<QByteArray> read(const QString& name, QString* error)
    {
        const ZipMember* member = findOrSay(name, error);
        if (!member)
            return std::nullopt;
        const qint64 left = m_limits.maxTotalBytes - m_used;
        const qint64 limit = std::min(m_limits.maxPartBytes, left);
        std::optional<QByteArray> data = m_zip->read(*member, limit, error);
        if (!data)
            return std::nullopt;
        m_used += data->size();
        return data;
    }

    std::unique_ptr<QIODevice> stream(const QString& name, qint64 limit, QString* error)
    {
        const ZipMember* member = findOrSay(name, error);
        if (!member)
            return nullptr;
        return m_zip->openStream(*member, limit, error);
    }

    QString shown() const { return QDir::toNativeSeparators(m_path); }
    const WorkbookLimits& limits() const { return m_limits; }

private:
    const ZipMember* findOrSay(const QString& name, QString* error) const
    {
        const ZipMember* member = find(name);
        if (!member)
            *error = u"%1 is not a workbook: it has no part %2"_s.arg(shown(), name);
        return member;
    }

    // Part names are case-insensitive in a package.
    const ZipMember* find(const QString& name) const
    {
        if (const ZipMember* exact = m_zip->member(name))
            return exact;
        for (const ZipMember& m : m_zip->members())
            if (m.name.compare(name, Qt::CaseInsensitive) == 0)
                return &m;
        return nullptr;
    }

    std::unique_ptr<ZipArchive> m_zip;
    QString m_path;
    WorkbookLimits m_limits;
    qint64 m_used = 0;
};

// Why the XML of a part could not be read: the stream's own failure (a limit, damaged
// data) when it has one, else the parser's.
QString xmlError(const Package& package, const QString& part, const QXmlStreamReader& xml)
{
    if (const QIODevice* device = xml.device())
        if (const QString failure = ZipArchive::streamFailure(*device); !failure.isEmpty())
            return failure;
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
    return decodeEscapes(text);
}

// The shared-string table, kept as one text and where each item ends: a few bytes an
// item, not an object each.
class SharedStrings {
public:
    qsizetype size() const { return qsizetype(m_ends.size()); }
    QString at(qsizetype index) const
    {
        const quint32 from = index == 0 ? 0 : m_ends[size_t(index - 1)];
        return m_text.mid(from, m_ends[size_t(index)] - from);
    }
    void append(const QString& item)
    {
        m_text += item;
        m_ends.push_back(quint32(m_text.size()));
    }
    qsizetype characters() const { return m_text.size(); }

private:
    QString m_text;
    std::vector<quint32> m_ends;
};

bool readSharedStrings(Package& package, const QString& part, SharedStrings& strings, QString* error)
{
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
        if (strings.size() >= limits.maxSharedStrings) {
            *error = u"%1 holds more than %2 shared strings in %3; it was not read"_s.arg(
                package.shown(), QString::number(limits.maxSharedStrings), part);
            return false;
        }
        const QString item = readStringItem(xml);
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

struct CellStyle {
    QString format;
    bool date = false;
};

// The number format of every cell style (cellXfs), by style index.
std::optional<QList<CellStyle>> readStyles(Package& package, const QString& part, QString* error)
{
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
            CellStyle style;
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

struct RawCell {
    QString type;
    int style = 0;
    QString value;
    bool hasValue = false;
    QString formula;
    bool hasFormula = false;
    bool sharedDependent = false;
    QString inlineText;
};

} // namespace

struct SheetReader::Private {
    std::unique_ptr<Package> package;
    std::vector<bool> wanted; // by column; empty: every column
    QString sheetName;
    QString sheetPart;
    SharedStrings shared;
    QList<CellStyle> styles;
    bool date1904 = false;

    std::unique_ptr<QIODevice> stream;
    std::unique_ptr<QXmlStreamReader> xml;
    int lastRow = 0;   // the last row number met
    bool done = false;
    QString error;

    bool start()
    {
        xml.reset();
        stream = package->stream(sheetPart, package->limits().maxSheetBytes, &error);
        if (!stream)
            return false;
        xml = std::make_unique<QXmlStreamReader>(stream.get());
        lastRow = 0;
        done = false;
        error.clear();
        return true;
    }

    bool fail(const QString& reference, const QString& why)
    {
        error = u"%1: cell %2 of %3 %4"_s.arg(package->shown(), reference, sheetPart, why);
        done = true;
        return false;
    }

    // The content, displayed text and value of a cell, or why it cannot be read.
    std::optional<SheetCell> toCell(const RawCell& raw, QString* why) const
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
            if (raw.hasValue)
                value = raw.value.trimmed() == u"1"_s ? u"TRUE"_s : u"FALSE"_s;
            cell.displayed = value;
        } else if (type == u"e" || type == u"str" || type == u"d") {
            // A "d" cell holds its date as ISO text.
            value = type == u"d" ? raw.value.trimmed() : raw.value;
            cell.displayed = value;
        } else if (type.isEmpty() || type == u"n") {
            if (raw.hasValue && !raw.value.trimmed().isEmpty()) {
                bool ok = false;
                const double number = raw.value.trimmed().toDouble(&ok);
                if (!ok || !std::isfinite(number)) {
                    *why = u"holds \"%1\", which is not a number"_s.arg(raw.value);
                    return std::nullopt;
                }
                const CellStyle* style = raw.style >= 0 && raw.style < styles.size() ? &styles.at(raw.style) : nullptr;
                value = common::floatToText(number);
                if (style && style->date) {
                    // A date is a number shown as a date: it is read as the date it shows.
                    value = formatNumber(number, style->format, date1904);
                    cell.displayed = value;
                } else {
                    // General (most cells) and text formats show the number as typed.
                    const bool asTyped = !style || style->format == u"@"_s || style->format == u"General"_s;
                    cell.displayed = asTyped ? value : formatNumber(number, style->format, date1904);
                }
            }
        } else {
            *why = u"has the unknown cell type \"%1\""_s.arg(type);
            return std::nullopt;
        }
        cell.value = value;
        cell.formula = raw.hasFormula;
        // A shared formula's dependents carry no text of their own (it would have to be
        // shifted from the master's); their stored value stands for the content.
        cell.content = (!raw.formula.isEmpty() && !raw.sharedDependent) ? u"="_s + raw.formula : value;
        return cell;
    }

    // Reads the cells of the row element the reader stands on.
    bool readRow(int rowNumber, SheetRow& row)
    {
        row.number = rowNumber;
        row.cells.clear();
        int column = 0;
        bool sorted = true;
        while (xml->readNextStartElement()) {
            if (xml->name() != u"c") {
                xml->skipCurrentElement();
                continue;
            }
            RawCell raw;
            const QXmlStreamAttributes a = xml->attributes();
            const QStringView r = a.value("r"_L1);
            if (r.isEmpty()) {
                ++column; // a cell without its reference follows the one before
            } else {
                const std::optional<std::pair<int, int>> at = cellReference(r);
                if (!at)
                    return fail(r.toString(), u"has an invalid reference"_s);
                if (at->first != rowNumber)
                    return fail(r.toString(), u"lies outside its row %1"_s.arg(rowNumber));
                column = at->second;
            }
            const auto reference = [&] { return u"R%1C%2"_s.arg(rowNumber).arg(column); };
            if (column > package->limits().maxColumn)
                return fail(reference(), u"lies beyond the last column a sheet may have"_s);
            if (!wanted.empty() && (column >= int(wanted.size()) || !wanted[column])) {
                xml->skipCurrentElement();
                continue;
            }
            raw.type = a.value("t"_L1).toString();
            raw.style = a.value("s"_L1).toInt();
            while (xml->readNextStartElement()) {
                if (xml->name() == u"v") {
                    raw.value = xml->readElementText();
                    raw.hasValue = true;
                } else if (xml->name() == u"f") {
                    raw.hasFormula = true;
                    raw.sharedDependent = xml->attributes().value("t"_L1) == u"shared";
                    raw.formula = xml->readElementText();
                    if (!raw.formula.isEmpty())
                        raw.sharedDependent = false; // the master holds its formula
                } else if (xml->name() == u"is") {
                    raw.inlineText = readStringItem(*xml);
                } else {
                    xml->skipCurrentElement();
                }
            }
            if (xml->hasError())
                return false;
            QString why;
            std::optional<SheetCell> cell = toCell(raw, &why);
            if (!cell)
                return fail(reference(), why);
            if (cell->content.isEmpty() && cell->displayed.isEmpty() && !cell->formula)
                continue;
            cell->column = column;
            if (!row.cells.isEmpty() && row.cells.last().column >= column)
                sorted = false;
            row.cells.append(std::move(*cell));
        }
        if (!sorted) {
            // Cells in another order than their columns: sorted, the last of a column kept.
            std::stable_sort(row.cells.begin(), row.cells.end(),
                             [](const SheetCell& x, const SheetCell& y) { return x.column < y.column; });
            QList<SheetCell> unique;
            for (SheetCell& c : row.cells) {
                if (!unique.isEmpty() && unique.last().column == c.column)
                    unique.last() = std::move(c);
                else
                    unique.append(std::move(c));
            }
            row.cells = std::move(unique);
        }
        return true;
    }

    bool next(SheetRow& row)
    {
        if (done || !xml)
            return false;
        while (!xml->atEnd()) {
            xml->readNext();
            if (!xml->isStartElement() || xml->name() != u"row")
                continue;
            const QStringView r = xml->attributes().value("r"_L1);
            int number = lastRow + 1; // a row without its number follows the one before
            if (!r.isEmpty()) {
                bool ok = false;
                number = r.toInt(&ok);
                if (!ok || number < 1)
                    return fail(u"row "_s + r.toString(), u"has no valid row number"_s);
            }
            if (number > package->limits().maxRow)
                return fail(u"row "_s + QString::number(number), u"lies beyond the last row a sheet may have"_s);
            if (number <= lastRow)
                return fail(u"row "_s + QString::number(number),
                            u"comes after row %1: the sheet's rows are out of order"_s.arg(lastRow));
            lastRow = number;
            if (!readRow(number, row) || xml->hasError())
                break;
            if (!row.cells.isEmpty())
                return true;
        }
        if (xml->hasError() && error.isEmpty())
            error = xmlError(*package, sheetPart, *xml);
        done = true;
        return false;
    }
};

SheetReader::SheetReader(std::unique_ptr<Private> p) : d(std::move(p)) {}

SheetReader::~SheetReader() = default;

QString SheetReader::name() const
{
    return d->sheetName;
}

bool SheetReader::next(SheetRow& row)
{
    return d->next(row);
}

QString SheetReader::error() const
{
    return d->error;
}

bool SheetReader::rewind()
{
    return d->start();
}

void SheetReader::readOnlyColumns(const QList<int>& columns)
{
    d->wanted.clear();
    for (int column : columns) {
        if (column >= int(d->wanted.size()))
            d->wanted.resize(column + 1, false);
        d->wanted[column] = true;
    }
}

std::unique_ptr<SheetReader> SheetReader::open(const QString& path, QString* error, const WorkbookLimits& limits)
{
    QString scratch;
    if (!error)
        error = &scratch;
    std::unique_ptr<ZipArchive> zip = ZipArchive::open(path, error);
    if (!zip)
        return nullptr;
    auto d = std::make_unique<Private>();
    d->package = std::make_unique<Package>(std::move(zip), path, limits);
    Package& package = *d->package;

    // The package's own relationships name the workbook part.
    std::optional<QHash<QString, Relationship>> rootRels = readRelationships(package, QString(), false, error);
    if (!rootRels)
        return nullptr;
    const QString workbookPart =
        relationshipOfType(*rootRels, u"/officeDocument").value_or(u"xl/workbook.xml"_s);
    const std::optional<QByteArray> workbookXml = package.read(workbookPart, error);
    if (!workbookXml)
        return nullptr;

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
        } else if (xml.name() == u"workbookPr") {
            const QStringView flag = xml.attributes().value("date1904"_L1);
            d->date1904 = flag == u"1" || flag == u"true";
        } else if (xml.name() == u"sheet") {
            sheets.append({xml.attributes().value("name"_L1).toString(), namespacedAttribute(xml.attributes(), u"id")});
        }
    }
    if (xml.hasError()) {
        *error = xmlError(package, workbookPart, xml);
        return nullptr;
    }
    if (sheets.isEmpty()) {
        *error = u"%1 is not a workbook: %2 lists no sheet"_s.arg(package.shown(), workbookPart);
        return nullptr;
    }
    if (activeTab < 0 || activeTab >= sheets.size())
        activeTab = 0;

    const std::optional<QHash<QString, Relationship>> rels = readRelationships(package, workbookPart, true, error);
    if (!rels)
        return nullptr;
    const SheetEntry& entry = sheets.at(activeTab);
    if (!rels->contains(entry.id)) {
        *error = u"%1 is damaged: the sheet \"%2\" has no part"_s.arg(package.shown(), entry.name);
        return nullptr;
    }
    d->sheetName = entry.name;
    d->sheetPart = rels->value(entry.id).target;
    if (!package.has(d->sheetPart)) {
        *error = u"%1 is not a workbook: it has no part %2"_s.arg(package.shown(), d->sheetPart);
        return nullptr;
    }

    if (const std::optional<QString> part = relationshipOfType(*rels, u"/sharedStrings")) {
        if (!readSharedStrings(package, *part, d->shared, error))
            return nullptr;
    }
    if (const std::optional<QString> part = relationshipOfType(*rels, u"/styles")) {
        std::optional<QList<CellStyle>> read = readStyles(package, *part, error);
        if (!read)
            return nullptr;
        d->styles = std::move(*read);
    }
    if (!d->start()) {
        *error = d->error;
        return nullptr;
    }
    return std::unique_ptr<SheetReader>(new SheetReader(std::move(d)));
}

std::optional<Sheet> readActiveSheet(const QString& path, QString* error, const WorkbookLimits& limits)
{
    QString scratch;
    if (!error)
        error = &scratch;
    const std::unique_ptr<SheetReader> reader = SheetReader::open(path, error, limits);
    if (!reader)
        return std::nullopt;
    Sheet sheet;
    sheet.m_name = reader->name();
    SheetRow row;
    while (reader->next(row)) {
        sheet.m_rows.resize(row.number);
        sheet.m_rows[row.number - 1] = std::move(row.cells);
    }
    if (!reader->error().isEmpty()) {
        *error = reader->error();
        return std::nullopt;
    }
    return sheet;
}

} // namespace workbook
