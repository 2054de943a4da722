/*
 * Builds the SQL that reads each laptop with its newest fixed prices, stock flag, newest currency,
 * category ids and SK/CZ translations, turns a result row into a StoredProduct, and lays that
 * product out as a row of the import's workbook layout. writeImportWorkbook ties them together: it
 * loads CategoryNames, writes the headings, then reads the requested ids in chunks with
 * selectStored, passing each result row through storedProduct and layoutRow before appending it.
 * storedProduct reads by position, so it and selectStored must change together. The layout column
 * numbers here match the ones the import side reads.
 */
#include "import/import_layout.h"

#include <algorithm>

#include <QSqlRecord>

#include "components/component_records.h"
#include "import/import_sheet.h"
#include "model/product_columns.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/site.h"
#include "shell/sql_text.h"
#include "workbook/workbook_writer.h"

using namespace Qt::StringLiterals;

namespace import {

namespace {

// Ids per SELECT; each chunk's ids appear twice in the statement (the IN list and the FIELD
// ordering), so the statement's length grows with this.
constexpr qsizetype chunkSize = 500;
// The free texts whose SK and CZ translations sit beside them, with their columns.
const struct {
    // The HU text's stored field; its layout column holds that text, and its SK and CZ
    // translations sit in column+1 and column+2 (59 gives 60 and 61). The entry order fixes the
    // order of the translation subqueries in selectStored, and so the indexes into
    // StoredProduct::translations.
    const char* field;
    int column;
} translatedTexts[] = {{"kulonlegessegek", 59}, {"kiegeszitok", 65}, {"garancia", 79}, {"extra_mezo", 21}};

// Qualified with the alias l, so the name stays unambiguous inside the translation subqueries,
// whose table d has columns of its own.
QString backticked(const char* name)
{
    return u"l.`"_s + QString::fromLatin1(name) + u'`';
}

// Cells of the product row, by layout column, for columns stored as they are read.
const struct {
    // Copied unchanged; convertRow trims or quotes them on the way back.
    int column;
    const char* field;
} plainColumns[] = {
    {1, "sorszam"},          {8, "beszerzesi_link"},   {7, "gyarto"},   {15, "product_number"},
    {16, "tipusmegnevezes"}, {19, "nev"},              {27, "tipus"},   {59, "kulonlegessegek"},
    {65, "kiegeszitok"},     {79, "garancia"},         {78, "status"},  {85, "netto_darabar"},
    {86, "uj_netto_darabar"}, {21, "extra_mezo"},
};
// Component columns, written readable (the builders' text the converters read back).
const struct {
    // Stored as component records; readable turns each into the builder's text.
    int column;
    const char* field;
} componentColumns[] = {
    {36, "processzor"}, {38, "kijelzo"},      {41, "memoria"},     {42, "merevlemez"},
    {43, "grafikus_kartya"}, {45, "optikai_meghajto"}, {46, "wifi"}, {47, "usb"},
    {48, "kartyaolvaso"}, {49, "hdmi"},       {50, "vga"},         {51, "webkamera"},
    {52, "esata"},        {53, "express_card"}, {54, "bluetooth"}, {55, "lan"},
    {56, "tv"},           {57, "3g"},         {58, "ujjlenyomat_olvaso"}, {76, "operacios_rendszer"},
    {77, "billentyuzet"},
};

// Linear search over model::productColumns; an unknown name aborts through qFatal, so a misspelt
// field in the tables above stops the export instead of writing a wrong column.
int columnIndex(const char* field)
{
    for (int i = 0; i < model::productColumnCount; ++i) {
        if (qstrcmp(model::productColumns.at(static_cast<size_t>(i)).name, field) == 0)
            return i;
    }
    qFatal("no product column %s", field);
}

// Fields with no component entry, or one without a builder, pass through as stored.
QString readable(const char* field, const QString& record)
{
    const components::ComponentColumn* c = components::componentColumn(QString::fromLatin1(field));
    return c && c->build ? c->build(record).textOr(record) : record;
}

} // namespace

namespace layout_sql {

// Column order: every product column in model order, then the fix-price text, the in-stock flag,
// the currency, the category ids, and finally two translations (SK, then CZ) per translatedTexts
// entry.
QString selectStored(const QString& where, const QString& orderBy)
{
    QStringList columns;
    for (const model::ProductColumn& c : model::productColumns)
        columns.append(backticked(c.name));
    QStringList fixPrices;
    for (const shell::Site site : shell::Site::all())
        fixPrices.append(u"f."_s + site.suffixed(u"fix_ar_"));
    // Prices of the newest fix_arak row (highest fix_id), joined by '|' in Site::all() order;
    // without such a row the subquery yields NULL, which storedProduct checks for.
    columns.append(u"(SELECT CONCAT_WS('|', "_s + fixPrices.join(u", "_s) + u") FROM fix_arak f"
                   u" WHERE f.fix_product_id=l.id AND f.fix_product_type_id='0' ORDER BY f.fix_id DESC LIMIT 1)"_s);
    // EXISTS yields 1 or 0; storedProduct compares the text with "1".
    columns.append(u"EXISTS (SELECT 1 FROM product_raktaron r"
                   u" WHERE r.prod_rak_product_id=l.id AND r.prod_rak_product_type_id='0')"_s);
    columns.append(u"(SELECT v.prod_val_valuta FROM product_valuta v WHERE v.prod_val_product_id=l.id"
                   u" AND v.prod_val_product_type_id='0' ORDER BY v.prod_val_id DESC LIMIT 1)"_s);
    // Ordered by prod_cat_id, so the ids come oldest first, comma-separated.
    columns.append(u"(SELECT GROUP_CONCAT(c.prod_cat_category_id ORDER BY c.prod_cat_id SEPARATOR ',')"
                   u" FROM product_categories c WHERE c.prod_cat_product_id=l.id AND c.prod_cat_type_id='0')"_s);
    // The dictionary is keyed by the trimmed stored text; the newest entry per language wins.
    for (const auto& t : translatedTexts) {
        for (const shell::Site site : {shell::Site::sk, shell::Site::cz})
            columns.append(u"(SELECT d.forditas FROM laptop_adatbazis_forditasok d WHERE d.szocikk=TRIM("_s
                           + backticked(t.field) + u") AND d.language='"_s + site.dictionaryLanguage()
                           + u"' ORDER BY d.id DESC LIMIT 1)"_s);
    }
    // where and orderBy are inserted as SQL text, so the caller must build them.
    return u"SELECT "_s + columns.join(u", "_s) + u" FROM laptop_adatbazis l WHERE "_s + where + u" ORDER BY "_s
        + orderBy + u";"_s;
}

QString selectCategories()
{
    return u"SELECT cat_id, cat_category_name, cat_category_parent_id FROM categories;"_s;
}

} // namespace layout_sql

// After the loop i equals productColumnCount (N): the fix prices are at N, stock at N+1, currency
// at N+2, categories at N+3 and the translations at N+4 to N+11.
StoredProduct storedProduct(const shell::Query& query)
{
    StoredProduct p;
    int i = 0;
    for (; i < model::productColumnCount; ++i)
        p.columns.append(query.text(i));
    // The index is read before the increment, so value(i - 1) checks the same column for NULL: no
    // fix row leaves fixPrices empty.
    const QString fix = query.text(i++);
    if (!query.value(i - 1).isNull())
        p.fixPrices = fix.split(u'|');
    p.inStock = query.text(i++) == u"1"_s;
    p.currency = query.text(i++);
    // SkipEmptyParts makes an empty text give no ids rather than one empty id.
    p.categoryIds = query.text(i++).split(u',', Qt::SkipEmptyParts);
    // Eight values: the four translated texts, SK and CZ each.
    for (int t = 0; t < 8; ++t)
        p.translations.append(query.text(i++));
    return p;
}

// Inserts by id text; a repeated id keeps the last row read. When the query fails nothing is
// inserted.
bool CategoryNames::load(shell::Interaction& io, shell::Connection& connection)
{
    shell::Query query(connection);
    if (!shell::RunQuery(io, query, layout_sql::selectCategories()))
        return false;
    while (query.next())
        m_categories.insert(query.text(0), {query.text(1), query.text(2)});
    return true;
}

// Walks from the id through its parents, prepending each name, and stops at an id the map lacks: a
// chain HP ProBook, HP Laptop, Laptop gives "Laptop/HP Laptop/HP ProBook". An unknown id gives an
// empty path; the guard stops after 32 levels.
QString CategoryNames::path(const QString& id) const
{
    QStringList names;
    QString at = id;
    // A parent chain that loops would never end: a tree is a few levels deep.
    for (int guard = 0; m_categories.contains(at) && guard < 32; ++guard) {
        const Category& c = m_categories[at];
        names.prepend(c.name);
        at = c.parent;
    }
    return names.join(u'/');
}

// Drops unknown ids and any id that is the direct parent of another assigned id, then removes
// duplicate paths. With ids for Laptop, HP Laptop and HP ProBook only "Laptop/HP Laptop/HP
// ProBook" remains; with Laptop and HP ProBook alone, both paths stay, because only direct parents
// are checked.
QStringList CategoryNames::deepestPaths(const QStringList& ids) const
{
    QStringList paths;
    for (const QString& id : ids) {
        if (!m_categories.contains(id))
            continue;
        const bool parentOfAnother = std::any_of(ids.cbegin(), ids.cend(), [&](const QString& other) {
            return other != id && m_categories.value(other).parent == id;
        });
        const QString p = path(id);
        if (!parentOfAnother && !paths.contains(p))
            paths.append(p);
    }
    return paths;
}

// Every known id counts, parents included; the set merges duplicate paths.
QSet<QString> CategoryNames::assignedPaths(const QStringList& ids) const
{
    QSet<QString> paths;
    for (const QString& id : ids) {
        if (m_categories.contains(id))
            paths.insert(path(id));
    }
    return paths;
}

QStringList layoutHeadings()
{
    QStringList headings;
    // Columns the import doesn't read get "column N".
    for (int column = 1; column <= layoutColumnCount(); ++column) {
        const QString field = layoutField(column);
        headings.append(field.isEmpty() ? u"column "_s + QString::number(column) : field);
    }
    return headings;
}

QStringList layoutRow(const StoredProduct& product, const CategoryNames& categories)
{
    // Starts with layoutColumnCount empty cells; put takes the 1-based layout column.
    QStringList row(layoutColumnCount());
    const auto put = [&row](int column, const QString& text) { row[column - 1] = text; };
    // value() gives an empty text if the index is out of range.
    const auto stored = [&product](const char* field) { return product.columns.value(columnIndex(field)); };
    for (const auto& c : plainColumns)
        put(c.column, stored(c.field));
    for (const auto& c : componentColumns)
        put(c.column, readable(c.field, stored(c.field)));
    // The warehouse by its name, which the converter takes back to the stored "name|id".
    put(4, stored("nagyraktar").section(u'|', 0, 0));
    // The battery's two items side by side; the import joins them again.
    const QStringList battery = stored("akkumulator").split(u'|');
    // "A|B|C" puts "A" in column 72 and "B|C" in column 74; convertRow joins the two again.
    put(72, battery.value(0));
    put(74, battery.mid(1).join(u'|'));
    const QStringList extra = stored("tobbletnyeresegek").split(u'|');
    const QStringList discount = stored("kedvezmenyek").split(u'|');
    // Position i of each '|' list goes to consecutive columns; a missing position leaves the cell
    // empty. Missing fix prices become "0", which is also what the import reads from an empty
    // price cell.
    for (int site = 0; site < 3; ++site) {
        put(87 + site, extra.value(site));
        put(182 + site, discount.value(site));
        put(142 + site, product.fixPrices.value(site, u"0"_s));
    }
    // Written as "Yes"/"No", which convertRow reads through TrueOrFalse.
    put(156, stored("published") == u"1"_s ? u"Yes"_s : u"No"_s);
    put(163, stored("special") == u"1"_s ? u"Yes"_s : u"No"_s);
    // The import sets inStock when the cell contains an "r" in any case: "Raktáron" has one and
    // "Nincs" has none.
    put(10, product.inStock ? u"Raktáron"_s : u"Nincs"_s);
    for (int t = 0; t < 4; ++t) {
        put(translatedTexts[t].column + 1, product.translations.value(2 * t));
        put(translatedTexts[t].column + 2, product.translations.value(2 * t + 1));
    }
    // Joined by the item delimiter, which categoryPathsOf splits on when reading the row back.
    put(118, categories.deepestPaths(product.categoryIds).join(components::GetItemDelimiter()));
    return row;
}

LayoutWorkbookOutcome writeImportWorkbook(shell::Interaction& io, shell::Connection& connection,
                                          const QStringList& ids, const QString& path, shell::Progress& progress)
{
    // Failures to read the catalogue set databaseFailure, while writer failures leave it false.
    LayoutWorkbookOutcome outcome;
    CategoryNames categories;
    if (!categories.load(io, connection)) {
        outcome.failure = u"the category tree could not be read"_s;
        outcome.databaseFailure = true;
        return outcome;
    }
    workbook::WorkbookWriter writer(path);
    QString error;
    if (!writer.open(&error) || !writer.appendRow(layoutHeadings())) {
        // The error from open is preferred; a failed heading row leaves it empty, so the writer's
        // own error is used.
        outcome.failure = error.isEmpty() ? writer.error() : error;
        return outcome;
    }
    progress.setRange(0, 100);
    shell::Query query(connection);
    // No ids skip the loop, and with it the division below, and commit writes the headings alone.
    for (qsizetype start = 0; start < ids.size(); start += chunkSize) {
        const QStringList chunk = ids.mid(start, chunkSize);
        const QString list = shell::sqlQuoteList(chunk);
        if (!shell::RunQuery(io, query,
                             layout_sql::selectStored(u"l.id IN ("_s + list + u")"_s, u"FIELD(l.id, "_s + list + u")"_s))) {
            outcome.failure = u"the products could not be read"_s;
            outcome.databaseFailure = true;
            return outcome;
        }
        // Ids that match no product give no row; rows counts only the rows written.
        while (query.next()) {
            const QStringList row = layoutRow(storedProduct(query), categories);
            if (!writer.appendRow(row)) {
                outcome.failure = writer.error();
                return outcome;
            }
            ++outcome.rows;
        }
        // Percent of the ids asked for: 1200 ids in chunks of 500, 500 and 200 give 41, 83 and
        // 100.
        progress.setValue(int((start + chunk.size()) * 100 / ids.size()));
        // Lets the interface process events between chunks.
        io.pump();
    }
    if (!writer.commit(&error)) {
        outcome.failure = error;
        return outcome;
    }
    // Read only after a successful commit.
    outcome.cutCells = writer.cutCells();
    outcome.mendedCells = writer.mendedCells();
    return outcome;
}

} // namespace import
