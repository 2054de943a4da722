/*
 * Reads the active sheet of a workbook package: open() finds the workbook part through the
 * package's relationships, reads the sheet list, the active tab and the date system from it, and
 * loads the shared strings and cell styles the sheet part depends on. The sheet itself is then
 * streamed: Private is the push parser's event sink, a small state machine (at, skipDepth,
 * inlineDepth) that fills a RawCell per <c>, turns it into a SheetCell at its end and queues each
 * finished row. next() feeds the parser until a row is queued, and readOnly() may restart parsing
 * from the top when queued rows lack columns now wanted. readActiveSheet drains such a reader into
 * a Sheet held in memory.
 */
#include "workbook/workbook_reader.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include <QDir>
#include <QHash>
#include <QXmlStreamReader>

#include "common/numbers.h"
#include "workbook/cell_texts.h"
#include "workbook/workbook_package.h"
#include "workbook/xml_push_reader.h"
#include "workbook/zip_archive.h"

using namespace Qt::StringLiterals;

namespace workbook {

namespace {

// Binary search by column, so cells must already be sorted by column, which endRow ensures. With
// columns 1, 3, 7, column 3 lands on 3 and matches; column 4 lands on 7 and gives nullptr.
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

// Rows are stored at index row - 1; a row past the last stored one, or below 1, has no cell.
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

// One <c> element as met in the XML, reused for every cell: startCell resets it, the element
// handlers fill it and toCell turns it into a SheetCell. hasValue tells a missing <v> from an
// empty one.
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

// The sheet is parsed in pieces as rows are asked for (libxml2's push parser, a few
// times quicker than a pull reader); the rows a piece completes wait in a short queue.
struct SheetReader::Private final : XmlEvents {
    std::unique_ptr<Package> package;
    std::vector<bool> wanted; // by column; empty: every column
    QString sheetName;
    QString sheetPart;
    SharedStrings shared;
    QList<CellStyle> styles;
    bool date1904 = false;

    std::unique_ptr<QIODevice> stream;
    std::unique_ptr<XmlPushReader> xml;
    int lastRow = 0;      // the last row number met
    int deliveredRow = 0; // the last row handed out
    int skipThrough = 0;  // rows up to here are not handed out again (after a repositioning)
    bool done = false;    // no more parsing: the end, or an error
    QString error;
    std::deque<SheetRow> ready;
    bool readyComplete = true; // the queued rows hold every column

    // Where the parser stands.
    enum class At { Outside, Row, Cell, Value, Formula, Inline, InlineText };
    // The element the parser is inside, which decides what a start, end or text event means.
    At at = At::Outside;
    int skipDepth = 0;   // > 0 inside an element passed over
    int inlineDepth = 0; // inside <is>: the open elements
    int column = 0;      // of the cell being read
    bool sorted = true;
    SheetRow building;
    RawCell raw;
    // text() appends here, so text handed over in several calls is joined before conversion.
    QByteArray collected; // the text being read, UTF-8
    QString inlineText;

    // The parser is dropped first because it reads from the current stream, which is replaced
    // next. Shared strings, styles and the column filter are kept, so a restart reads the same
    // sheet the same way. If the stream cannot be opened, error holds why and xml stays null, so
    // next() returns false.
    bool start()
    {
        xml.reset();
        // The sheet has its own byte limit and, being streamed, is not charged to the budget of
        // parts read whole.
        stream = package->stream(sheetPart, package->limits().maxSheetBytes, &error);
        if (!stream)
            return false;
        xml = std::make_unique<XmlPushReader>(*stream, *this);
        lastRow = 0;
        deliveredRow = 0;
        skipThrough = 0;
        done = false;
        error.clear();
        ready.clear();
        readyComplete = true;
        at = At::Outside;
        skipDepth = 0;
        return true;
    }

    // Also stops the parser and sets done, so later events are ignored and no row after the damage
    // is queued.
    bool fail(const QString& reference, const QString& why)
    {
        error = u"%1: cell %2 of %3 %4"_s.arg(package->shown(), reference, sheetPart, why);
        done = true;
        if (xml)
            xml->stop();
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
            // The index is the number in <v>; text that is not a whole number, or an index outside
            // the table, refuses the cell.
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
            // A boolean with no <v> keeps an empty value.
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
                // A negative or unknown style index counts as no style, so the number shows as
                // typed.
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
        // Set for any <f>, including a shared formula's dependent whose <f> holds no text.
        cell.formula = raw.hasFormula;
        // A shared formula's dependents carry no text of their own (it would have to be
        // shifted from the master's); their stored value stands for the content.
        cell.content = (!raw.formula.isEmpty() && !raw.sharedDependent) ? u"="_s + raw.formula : value;
        return cell;
    }

    // A skipped element's children only raise skipDepth, so its own end brings the parser back to
    // the state it had. Outside a row, elements other than <row> change nothing.
    void startElement(std::string_view name, const XmlAttributes& attributes) override
    {
        if (done)
            return;
        if (skipDepth > 0) {
            ++skipDepth;
            return;
        }
        switch (at) {
        case At::Outside:
            if (name == "row")
                startRow(attributes);
            return;
        case At::Row:
            if (name == "c")
                startCell(attributes);
            else
                skipDepth = 1;
            return;
        case At::Cell:
            if (name == "v") {
                raw.hasValue = true;
                collected.truncate(0);
                at = At::Value;
            } else if (name == "f") {
                raw.hasFormula = true;
                // Marked a dependent here; endElement clears the mark when the <f> turns out to
                // hold text.
                raw.sharedDependent = attributes.value("t") == "shared";
                collected.truncate(0);
                at = At::Formula;
            } else if (name == "is") {
                inlineText.truncate(0);
                // The <is> element itself counts as one, so its own end brings the depth to 0.
                inlineDepth = 1;
                at = At::Inline;
            } else {
                skipDepth = 1;
            }
            return;
        case At::Inline:
            // The plain <t> and the rich-text runs' <t>; phonetic hints left out.
            if (name == "t") {
                collected.truncate(0);
                at = At::InlineText;
            } else if (name == "rPh" || name == "phoneticPr") {
                skipDepth = 1;
            } else {
                // Other elements inside <is>, such as a run and its properties, are counted so
                // that their ends do not close <is>.
                ++inlineDepth;
            }
            return;
        case At::Value:
        case At::Formula:
        case At::InlineText:
            skipDepth = 1; // a text element holds text only
            return;
        }
    }

    // Ends arrive in nesting order, so the state alone says which element closes and the name is
    // not needed.
    void endElement(std::string_view) override
    {
        if (done)
            return;
        if (skipDepth > 0) {
            --skipDepth;
            return;
        }
        switch (at) {
        case At::Outside:
            return;
        case At::Row:
            endRow();
            return;
        case At::Cell:
            at = At::Row;
            endCell();
            return;
        case At::Value:
            // The collected UTF-8 is turned into text once, at the element's end.
            raw.value = QString::fromUtf8(collected);
            at = At::Cell;
            return;
        case At::Formula:
            raw.formula = QString::fromUtf8(collected);
            if (!raw.formula.isEmpty())
                raw.sharedDependent = false; // the master holds its formula
            at = At::Cell;
            return;
        case At::InlineText:
            // The texts of several runs are joined into the cell's one text.
            inlineText += QString::fromUtf8(collected);
            at = At::Inline;
            return;
        case At::Inline:
            if (--inlineDepth == 0) {
                raw.inlineText = decodeEscapes(inlineText);
                at = At::Cell;
            }
            return;
        }
    }

    // Only text inside <v>, <f> or an inline <t> is kept; whitespace between elements and text of
    // skipped elements is dropped.
    void text(std::string_view utf8) override
    {
        if (skipDepth == 0 && (at == At::Value || at == At::Formula || at == At::InlineText))
            collected.append(utf8.data(), qsizetype(utf8.size()));
    }

    // Row numbers must rise. With r="1", then no r, then r="5", the rows are 1, 2 and 5; a later
    // r="3", or a repeated 5, refuses the sheet.
    void startRow(const XmlAttributes& attributes)
    {
        const std::string_view r = attributes.value("r");
        int number = lastRow + 1; // a row without its number follows the one before
        if (!r.empty()) {
            bool ok = false;
            number = QLatin1StringView(r.data(), qsizetype(r.size())).toInt(&ok);
            if (!ok || number < 1) {
                fail(u"row "_s + QString::fromUtf8(r.data(), qsizetype(r.size())), u"has no valid row number"_s);
                return;
            }
        }
        // Checked before the order test, so a huge number is reported as out of range rather than
        // out of order.
        if (number > package->limits().maxRow) {
            fail(u"row "_s + QString::number(number), u"lies beyond the last row a sheet may have"_s);
            return;
        }
        if (number <= lastRow) {
            fail(u"row "_s + QString::number(number),
                 u"comes after row %1: the sheet's rows are out of order"_s.arg(lastRow));
            return;
        }
        lastRow = number;
        building.number = number;
        building.cells.clear();
        column = 0;
        sorted = true;
        at = At::Row;
    }

    // A cell's column comes from its reference, whose row part must match the row's number; a cell
    // without one takes the column after the previous cell.
    void startCell(const XmlAttributes& attributes)
    {
        const std::string_view r = attributes.value("r");
        if (r.empty()) {
            ++column; // a cell without its reference follows the one before
        } else {
            // References are short: read without making a string of each.
            char16_t letters[24];
            std::optional<std::pair<int, int>> at;
            if (r.size() <= std::size(letters)) {
                std::copy(r.begin(), r.end(), letters);
                at = cellReference(QStringView(letters, qsizetype(r.size())));
            }
            const auto shown = [&] { return QString::fromUtf8(r.data(), qsizetype(r.size())); };
            if (!at) {
                fail(shown(), u"has an invalid reference"_s);
                return;
            }
            if (at->first != building.number) {
                fail(shown(), u"lies outside its row %1"_s.arg(building.number));
                return;
            }
            column = at->second;
        }
        if (column > package->limits().maxColumn) {
            fail(cellName(), u"lies beyond the last column a sheet may have"_s);
            return;
        }
        // An unwanted cell is skipped whole, so its end never reaches endCell; column still moves
        // on, so a following cell without a reference gets the right column.
        if (!wanted.empty() && (column >= int(wanted.size()) || !wanted[size_t(column)])) {
            skipDepth = 1;
            return;
        }
        const std::string_view type = attributes.value("t");
        raw.type = QLatin1StringView(type.data(), qsizetype(type.size()));
        const std::string_view style = attributes.value("s");
        // A missing style means style 0; text that is not a number also gives 0.
        raw.style = style.empty() ? 0 : QLatin1StringView(style.data(), qsizetype(style.size())).toInt();
        // Every field is reset, since raw is shared by all cells and a field an element leaves out
        // must not keep the previous cell's value.
        raw.value.truncate(0);
        raw.hasValue = false;
        raw.formula.truncate(0);
        raw.hasFormula = false;
        raw.sharedDependent = false;
        raw.inlineText.truncate(0);
        at = At::Cell;
    }

    // Named by row and column numbers because the cell may have no reference of its own.
    QString cellName() const { return u"R%1C%2"_s.arg(building.number).arg(column); }

    // A cell with no content, no displayed text and no formula, such as a styled but empty cell,
    // is dropped, so rows hold only cells that hold something.
    void endCell()
    {
        QString why;
        std::optional<SheetCell> cell = toCell(raw, &why);
        if (!cell) {
            fail(cellName(), why);
            return;
        }
        if (cell->content.isEmpty() && cell->displayed.isEmpty() && !cell->formula)
            return;
        cell->column = column;
        if (!building.cells.isEmpty() && building.cells.last().column >= column)
            sorted = false;
        building.cells.append(std::move(*cell));
    }

    // With columns 3, 1, 3 in the file, the stable sort gives 1, 3, 3 and the loop keeps the
    // second 3, the one met last.
    void endRow()
    {
        at = At::Outside;
        if (!sorted) {
            // Cells in another order than their columns: sorted, the last of a column kept.
            std::stable_sort(building.cells.begin(), building.cells.end(),
                             [](const SheetCell& x, const SheetCell& y) { return x.column < y.column; });
            QList<SheetCell> unique;
            for (SheetCell& c : building.cells) {
                if (!unique.isEmpty() && unique.last().column == c.column)
                    unique.last() = std::move(c);
                else
                    unique.append(std::move(c));
            }
            building.cells = std::move(unique);
        }
        // Empty rows are not queued, nor rows already handed out before a restart (number up to
        // skipThrough).
        if (!building.cells.isEmpty() && building.number > skipThrough) {
            // readyComplete describes the queue as filled since it was last empty: true only when
            // no column filter was in force.
            if (ready.empty())
                readyComplete = wanted.empty();
            ready.push_back(std::move(building));
        }
        // Reset because its cells were moved out.
        building = SheetRow();
    }

    // Feeds the parser until a row is queued. feed() returning false ends reading; the reported
    // error is, in order, one already set by fail(), the stream's own failure (a limit, damaged
    // data), else the parser's message. With none of these, the false is the sheet's end and error
    // stays empty.
    bool next(SheetRow& row)
    {
        while (ready.empty()) {
            if (done || !xml)
                return false;
            if (!xml->feed()) {
                if (error.isEmpty()) {
                    const QString failure = stream ? ZipArchive::streamFailure(*stream) : QString();
                    if (!failure.isEmpty())
                        error = failure;
                    else if (!xml->errorString().isEmpty())
                        error = damagedXml(*package, sheetPart, xml->errorString(), xml->lineNumber());
                }
                done = true;
            }
        }
        row = std::move(ready.front());
        ready.pop_front();
        if (!wanted.empty()) {
            // Read ahead with every column: the columns asked for since.
            row.cells.removeIf([this](const SheetCell& c) {
                return c.column >= int(wanted.size()) || !wanted[size_t(c.column)];
            });
        }
        // Kept so that readOnly can restart parsing without handing out rows already delivered.
        deliveredRow = row.number;
        return true;
    }

    // Columns {2, 5} give wanted of size 6 with indices 2 and 5 set; an empty list leaves wanted
    // empty, meaning every column.
    void readOnly(const QList<int>& columns)
    {
        wanted.clear();
        for (int c : columns) {
            if (c >= int(wanted.size()))
                wanted.resize(size_t(c) + 1, false);
            wanted[size_t(c)] = true;
        }
        if (!ready.empty() && !readyComplete) {
            // Rows read ahead without some of the columns now asked for: read them again.
            const int from = deliveredRow;
            if (start())
                skipThrough = from;
        }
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

// Restarts the stream from the first row; the column filter stays, and the error is cleared only
// when the stream opens.
bool SheetReader::rewind()
{
    return d->start();
}

void SheetReader::readOnlyColumns(const QList<int>& columns)
{
    d->readOnly(columns);
}

std::unique_ptr<SheetReader> SheetReader::open(const QString& path, QString* error, const WorkbookLimits& limits)
{
    // error may be null; scratch lets every step write its message without checking.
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
    // Read whole, against the package's budget.
    const std::optional<QByteArray> workbookXml = package.read(workbookPart, error);
    if (!workbookXml)
        return nullptr;

    struct SheetEntry {
        QString name;
        QString id;
    };
    QList<SheetEntry> sheets;
    int activeTab = 0;
    // Each workbookView and workbookPr met overrides the values before it; sheets keep the order
    // they are listed in.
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
    // An active tab outside the sheet list falls back to the first sheet.
    if (activeTab < 0 || activeTab >= sheets.size())
        activeTab = 0;

    // Required: without the workbook's relationships no sheet can be found.
    const std::optional<QHash<QString, Relationship>> rels = readRelationships(package, workbookPart, true, error);
    if (!rels)
        return nullptr;
    const SheetEntry& entry = sheets.at(activeTab);
    if (!rels->contains(entry.id)) {
        *error = u"%1 is damaged: the sheet \"%2\" has no part"_s.arg(package.shown(), entry.name);
        return nullptr;
    }
    d->sheetName = entry.name;
    // The target is already resolved to a part name.
    d->sheetPart = rels->value(entry.id).target;
    if (!package.has(d->sheetPart)) {
        *error = u"%1 is not a workbook: it has no part %2"_s.arg(package.shown(), d->sheetPart);
        return nullptr;
    }

    // Both parts are optional. Without shared strings, any cell of type "s" refuses the sheet;
    // without styles, every number shows as typed.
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
    // start() writes its failure to the Private's own error, so it is copied out.
    if (!d->start()) {
        *error = d->error;
        return nullptr;
    }
    return std::unique_ptr<SheetReader>(new SheetReader(std::move(d)));
}

// Rows come in ascending order, so each resize only grows the list. With rows 2 and 5, m_rows ends
// with 5 entries, of which 1, 3 and 4 are empty.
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
    // next() returns false both at the end and on damage; only a set error tells them apart.
    if (!reader->error().isEmpty()) {
        *error = reader->error();
        return std::nullopt;
    }
    return sheet;
}

} // namespace workbook
