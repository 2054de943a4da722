/*
 * Reads rows of the catalogue workbook layout and turns each into an ImportRow: product fields,
 * fixed prices, currency, stock flag, translations and category paths. surveySheet checks that the
 * row 1 headings reach the last layout column, then scans the data rows to count them, find
 * repeated serials and see whether any translation text is present; countDataRows reports only the
 * count. forEachDataRow decides which rows are data: consecutive rows from row 2 until a gap or an
 * empty serial. convertRow records the first problem with a number or the warehouse as the row's
 * refusal instead of failing.
 */
#include "import/import_sheet.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>

#include "common/numeric.h"
#include "common/text.h"
#include "common/text_ci.h"
#include "components/component_records.h"
#include "pricing/price_rules.h"
#include "shell/site.h"
#include "workbook/workbook_reader.h"

using namespace Qt::StringLiterals;

namespace import {

namespace {

constexpr int serialColumn = 1;
constexpr int stockColumn = 10;
constexpr int categoryColumn = 118;
constexpr int fixPriceColumn = 142;          // HU, SK, CZ side by side
// Each group is a HU text column, followed by its SK translation at group+1 and its CZ one at
// group+2.
constexpr int translationGroups[] = {59, 65, 79, 21}; // HU text, then its SK and CZ translations
// Also the layout's column count, and the column the row 1 headings must reach.
constexpr int lastColumn = 184; // the layout reads up to here

// Every column the layout reads, with what it becomes; "shown" columns are read as the
// sheet shows them.
struct LayoutColumn {
    int column;
    const char16_t* field;
    // layoutLines prefers the displayed text for these columns.
    bool shown = false;
};
// Ordered by column; this order is also the line order of layoutLines.
const LayoutColumn layout[] = {
    {1, u"sorszam"},          {4, u"nagyraktar"},          {7, u"gyarto"},
    {8, u"beszerzesi_link"},  {10, u"stock flag"},         {15, u"product_number"},
    {16, u"tipusmegnevezes"}, {19, u"nev"},                {21, u"extra_mezo"},
    {22, u"extra_mezo (SK)"}, {23, u"extra_mezo (CZ)"},    {27, u"tipus"},
    {36, u"processzor"},      {38, u"kijelzo"},            {39, u"kijelzo (second item)"},
    {41, u"memoria"},         {42, u"merevlemez"},         {43, u"grafikus_kartya"},
    {45, u"optikai_meghajto"}, {46, u"wifi"},              {47, u"usb"},
    {48, u"kartyaolvaso"},    {49, u"hdmi"},               {50, u"vga"},
    {51, u"webkamera"},       {52, u"esata"},              {53, u"express_card"},
    {54, u"bluetooth"},       {55, u"lan"},                {56, u"tv"},
    {57, u"3g"},              {58, u"ujjlenyomat_olvaso"}, {59, u"kulonlegessegek"},
    {60, u"kulonlegessegek (SK)"}, {61, u"kulonlegessegek (CZ)"}, {65, u"kiegeszitok"},
    {66, u"kiegeszitok (SK)"}, {67, u"kiegeszitok (CZ)"},  {72, u"akkumulator"},
    {74, u"akkumulator (second item)"}, {76, u"operacios_rendszer"}, {77, u"billentyuzet"},
    {78, u"status"},          {79, u"garancia"},           {80, u"garancia (SK)"},
    {81, u"garancia (CZ)"},   {85, u"netto_darabar"},      {86, u"uj_netto_darabar"},
    {87, u"tobbletnyeresegek (HU)"}, {88, u"tobbletnyeresegek (SK)"}, {89, u"tobbletnyeresegek (CZ)"},
    {118, u"category paths"}, {142, u"fix_ar_hu"},         {143, u"fix_ar_sk"},
    {144, u"fix_ar_cz"},      {156, u"published", true},   {163, u"special", true},
    {182, u"kedvezmenyek (HU)", true}, {183, u"kedvezmenyek (SK)", true}, {184, u"kedvezmenyek (CZ)", true},
};

// No-break, figure, thin and narrow no-break spaces, as spreadsheets put them between
// thousands, count as the blanks that a number's text may hold.
QString withPlainBlanks(QString text)
{
    // Runs before MakeValidNumericValue_save, so these blanks are treated like ordinary spaces.
    for (QChar& c : text)
        if (c == QChar(0x00A0) || c == QChar(0x2007) || c == QChar(0x2009) || c == QChar(0x202F) || c == QChar(0x200A))
            c = u' ';
    return text;
}

// The serial as the row gives it: column 1's value (a formula's stored result), trimmed.
QString serialText(const workbook::SheetRow& row)
{
    // A missing cell gives an empty serial.
    const workbook::SheetCell* cell = row.cell(serialColumn);
    return cell ? common::trim(cell->value) : QString();
}

// Reads the cells of the numeric columns: a formula gives its stored result, and a
// text that is no amount once stored refuses the row (the first refusal is kept).
class NumericCells {
public:
    // Holds a reference to the row, so it must not outlive it; convertRow keeps both on its stack.
    explicit NumericCells(const workbook::SheetRow& row) : m_row(row) {}

    // The amount as the catalogue stores it; "0" for an empty cell.
    QString amount(int column, const QString& field, bool shownFirst = false)
    {
        // Empty or blank cells give "0". A formula without a stored result also gives "0", with a
        // refusal already recorded.
        const std::optional<QString> text = valueText(column, field, shownFirst);
        if (!text || common::trim(*text).isEmpty())
            return u"0"_s;
        const QString stored = common::trim(common::MakeValidNumericValue_save(withPlainBlanks(*text)));
        // When the price rules reject the stored text, a C-locale parse picks the message: a
        // number means it is too large, anything else means it is not a number. The text is still
        // returned; callers see the problem through refusal().
        if (!pricing::amountValue(stored)) {
            bool number = false;
            QLocale::c().toDouble(stored, &number);
            refuse(column, field,
                   u"\"%1\" %2"_s.arg(*text, number ? u"is larger than any amount the prices can use"_s
                                                    : u"is not a number"_s));
        }
        return stored;
    }

    // The serial: a whole number, or a hand-typed offer serial holding "AKC".
    QString serial()
    {
        // Only a formula without a result ends here, leaving an empty serial.
        if (!valueText(serialColumn, u"sorszam"_s, false))
            return {};
        const QString text = serialText(m_row);
        static const QRegularExpression whole(u"^[0-9]+$"_s);
        // "123" and "AKC-12" pass, and so does "akc" (the check ignores case); "12a" is refused
        // but still returned.
        if (!whole.match(text).hasMatch() && !common::containsCI(text, u"AKC"_s))
            refuse(serialColumn, u"sorszam"_s, u"\"%1\" is not a whole number"_s.arg(text));
        return text;
    }

    QString refusal() const { return m_refusal; }

private:
    std::optional<QString> valueText(int column, const QString& field, bool shownFirst)
    {
        // A missing cell is an empty value, not a failure.
        const workbook::SheetCell* cell = m_row.cell(column);
        if (!cell)
            return QString();
        // A formula whose stored result is empty can't be read, so it refuses the row and gives no
        // value.
        if (cell->formula && cell->value.isEmpty()) {
            refuse(column, field, u"the formula \"%1\" has no stored result"_s.arg(cell->content));
            return std::nullopt;
        }
        return shownFirst && !cell->displayed.isEmpty() ? cell->displayed : cell->value;
    }

    void refuse(int column, const QString& field, const QString& why)
    {
        // Only the first refusal is kept, e.g. "column 85 (netto_darabar): "abc" is not a number".
        if (m_refusal.isEmpty())
            m_refusal = u"column %1 (%2): %3"_s.arg(column).arg(field, why);
    }

    const workbook::SheetRow& m_row;
    QString m_refusal;
};

QList<QStringList> categoryPathsOf(const workbook::SheetRow& row)
{
    QList<QStringList> paths;
    // Splits column 118 on the item delimiter, then each path on '/', trimming the levels and
    // dropping empty ones: " Laptop / HP Laptop //" gives ["Laptop", "HP Laptop"], and a path with
    // no names is dropped.
    for (const QString& path : row.content(categoryColumn).split(components::GetItemDelimiter())) {
        QStringList levels;
        for (const QString& level : path.split(u'/')) {
            const QString name = common::trim(level);
            if (!name.isEmpty())
                levels.append(name);
        }
        if (!levels.isEmpty())
            paths.append(levels);
    }
    return paths;
}

} // namespace

bool forEachDataRow(workbook::SheetReader& reader, const std::function<bool(const workbook::SheetRow&)>& visit)
{
    // Rewinds first, so a row reader already moved on (as in surveySheet) starts again from row 1.
    if (!reader.rewind())
        return false;
    workbook::SheetRow row;
    int expected = 2;
    while (reader.next(row)) {
        if (row.number < expected)
            continue; // the headings
        // Stops without error at the first row whose number isn't the next expected one, or whose
        // serial is empty: rows 2, 3 and 5 visit 2 and 3 only.
        if (row.number != expected || row.content(serialColumn).isEmpty())
            return true;
        if (!visit(row))
            return true;
        ++expected;
    }
    // Any other end counts as success unless the reader reported an error.
    return reader.error().isEmpty();
}



ImportRow convertRow(const workbook::SheetRow& sheetRow)
{
    const auto cell = [&](int column) { return sheetRow.content(column); };
    // These columns are read as shown (a "Yes"), their content only when nothing is shown.
    const auto shown = [&](int column) {
        const QString text = sheetRow.displayed(column);
        return text.isEmpty() ? cell(column) : text;
    };
    const auto trimmed = [&](int column) { return common::trim(cell(column)); };
    using namespace components;

    // The second display item is added only when column 39 has text, but the battery always joins
    // its two cells, even an empty 74.
    QString display = cell(38);
    if (!cell(39).isEmpty())
        display += GetItemDelimiter() + cell(39);
    const QString battery = cell(72) + GetItemDelimiter() + cell(74);

    NumericCells numbers(sheetRow);
    const QString serial = numbers.serial();
    // One amount per site from consecutive columns (first + site.index()), labelled like
    // "tobbletnyeresegek (SK)" in refusals, joined by the item delimiter.
    const auto perSite = [&](int first, const QString& field, bool shownFirst) {
        QStringList values;
        for (const shell::Site site : shell::Site::all())
            values.append(numbers.amount(first + site.index(), field + u" ("_s + site.upperName() + u')', shownFirst));
        return values.join(GetItemDelimiter());
    };

    ImportRow row;
    row.sheetRow = sheetRow.number;
    // Entry 1 is the warehouse, which the currency below reads through row.product.at(1).
    row.product = {
        serial,
        Template_Nagyraktar(cell(4)),
        trimmed(8),
        trimmed(7),
        trimmed(15),
        trimmed(16),
        trimmed(19),
        trimmed(27),
        Template_Processzor(cell(36)),
        Template_Kijelzo(display),
        Template_Memory(cell(41)),
        Template_Merevlemez(cell(42)),
        Template_GCard(cell(43)),
        Template(cell(45), 11),
        Template(cell(46), 10),
        Template_Numbered(cell(47), 0),
        Template(cell(48), 9),
        Template(cell(49), 8),
        Template(cell(50), 7),
        Template_Numbered(cell(51), 1),
        Template(cell(52), 6),
        Template(cell(53), 5),
        Template(cell(54), 4),
        Template(cell(55), 3),
        Template(cell(56), 2),
        Template(cell(57), 1),
        Template(cell(58), 0),
        common::MagicQuotes(cell(59)),
        common::MagicQuotes(cell(65)),
        Template_Akkumulator(common::MagicQuotes(battery)),
        Template_Numbered(common::MagicQuotes(cell(76)), 2),
        common::MagicQuotes(cell(79)),
        common::MagicQuotes(cell(78)),
        numbers.amount(85, u"netto_darabar"_s),
        numbers.amount(86, u"uj_netto_darabar"_s),
        perSite(87, u"tobbletnyeresegek"_s, false),
        perSite(182, u"kedvezmenyek"_s, true),
        common::TrueOrFalse(shown(156)),
        common::TrueOrFalse(shown(163)),
        Template(cell(77), 12),
        common::MagicQuotes(cell(21)),
    };
    row.serial = serial;
    for (const shell::Site site : shell::Site::all())
        row.fixPrices.append(numbers.amount(fixPriceColumn + site.index(), site.suffixed(u"fix_ar_")));
    // A numeric refusal is kept first; an unknown warehouse is reported only when no number was
    // refused.
    row.refusal = numbers.refusal();
    if (const QString unknown = unknownWarehouseText(cell(4)); row.refusal.isEmpty() && !unknown.isEmpty())
        row.refusal = u"column 4 (nagyraktar): "_s + unknown;
    // The supplier's country decides the currency of its prices (SK when unknown).
    row.currency = pricing::GetValutaFromCountry(pricing::countryOfSupplierOrSk(row.product.at(1)));
    // Any "r" in any case counts as in stock: "Raktáron" and "R" do, "Nincs" doesn't.
    row.inStock = common::containsCI(cell(stockColumn), u"r");
    for (int group : translationGroups) {
        // A group whose HU text is blank adds no translation, whatever its SK and CZ cells hold.
        if (common::trim(cell(group)).isEmpty())
            continue;
        // The key is the text as the product keeps it, so that its lookups find it.
        ImportRow::Translation t;
        t.word = common::MagicQuotes(cell(group));
        // The SK and CZ texts are trimmed, but the key keeps the quoting of the HU text.
        t.texts = {t.word, trimmed(group + 1), trimmed(group + 2)};
        row.translations.append(t);
    }
    row.categoryPaths = categoryPathsOf(sheetRow);
    return row;
}


// A catalogue workbook has headings in row 1 up to the last column the layout reads; a
// sheet without them (the listing workbook, a price list) would fill the catalogue with
// the wrong columns.
namespace {

QString layoutProblem(const workbook::SheetReader& reader, const workbook::SheetRow& headings)
{
    // Accepts the sheet when the first row read is row 1, has cells, and its last cell, taken as
    // the rightmost, reaches lastColumn.
    if (headings.number == 1 && !headings.cells.isEmpty() && headings.cells.last().column >= lastColumn)
        return {};
    QStringList found;
    // Shows up to six heading texts in the message, with "…" when there are more.
    for (const workbook::SheetCell& c : headings.cells.mid(0, 6))
        found.append(u'"' + c.content + u'"');
    const QString what = headings.number != 1 || headings.cells.isEmpty()
        ? u"has no headings in row 1"_s
        : u"has headings in row 1 up to column %1 (%2%3)"_s.arg(headings.cells.last().column)
              .arg(found.join(u", "_s), headings.cells.size() > 6 ? u", …"_s : QString());
    return u"The sheet \"%1\" %2, but a catalogue workbook has them up to column %3: it is not one, and "
           u"nothing was read from it."_s.arg(reader.name(), what).arg(lastColumn);
}

} // namespace

std::optional<SheetSurvey> surveySheet(workbook::SheetReader& reader)
{
    SheetSurvey result;
    if (!reader.rewind())
        return std::nullopt;
    // A sheet with no rows at all reads no headings without an error, so layoutProblem reports it
    // as having no headings.
    if (!reader.next(result.headings) && !reader.error().isEmpty())
        return std::nullopt;
    // A wrong layout returns at once, with no rows counted.
    result.wrongLayout = layoutProblem(reader, result.headings);
    if (!result.wrongLayout.isEmpty())
        return result;
    QHash<QString, int> lastRow;
    QSet<QString> repeated;
    // The look needs the serials and the translations only.
    QList<int> looked{serialColumn};
    for (int group : translationGroups)
        looked.append(group);
    // Narrows reading to the serial and translation columns for the scan, and widens it again
    // afterwards, even when the scan failed.
    reader.readOnlyColumns(looked);
    const bool read = forEachDataRow(reader, [&](const workbook::SheetRow& row) {
        ++result.rows;
        const QString serial = serialText(row);
        if (lastRow.contains(serial))
            repeated.insert(serial);
        // lastRow keeps each serial's latest row; only serials seen more than once are copied out.
        // Serial 17 in rows 3 and 9 gives 17 → 9.
        lastRow.insert(serial, row.number);
        for (int group : translationGroups)
            result.translations = result.translations || !common::trim(row.content(group)).isEmpty();
        return true;
    });
    reader.readOnlyColumns({});
    if (!read)
        return std::nullopt;
    for (const QString& serial : std::as_const(repeated))
        result.lastRowOfRepeatedSerial.insert(serial, lastRow.value(serial));
    return result;
}

// Linear search; columns the layout doesn't read give an empty text.
QString layoutField(int column)
{
    for (const LayoutColumn& c : layout) {
        if (c.column == column)
            return QString::fromUtf16(c.field);
    }
    return {};
}

int layoutColumnCount()
{
    return lastColumn;
}

QStringList layoutLines(const workbook::SheetRow& headings, const workbook::SheetRow& row)
{
    QStringList lines;
    for (const LayoutColumn& c : layout) {
        // One tab-separated line per layout column: its number, the sheet's heading, the field
        // label and the value. Line breaks become spaces so that each stays one line.
        QString value = c.shown && !row.displayed(c.column).isEmpty() ? row.displayed(c.column) : row.content(c.column);
        value.replace(u'\r', u' ').replace(u'\n', u' ');
        lines.append(u"%1\t%2\t%3\t%4"_s.arg(c.column).arg(headings.content(c.column), QString::fromUtf16(c.field), value));
    }
    return lines;
}

// why must point somewhere whenever the sheet can fail: it receives the layout problem or the
// reader's error.
std::optional<int> countDataRows(workbook::SheetReader& reader, QString* why)
{
    const std::optional<SheetSurvey> sheet = surveySheet(reader);
    if (!sheet || !sheet->wrongLayout.isEmpty()) {
        *why = sheet ? sheet->wrongLayout : reader.error();
        return std::nullopt;
    }
    return sheet->rows;
}

} // namespace import
