#include "import/catalogue_import.h"

#include <QHash>
#include <QLocale>
#include <QSet>
#include <QRegularExpression>
#include <QSqlQuery>

#include "categories/category_sql.h"
#include "common/numeric.h"
#include "common/text.h"
#include "common/text_ci.h"
#include "components/component_records.h"
#include "import/import_sql.h"
#include "model/dictionary_sql.h"
#include "pricing/price_rules.h"
#include "shell/catalogue_lock.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/transaction.h"
#include "workbook/workbook_reader.h"

using namespace Qt::StringLiterals;

namespace importing {

namespace {

constexpr int serialColumn = 1;
constexpr int stockColumn = 10;
constexpr int categoryColumn = 118;
constexpr int fixPriceColumn = 142;          // HU, SK, CZ side by side
constexpr int translationGroups[] = {59, 65, 79, 21}; // HU text, then its SK and CZ translations
const QStringList sites{u"HU"_s, u"SK"_s, u"CZ"_s};
constexpr int lastColumn = 184; // the layout reads up to here

// Every column the layout reads, with what it becomes; "shown" columns are read as the
// sheet shows them.
struct LayoutColumn {
    int column;
    const char16_t* field;
    bool shown = false;
};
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
    for (QChar& c : text)
        if (c == QChar(0x00A0) || c == QChar(0x2007) || c == QChar(0x2009) || c == QChar(0x202F) || c == QChar(0x200A))
            c = u' ';
    return text;
}

// The serial as the row gives it: column 1's value (a formula's stored result), trimmed.
QString serialText(const workbook::SheetRow& row)
{
    const workbook::SheetCell* cell = row.cell(serialColumn);
    return cell ? common::trim(cell->value) : QString();
}

// Reads the cells of the numeric columns: a formula gives its stored result, and a
// text that is no amount once stored refuses the row (the first refusal is kept).
class NumericCells {
public:
    explicit NumericCells(const workbook::SheetRow& row) : m_row(row) {}

    // The amount as the catalogue stores it; "0" for an empty cell.
    QString amount(int column, const QString& field, bool shownFirst = false)
    {
        const std::optional<QString> text = valueText(column, field, shownFirst);
        if (!text || common::trim(*text).isEmpty())
            return u"0"_s;
        const QString stored = common::trim(common::MakeValidNumericValue_save(withPlainBlanks(*text)));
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
        if (!valueText(serialColumn, u"sorszam"_s, false))
            return {};
        const QString text = serialText(m_row);
        static const QRegularExpression whole(u"^[0-9]+$"_s);
        if (!whole.match(text).hasMatch() && !common::containsCI(text, u"AKC"_s))
            refuse(serialColumn, u"sorszam"_s, u"\"%1\" is not a whole number"_s.arg(text));
        return text;
    }

    QString refusal() const { return m_refusal; }

private:
    std::optional<QString> valueText(int column, const QString& field, bool shownFirst)
    {
        const workbook::SheetCell* cell = m_row.cell(column);
        if (!cell)
            return QString();
        if (cell->formula && cell->value.isEmpty()) {
            refuse(column, field, u"the formula \"%1\" has no stored result"_s.arg(cell->content));
            return std::nullopt;
        }
        return shownFirst && !cell->displayed.isEmpty() ? cell->displayed : cell->value;
    }

    void refuse(int column, const QString& field, const QString& why)
    {
        if (m_refusal.isEmpty())
            m_refusal = u"column %1 (%2): %3"_s.arg(column).arg(field, why);
    }

    const workbook::SheetRow& m_row;
    QString m_refusal;
};

QList<QStringList> categoryPathsOf(const workbook::SheetRow& row)
{
    QList<QStringList> paths;
    for (const QString& path : row.content(categoryColumn).split(editing::GetItemDelimiter())) {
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

// Walks the data rows from the sheet's start, calling visit(row) for each until it
// returns false; false when the reader failed on the way.
template <typename Visit>
bool forEachDataRow(workbook::SheetReader& reader, Visit&& visit)
{
    if (!reader.rewind())
        return false;
    workbook::SheetRow row;
    int expected = 2;
    while (reader.next(row)) {
        if (row.number < expected)
            continue; // the headings
        if (row.number != expected || row.content(serialColumn).isEmpty())
            return true;
        if (!visit(row))
            return true;
        ++expected;
    }
    return reader.error().isEmpty();
}

} // namespace


ImportRow convertRow(const workbook::SheetRow& sheetRow)
{
    const auto cell = [&](int column) { return sheetRow.content(column); };
    // These columns are read as shown (a "Yes"), their content only when nothing is shown.
    const auto shown = [&](int column) {
        const QString text = sheetRow.displayed(column);
        return text.isEmpty() ? cell(column) : text;
    };
    const auto trimmed = [&](int column) { return common::trim(cell(column)); };
    using namespace editing;

    QString display = cell(38);
    if (!cell(39).isEmpty())
        display += GetItemDelimiter() + cell(39);
    const QString battery = cell(72) + GetItemDelimiter() + cell(74);

    NumericCells numbers(sheetRow);
    const QString serial = numbers.serial();
    const auto perSite = [&](int first, const QString& field, bool shownFirst) {
        QStringList values;
        for (int site = 0; site < 3; ++site)
            values.append(numbers.amount(first + site, field + u" ("_s + sites.at(site) + u')', shownFirst));
        return values.join(GetItemDelimiter());
    };

    ImportRow row;
    row.sheetRow = sheetRow.number;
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
    for (int site = 0; site < 3; ++site)
        row.fixPrices.append(numbers.amount(fixPriceColumn + site, u"fix_ar_"_s + sites.at(site).toLower()));
    row.refusal = numbers.refusal();
    if (const QString unknown = unknownWarehouseText(cell(4)); row.refusal.isEmpty() && !unknown.isEmpty())
        row.refusal = u"column 4 (nagyraktar): "_s + unknown;
    // The supplier's country decides the currency of its prices (SK when unknown).
    row.currency = pricing::GetValutaFromCountry(pricing::countryOfSupplierOrSk(row.product.at(1)));
    row.inStock = common::containsCI(cell(stockColumn), u"r");
    for (int group : translationGroups) {
        if (common::trim(cell(group)).isEmpty())
            continue;
        // The key is the text as the product keeps it, so that its lookups find it.
        ImportRow::Translation t;
        t.word = common::MagicQuotes(cell(group));
        t.texts = {t.word, trimmed(group + 1), trimmed(group + 2)};
        row.translations.append(t);
    }
    row.categoryPaths = categoryPathsOf(sheetRow);
    return row;
}

namespace {

// Runs the import's statements on one session, or in a dry run only counts them. A
// row's statements either all stand or, back at the row's savepoint, none; what the
// importer remembers of the database (dictionary, categories) follows the same way.
class Importer {
public:
    Importer(shell::Connection& connection, const ImportOptions& options, shell::Progress& progress,
             ImportOutcome& outcome)
        : m_connection(connection), m_options(options), m_progress(progress), m_outcome(outcome),
          m_query(connection)
    {
    }

    // Runs a statement that changes the catalogue; logged first, its error logged and
    // kept as the row's (rowError()).
    bool write(const QString& label, const QString& sql)
    {
        m_progress.log(label + sql);
        if (m_options.dryRun)
            return true;
        if (m_query.exec(sql))
            return true;
        noteError(sql);
        return false;
    }

    bool read(const QString& label, const QString& sql)
    {
        m_progress.log(label + sql);
        if (m_query.exec(sql))
            return true;
        noteError(sql);
        return false;
    }

    // The key the last write added (a made-up one in a dry run).
    QString insertedId()
    {
        if (m_options.dryRun)
            return QString::number(--m_dryRunId);
        QVariant id = m_query.sqlQuery().lastInsertId();
        return id.isValid() ? id.toString() : QString::number(m_connection.lastInsertId());
    }

    bool loadDictionary()
    {
        if (m_options.dryRun && m_options.clean && m_options.emptyDictionary)
            return true;
        if (!read(u"Reading the dictionary: "_s, model::dictionary_sql::selectAllTranslations()))
            return false;
        while (m_query.next())
            m_dictionary.insert(key(m_query.text(0), m_query.text(1), m_query.text(2)));
        return true;
    }

    // The product of a row with its fixed prices, translations, currency and stock flag.
    bool addProduct(const ImportRow& row, QString& id)
    {
        if (!write(QString(), import_sql::insertProduct(row.product)))
            return false;
        id = insertedId();
        ++m_row.products;
        if (!write(u"Adding FixAr: "_s, import_sql::insertFixPrices(id, row.fixPrices)))
            return false;
        for (const ImportRow::Translation& t : row.translations) {
            for (int site = 0; site < 3; ++site) {
                const QString& text = t.texts.at(site);
                const QString k = key(t.word, sites.at(site), text);
                // An empty cell gives no translation: stored, it would hide a real one.
                if (text.isEmpty() || m_dictionary.contains(k))
                    continue;
                if (!write(u"Adding Translation ('"_s + sites.at(site) + u"'): "_s,
                           model::dictionary_sql::insertTranslation(t.word, sites.at(site), text)))
                    return false;
                m_dictionary.insert(k);
                m_row.dictionaryKeys.append(k);
                ++m_row.translations;
            }
        }
        if (!write(u"Adding valuta: "_s, import_sql::insertCurrency(id, row.currency)))
            return false;
        if (row.inStock && !write(u"Adding Raktaron: "_s, import_sql::insertInStock(id)))
            return false;
        return true;
    }

    // Every element of every path becomes a category (found by name, level and
    // parent, else created once) and the product is assigned to each, once.
    bool assignCategories(const QList<QStringList>& paths, const QString& id, QSet<QString>& assigned)
    {
        for (const QStringList& path : paths) {
            QString parent = u"-1"_s;
            for (int level = 0; level < path.size(); ++level) {
                std::optional<QString> category = findCategory(path.at(level), level, parent);
                if (!category)
                    return false;
                if (category->isEmpty()) {
                    const QString levelText = QString::number(level);
                    if (!write(u"Creating category: "_s,
                               categories::category_sql::insertCategory(path.at(level), levelText, parent)))
                        return false;
                    *category = insertedId();
                    const QString k = categoryKey(path.at(level), level, parent);
                    m_categories.insert(k, *category);
                    m_row.categoryKeys.append(k);
                    ++m_row.categories;
                }
                if (!assigned.contains(*category)) {
                    if (!write(u"Assigning category: "_s, categories::category_sql::insertAssignment(id, *category)))
                        return false;
                    assigned.insert(*category);
                    ++m_row.assignments;
                }
                parent = *category;
            }
        }
        return true;
    }

    // A row begins: what it adds is counted apart until it stands.
    void beginRow(int sheetRow)
    {
        m_sheetRow = sheetRow;
        m_row = {};
        m_rowError.clear();
    }
    // The row stands: its counts join the outcome.
    void keepRow()
    {
        m_outcome.productsAdded += m_row.products;
        m_outcome.translationsAdded += m_row.translations;
        m_outcome.categoriesCreated += m_row.categories;
        m_outcome.assignmentsAdded += m_row.assignments;
        m_row = {};
    }
    // The row was undone in the database: forgotten here too.
    void forgetRow()
    {
        for (const QString& k : std::as_const(m_row.dictionaryKeys))
            m_dictionary.remove(k);
        for (const QString& k : std::as_const(m_row.categoryKeys))
            m_categories.remove(k);
        m_row = {};
    }
    QString rowError() const { return m_rowError; }

    bool failed() const { return !m_outcome.failure.isEmpty(); }
    void fail(const QString& why)
    {
        if (m_outcome.failure.isEmpty()) {
            m_outcome.failure = m_sheetRow > 0 ? u"Row %1: %2"_s.arg(m_sheetRow).arg(why) : why;
            m_outcome.databaseFailure = true;
        }
    }
    void endRows() { m_sheetRow = 0; }
    // The catalogue was emptied: a dry run finds no category then.
    void setEmptied() { m_emptied = true; }

private:
    struct RowWork {
        int products = 0;
        int translations = 0;
        int categories = 0;
        int assignments = 0;
        QStringList dictionaryKeys;
        QStringList categoryKeys;
    };

    void noteError(const QString& sql)
    {
        const QString message = m_query.errorText();
        m_progress.log(u"ERROR - "_s + message);
        if (m_rowError.isEmpty())
            m_rowError = message + u" ("_s + sql + u')';
    }

    static QString key(const QString& word, const QString& language, const QString& text)
    {
        return word + QChar(0) + language.toUpper() + QChar(0) + text;
    }
    static QString categoryKey(const QString& name, int level, const QString& parent)
    {
        return name + QChar(0) + QString::number(level) + QChar(0) + parent;
    }

    // The category's id; empty when there is none; nullopt when the lookup failed.
    std::optional<QString> findCategory(const QString& name, int level, const QString& parent)
    {
        const QString k = categoryKey(name, level, parent);
        if (const auto known = m_categories.constFind(k); known != m_categories.cend())
            return *known;
        // The server compares names as its collation does; ask it once per name.
        QString id;
        if (!m_emptied || !m_options.dryRun) {
            if (!read(u"Check for existing entry: "_s,
                      categories::category_sql::selectIdByNameLevelAndParent(name, QString::number(level), parent)))
                return std::nullopt;
            if (m_query.next())
                id = m_query.text(0);
        }
        if (!id.isEmpty()) {
            m_categories.insert(k, id);
            m_row.categoryKeys.append(k);
        }
        return id;
    }

    shell::Connection& m_connection;
    const ImportOptions& m_options;
    shell::Progress& m_progress;
    ImportOutcome& m_outcome;
    shell::Query m_query;
    QSet<QString> m_dictionary;
    QHash<QString, QString> m_categories;
    RowWork m_row;
    QString m_rowError;
    qint64 m_dryRunId = 0;
    int m_sheetRow = 0;
    bool m_emptied = false;
};

void setGauge(shell::Progress& progress, int done, int count)
{
    progress.setValue(count == 0 ? 100 : done * 100 / count);
}

// What one look over the sheet tells before anything is written: how many data rows
// there are, whether any has translations, and which serials come again further down
// (their categories go to the last product with that serial, as a lookup by serial
// finds the newest).
struct SheetSurvey {
    int rows = 0;
    bool translations = false;
    QHash<QString, int> lastRowOfRepeatedSerial;
    workbook::SheetRow headings;
    QString wrongLayout; // why the sheet is no catalogue workbook; empty when it is one
};

// A catalogue workbook has headings in row 1 up to the last column the layout reads; a
// sheet without them (the listing workbook, a price list) would fill the catalogue with
// the wrong columns.
QString layoutProblem(const workbook::SheetReader& reader, const workbook::SheetRow& headings)
{
    if (headings.number == 1 && !headings.cells.isEmpty() && headings.cells.last().column >= lastColumn)
        return {};
    QStringList found;
    for (const workbook::SheetCell& c : headings.cells.mid(0, 6))
        found.append(u'"' + c.content + u'"');
    const QString what = headings.number != 1 || headings.cells.isEmpty()
        ? u"has no headings in row 1"_s
        : u"has headings in row 1 up to column %1 (%2%3)"_s.arg(headings.cells.last().column)
              .arg(found.join(u", "_s), headings.cells.size() > 6 ? u", …"_s : QString());
    return u"The sheet \"%1\" %2, but a catalogue workbook has them up to column %3: it is not one, and "
           u"nothing was read from it."_s.arg(reader.name(), what).arg(lastColumn);
}

std::optional<SheetSurvey> survey(workbook::SheetReader& reader)
{
    SheetSurvey result;
    if (!reader.rewind())
        return std::nullopt;
    if (!reader.next(result.headings) && !reader.error().isEmpty())
        return std::nullopt;
    result.wrongLayout = layoutProblem(reader, result.headings);
    if (!result.wrongLayout.isEmpty())
        return result;
    QHash<QString, int> lastRow;
    QSet<QString> repeated;
    const bool read = forEachDataRow(reader, [&](const workbook::SheetRow& row) {
        ++result.rows;
        const QString serial = serialText(row);
        if (lastRow.contains(serial))
            repeated.insert(serial);
        lastRow.insert(serial, row.number);
        for (int group : translationGroups)
            result.translations = result.translations || !common::trim(row.content(group)).isEmpty();
        return true;
    });
    if (!read)
        return std::nullopt;
    for (const QString& serial : std::as_const(repeated))
        result.lastRowOfRepeatedSerial.insert(serial, lastRow.value(serial));
    return result;
}

// The first row as the layout reads it: column, heading, field, value.
QStringList layoutLines(const workbook::SheetRow& headings, const workbook::SheetRow& row)
{
    QStringList lines;
    for (const LayoutColumn& c : layout) {
        QString value = c.shown && !row.displayed(c.column).isEmpty() ? row.displayed(c.column) : row.content(c.column);
        value.replace(u'\r', u' ').replace(u'\n', u' ');
        lines.append(u"%1\t%2\t%3\t%4"_s.arg(c.column).arg(headings.content(c.column), QString::fromUtf16(c.field), value));
    }
    return lines;
}

} // namespace

std::optional<int> countDataRows(workbook::SheetReader& reader, QString* why)
{
    const std::optional<SheetSurvey> sheet = survey(reader);
    if (!sheet || !sheet->wrongLayout.isEmpty()) {
        *why = sheet ? sheet->wrongLayout : reader.error();
        return std::nullopt;
    }
    return sheet->rows;
}

ImportOutcome importSheet(shell::Interaction& io, shell::Connection& connection, workbook::SheetReader& reader,
                          const ImportOptions& options, shell::Progress& progress)
{
    ImportOutcome outcome;
    progress.setRange(0, 100);
    const std::optional<SheetSurvey> sheet = survey(reader);
    if (!sheet) {
        outcome.failure = reader.error();
        return outcome;
    }
    if (!sheet->wrongLayout.isEmpty()) {
        outcome.failure = sheet->wrongLayout;
        return outcome;
    }
    const int count = sheet->rows;
    outcome.rowsRead = count;
    progress.setCaption(u"Counting items in file: "_s + QString::number(count));

    std::optional<shell::CatalogueLock> lock;
    std::optional<shell::Transaction> transaction;
    if (!options.dryRun) {
        lock.emplace(connection, shell::CatalogueWriter::Import);
        if (!lock->isHeld()) {
            outcome.failure = lock->refusal();
            outcome.databaseFailure = true;
            return outcome;
        }
        transaction.emplace(connection);
        if (!transaction->isActive()) {
            outcome.failure = transaction->errorText();
            outcome.databaseFailure = true;
            return outcome;
        }
    }

    Importer importer(connection, options, progress, outcome);
    // An empty workbook empties nothing.
    if (options.clean && count > 0) {
        QStringList statements = import_sql::emptyCatalogue();
        if (options.emptyDictionary)
            statements.append(import_sql::emptyDictionary());
        for (const QString& sql : std::as_const(statements)) {
            if (!importer.write(QString(), sql)) {
                importer.fail(importer.rowError());
                return outcome;
            }
        }
        importer.setEmptied();
    }
    if (sheet->translations && !importer.loadDictionary()) {
        importer.fail(importer.rowError());
        return outcome;
    }

    // Categories of a row whose serial comes again wait for the last row with it.
    QHash<QString, QList<QStringList>> waitingPaths;
    int done = 0;
    const bool read = forEachDataRow(reader, [&](const workbook::SheetRow& sheetRow) {
        ++done;
        progress.setCaption(u"Currently importing product: %1 of %2"_s.arg(done).arg(count));
        setGauge(progress, done, count);
        const ImportRow row = convertRow(sheetRow);
        if (options.dryRun && done == 1)
            outcome.firstRow = layoutLines(sheet->headings, sheetRow);
        importer.beginRow(row.sheetRow);
        if (!row.refusal.isEmpty()) {
            outcome.refused.append({row.sheetRow, row.serial, row.refusal});
            io.pump();
            return true;
        }
        if (transaction && !transaction->setSavepoint()) {
            importer.fail(transaction->errorText());
            return false;
        }
        const int lastWithSerial = sheet->lastRowOfRepeatedSerial.value(row.serial, row.sheetRow);
        QString id;
        bool written = importer.addProduct(row, id);
        if (written && lastWithSerial > row.sheetRow) {
            waitingPaths[row.serial].append(row.categoryPaths);
        } else if (written) {
            QList<QStringList> paths = waitingPaths.take(row.serial);
            paths.append(row.categoryPaths);
            QSet<QString> assigned;
            written = importer.assignCategories(paths, id, assigned);
        }
        if (written) {
            importer.keepRow();
        } else {
            const QString why = importer.rowError();
            if (!transaction || !transaction->isWhole()) {
                // The server no longer holds the import's work as it was: nothing of it stands.
                importer.fail(why);
                return false;
            }
            if (!transaction->rollbackToSavepoint()) {
                importer.fail(why + u"; undoing the row failed: "_s + transaction->errorText());
                return false;
            }
            importer.forgetRow();
            outcome.refused.append({row.sheetRow, row.serial, why});
        }
        io.pump();
        return true;
    });
    importer.endRows();
    if (!read) {
        importer.fail(reader.error());
        outcome.databaseFailure = false;
    }
    if (importer.failed() || options.dryRun)
        return outcome;
    if (!lock->stillHeld()) {
        importer.fail(shell::catalogueLockLostText());
        return outcome;
    }
    if (!transaction->commit())
        importer.fail(transaction->errorText());
    return outcome;
}

QString emptyingQuestion()
{
    return u"Truncate table?\r\r"
           u"Yes empties, before the first product is added: every laptop (laptop_adatbazis), "
           u"the laptop category tree (categories) and the laptops' category assignments, fixed prices, "
           u"currencies and stock flags, and the \"A\" and \"B\" markers. The accessories and the translation "
           u"dictionary are kept. "
           u"The new products get new ids, so nothing else of the old products attaches to them."_s;
}

QString dictionaryQuestion()
{
    return u"Empty the translation dictionary (laptop_adatbazis_forditasok) too?\r\r"
           u"No keeps every translation; the workbook's translations are added to it."_s;
}

QString summaryText(const ImportOutcome& outcome, bool dryRun)
{
    QStringList lines;
    if (!outcome.failure.isEmpty()) {
        lines << u"Nothing was imported: the database is as it was before."_s << outcome.failure;
        return lines.join(u'\n');
    }
    const QString would = dryRun ? u" (dry run: nothing was written)"_s : QString();
    lines << u"Importer finished!"_s + would;
    lines << u"Rows read: "_s + QString::number(outcome.rowsRead)
          << (dryRun ? u"Products to add: "_s : u"Products added: "_s) + QString::number(outcome.productsAdded)
          << (dryRun ? u"Categories to create: "_s : u"Categories created: "_s)
                 + QString::number(outcome.categoriesCreated)
          << (dryRun ? u"Translations to add: "_s : u"Translations added: "_s)
                 + QString::number(outcome.translationsAdded)
          << u"Rows refused: "_s + QString::number(outcome.refused.size());
    for (const RefusedRow& r : outcome.refused)
        lines << u"Row %1 (%2): %3"_s.arg(r.sheetRow).arg(r.serial, r.reason);
    if (dryRun && !outcome.firstRow.isEmpty())
        lines << u"Row 2 as it is read (column, heading, field, value):"_s << outcome.firstRow;
    return lines.join(u'\n');
}

} // namespace importing
