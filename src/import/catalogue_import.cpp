#include "import/catalogue_import.h"

#include <QHash>
#include <QSet>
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

// "0" for an empty cell, else the storable number; three cells joined by "|".
QString perSite(const QString& hu, const QString& sk, const QString& cz)
{
    QStringList values;
    for (const QString& v : {hu, sk, cz})
        values.append(v.isEmpty() ? u"0"_s : common::MakeValidNumericValue_save(v));
    return values.join(editing::GetItemDelimiter());
}

} // namespace

int countDataRows(const workbook::Sheet& sheet)
{
    int rows = 0;
    while (!sheet.content(rows + 2, serialColumn).isEmpty())
        ++rows;
    return rows;
}

ImportRow convertRow(const workbook::Sheet& sheet, int sheetRow)
{
    const auto cell = [&](int column) { return sheet.content(sheetRow, column); };
    // These columns are read as shown (a percentage, a "Yes"), their content only
    // when nothing is shown.
    const auto shown = [&](int column) {
        const QString text = sheet.displayed(sheetRow, column);
        return text.isEmpty() ? cell(column) : text;
    };
    const auto trimmed = [&](int column) { return common::trim(cell(column)); };
    using namespace editing;

    QString display = cell(38);
    if (!cell(39).isEmpty())
        display += GetItemDelimiter() + cell(39);
    const QString battery = cell(72) + GetItemDelimiter() + cell(74);

    ImportRow row;
    row.sheetRow = sheetRow;
    row.product = {
        cell(1),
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
        common::MakeValidNumericValue_save(cell(85)),
        common::MakeValidNumericValue_save(cell(86)),
        perSite(cell(87), cell(88), cell(89)),
        perSite(shown(182), shown(183), shown(184)),
        common::TrueOrFalse(shown(156)),
        common::TrueOrFalse(shown(163)),
        Template(cell(77), 12),
        common::MagicQuotes(cell(21)),
    };
    row.serial = trimmed(serialColumn);
    for (int site = 0; site < 3; ++site)
        row.fixPrices.append(common::MakeValidNumericValue_save(cell(fixPriceColumn + site)));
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
    for (const QString& path : cell(categoryColumn).split(GetItemDelimiter())) {
        QStringList levels;
        for (const QString& level : path.split(u'/')) {
            const QString name = common::trim(level);
            if (!name.isEmpty())
                levels.append(name);
        }
        if (!levels.isEmpty())
            row.categoryPaths.append(levels);
    }
    return row;
}

namespace {

// Runs the import's statements on one session, or in a dry run only counts them.
class Importer {
public:
    Importer(shell::Connection& connection, const ImportOptions& options, shell::Progress& progress,
             ImportOutcome& outcome)
        : m_connection(connection), m_options(options), m_progress(progress), m_outcome(outcome),
          m_query(connection)
    {
    }

    // Runs a statement that changes the catalogue; logged first, its error logged.
    bool write(const QString& label, const QString& sql, QString* error = nullptr)
    {
        m_progress.log(label + sql);
        if (m_options.dryRun)
            return true;
        if (m_query.exec(sql))
            return true;
        const QString message = m_query.errorText();
        m_progress.log(u"ERROR - "_s + message);
        if (error)
            *error = message;
        else
            fail(message + u" ("_s + sql + u')');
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

    bool read(const QString& label, const QString& sql)
    {
        m_progress.log(label + sql);
        if (m_query.exec(sql))
            return true;
        m_progress.log(u"ERROR - "_s + m_query.errorText());
        fail(m_query.errorText() + u" ("_s + sql + u')');
        return false;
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

    bool addProduct(const ImportRow& row, QString& id)
    {
        QString refusal;
        if (!write(QString(), import_sql::insertProduct(row.product), &refusal)) {
            m_outcome.refused.append({row.sheetRow, row.serial, refusal});
            return false;
        }
        id = insertedId();
        ++m_outcome.productsAdded;
        if (!write(u"Adding FixAr: "_s, import_sql::insertFixPrices(id, row.fixPrices)))
            return false;
        for (const ImportRow::Translation& t : row.translations) {
            for (int site = 0; site < 3; ++site) {
                const QString& text = t.texts.at(site);
                // An empty cell gives no translation: stored, it would hide a real one.
                if (text.isEmpty() || m_dictionary.contains(key(t.word, sites.at(site), text)))
                    continue;
                if (!write(u"Adding Translation ('"_s + sites.at(site) + u"'): "_s,
                           model::dictionary_sql::insertTranslation(t.word, sites.at(site), text)))
                    return false;
                m_dictionary.insert(key(t.word, sites.at(site), text));
                ++m_outcome.translationsAdded;
            }
        }
        if (!write(u"Adding valuta: "_s, import_sql::insertCurrency(id, row.currency)))
            return false;
        if (row.inStock && !write(u"Adding Raktaron: "_s, import_sql::insertInStock(id)))
            return false;
        return true;
    }

    // Every element of every path becomes a category (found by name, level and
    // parent, else created once) and the product is assigned to each.
    bool assignCategories(const ImportRow& row, const QString& id)
    {
        for (const QStringList& path : row.categoryPaths) {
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
                    m_categories.insert(categoryKey(path.at(level), level, parent), *category);
                    ++m_outcome.categoriesCreated;
                }
                const QString assignment = id + u'/' + *category;
                if (!m_assigned.contains(assignment)) {
                    if (!write(u"Assigning category: "_s,
                               categories::category_sql::insertAssignment(id, *category)))
                        return false;
                    m_assigned.insert(assignment);
                    ++m_outcome.assignmentsAdded;
                }
                parent = *category;
            }
        }
        return true;
    }

    bool failed() const { return !m_outcome.failure.isEmpty(); }
    void fail(const QString& why)
    {
        if (m_outcome.failure.isEmpty()) {
            m_outcome.failure = m_row > 0 ? u"Row %1: %2"_s.arg(m_row).arg(why) : why;
            m_outcome.databaseFailure = true;
        }
    }
    void setRow(int sheetRow) { m_row = sheetRow; }
    // The catalogue was emptied: a dry run finds no category then.
    void setEmptied() { m_emptied = true; }

private:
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
        if (!id.isEmpty())
            m_categories.insert(k, id);
        return id;
    }

    shell::Connection& m_connection;
    const ImportOptions& m_options;
    shell::Progress& m_progress;
    ImportOutcome& m_outcome;
    shell::Query m_query;
    QSet<QString> m_dictionary;
    QHash<QString, QString> m_categories;
    QSet<QString> m_assigned;
    qint64 m_dryRunId = 0;
    int m_row = 0;
    bool m_emptied = false;
};

void setGauge(shell::Progress& progress, int done, int count)
{
    progress.setValue(count == 0 ? 100 : done * 100 / count);
}

} // namespace

ImportOutcome importSheet(shell::Interaction& io, shell::Connection& connection, const workbook::Sheet& sheet,
                          const ImportOptions& options, shell::Progress& progress)
{
    ImportOutcome outcome;
    const int count = countDataRows(sheet);
    outcome.rowsRead = count;
    progress.setRange(0, 100);
    progress.setCaption(u"Counting items in file: "_s + QString::number(count));

    // Everything is converted before anything is written.
    QList<ImportRow> rows;
    rows.reserve(count);
    for (int r = 0; r < count; ++r)
        rows.append(convertRow(sheet, r + 2));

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
        for (const QString& sql : std::as_const(statements))
            if (!importer.write(QString(), sql))
                return outcome;
        importer.setEmptied();
    }
    const bool needsDictionary =
        std::any_of(rows.cbegin(), rows.cend(), [](const ImportRow& r) { return !r.translations.isEmpty(); });
    if (needsDictionary && !importer.loadDictionary())
        return outcome;

    QList<QString> ids(count);
    for (int r = 0; r < count && !importer.failed(); ++r) {
        progress.setCaption(u"Currently importing product: %1 of %2"_s.arg(r + 1).arg(count));
        setGauge(progress, r + 1, count);
        importer.setRow(rows.at(r).sheetRow);
        importer.addProduct(rows.at(r), ids[r]);
        io.pump();
    }
    // The categories go to the product each row added, found by its serial as the
    // newest of this import with it; a refused row's categories go nowhere.
    QHash<QString, QString> bySerial;
    for (int r = 0; r < count; ++r)
        if (!ids.at(r).isEmpty())
            bySerial.insert(rows.at(r).serial, ids.at(r));
    for (int r = 0; r < count && !importer.failed(); ++r) {
        progress.setCaption(u"Creating Categories And Applying to Product (%1) Of (%2)"_s.arg(r + 1).arg(count));
        setGauge(progress, r + 1, count);
        importer.setRow(rows.at(r).sheetRow);
        if (!ids.at(r).isEmpty())
            importer.assignCategories(rows.at(r), bySerial.value(rows.at(r).serial));
        io.pump();
    }
    importer.setRow(0);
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
           u"currencies and stock flags. The accessories and the translation dictionary are kept. "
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
    return lines.join(u'\n');
}

} // namespace importing
