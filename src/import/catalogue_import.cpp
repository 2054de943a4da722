#include "import/catalogue_import.h"

#include <QHash>
#include <QSet>

#include "categories/category_sql.h"
#include "import/import_sql.h"
#include "model/dictionary_sql.h"
#include "shell/catalogue_lock.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/transaction.h"
#include "workbook/workbook_reader.h"

using namespace Qt::StringLiterals;

namespace import {

namespace {

const QStringList sites{u"HU"_s, u"SK"_s, u"CZ"_s};

} // namespace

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
        QStringList toAssign; // in the order met, written in one statement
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
                    toAssign.append(*category);
                    assigned.insert(*category);
                }
                parent = *category;
            }
        }
        if (toAssign.isEmpty())
            return true;
        if (!write(u"Assigning categories: "_s, categories::category_sql::insertAssignments(id, toAssign)))
            return false;
        m_row.assignments += int(toAssign.size());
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

} // namespace

ImportOutcome importSheet(shell::Interaction& io, shell::Connection& connection, workbook::SheetReader& reader,
                          const ImportOptions& options, shell::Progress& progress)
{
    ImportOutcome outcome;
    progress.setRange(0, 100);
    const std::optional<SheetSurvey> sheet = surveySheet(reader);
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
        const std::optional<ExistingRow> existing = options.existing ? options.existing(row) : std::nullopt;
        bool written = existing ? existing->written : importer.addProduct(row, id);
        if (existing)
            id = existing->id;
        if (existing && !existing->assignCategories) {
            // Its categories stay as they are.
        } else if (written && lastWithSerial > row.sheetRow) {
            waitingPaths[row.serial].append(row.categoryPaths);
        } else if (written) {
            QList<QStringList> paths = waitingPaths.take(row.serial);
            paths.append(row.categoryPaths);
            QSet<QString> assigned;
            written = importer.assignCategories(paths, id, assigned);
        }
        if (written) {
            importer.keepRow();
            if (existing)
                ++(existing->changed ? outcome.productsUpdated : outcome.productsUnchanged);
        } else {
            const QString why = existing && !existing->written ? existing->error : importer.rowError();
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
    // Every row refused: an emptied catalogue with nothing in its place is no import.
    if (options.clean && count > 0 && outcome.productsAdded == 0) {
        outcome.failure = noRowImportedText(outcome.refused.size());
        return outcome;
    }
    if (!lock->stillHeld()) {
        importer.fail(shell::catalogueLockLostText());
        return outcome;
    }
    if (!transaction->commit())
        importer.fail(transaction->errorText());
    return outcome;
}

QString noRowImportedText(qsizetype refused)
{
    return u"Not one of the %1 rows could be imported (each is listed below), so the catalogue was not "
           u"emptied either."_s.arg(refused);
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
        for (const RefusedRow& r : outcome.refused)
            lines << u"Row %1 (%2): %3"_s.arg(r.sheetRow).arg(r.serial, r.reason);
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
    if (outcome.productsUpdated + outcome.productsUnchanged > 0)
        lines << (dryRun ? u"Products to change: "_s : u"Products changed: "_s) + QString::number(outcome.productsUpdated)
              << u"Products unchanged: "_s + QString::number(outcome.productsUnchanged);
    for (const RefusedRow& r : outcome.refused)
        lines << u"Row %1 (%2): %3"_s.arg(r.sheetRow).arg(r.serial, r.reason);
    if (dryRun && !outcome.firstRow.isEmpty())
        lines << u"Row 2 as it is read (column, heading, field, value):"_s << outcome.firstRow;
    return lines.join(u'\n');
}

} // namespace import
