#include "import/catalogue_import.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <thread>

#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include "categories/category_sql.h"
#include "common/bounded_queue.h"
#include "import/import_sql.h"
#include "model/dictionary_sql.h"
#include "model/marker_sql.h"
#include "shell/catalogue_lock.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/row_batches.h"
#include "shell/site.h"
#include "shell/transaction.h"
#include "workbook/workbook_reader.h"

using namespace Qt::StringLiterals;

namespace import {

namespace {

// The dictionary languages of a row's three translations, in the shops' order.
const QStringList languages = [] {
    QStringList codes;
    for (const shell::Site site : shell::Site::all())
        codes.append(site.dictionaryLanguage());
    return codes;
}();

} // namespace

namespace {

// Runs the import's statements on one session, or in a dry run only counts them. A
// row's statements either all stand or none do; what the importer remembers of the
// database (dictionary, categories) follows the same way.
//
// Rows are written in batches: their products in one statement that answers with the
// new ids, then the batch's rows of every other table in one statement per table. When
// the server refuses any part of a batch, the batch goes back to its start and is
// written again row by row, each row under its own savepoint, so that only the refused
// rows are left out. A dry run goes row by row.
class Importer {
public:
    Importer(shell::Connection& connection, const ImportOptions& options, shell::Progress& progress,
             ImportOutcome& outcome, shell::Transaction* transaction, const SheetSurvey& sheet)
        : m_connection(connection), m_options(options), m_progress(progress), m_outcome(outcome),
          m_query(connection), m_transaction(transaction), m_sheet(sheet)
    {
    }

    // A row the conversion took. False: the import stops (failed() says why).
    bool add(const ImportRow& row)
    {
        // A dry run, and an update (each row's product may be there already), go row by row.
        if (m_options.dryRun || m_options.existing)
            return importRow(row);
        if (m_batch.isEmpty()) {
            if (!m_transaction->setSavepoint()) {
                fail(m_transaction->errorText());
                return false;
            }
            m_waitingAtBatchStart = m_waitingPaths;
        }
        beginRow(row.sheetRow);
        Pending pending{row, {}, {}};
        m_batchAttempt = true;
        const bool prepared = prepare(row, pending.toAssign);
        m_batchAttempt = false;
        pending.work = m_row;
        m_batchLength += insertLength(row);
        m_batch.append(std::move(pending));
        if (!prepared)
            return writeRowByRow();
        if (m_batch.size() < batchRows && m_batchLength < maxBatchLength)
            return true;
        return writeBatch();
    }

    // Writes the rows still waiting in a batch.
    bool finish() { return m_batch.isEmpty() || writeBatch(); }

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
    static constexpr int batchRows = 256;
    // Characters of product rows in one statement, well under the server's packet limit.
    static constexpr qsizetype maxBatchLength = 4 * 1024 * 1024;

    struct RowWork {
        int products = 0;
        int translations = 0;
        int categories = 0;
        int assignments = 0;
        QStringList dictionaryKeys;
        QStringList categoryKeys;
    };

    struct Pending {
        ImportRow row;
        QStringList toAssign; // its categories, in the order met
        RowWork work;
    };

    static qsizetype insertLength(const ImportRow& row)
    {
        qsizetype length = 0;
        for (const QString& value : row.product)
            length += value.size() + 4;
        return length;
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

    // Rows of one statement: run now, or, while a batch is written, held to go with the
    // batch's other rows of the kind. Logged as the row's own statement.
    bool put(const QString& label, const shell::RowBatches::Kind& kind, const QStringList& rows)
    {
        const QString sql = kind.head + rows.join(kind.separator) + kind.tail;
        if (!m_merging)
            return write(label, sql);
        m_progress.log(label + sql);
        for (const QString& row : rows)
            m_merged.add(kind, row);
        return true;
    }

    // The key the last write added (a made-up one in a dry run).
    QString insertedId()
    {
        if (m_options.dryRun)
            return QString::number(--m_dryRunId);
        QVariant id = m_query.sqlQuery().lastInsertId();
        return id.isValid() ? id.toString() : QString::number(m_connection.lastInsertId());
    }

    // The row by itself under its own savepoint: left out whole when the server refuses
    // a statement of it.
    bool importRow(const ImportRow& row)
    {
        beginRow(row.sheetRow);
        if (m_transaction && !m_transaction->setSavepoint()) {
            fail(m_transaction->errorText());
            return false;
        }
        QStringList toAssign;
        QString id;
        const std::optional<ExistingRow> existing = m_options.existing ? m_options.existing(row) : std::nullopt;
        bool written = false;
        if (existing) {
            // The product is there: what the update left of it; the dictionary is not touched.
            written = existing->written;
            if (written && existing->assignCategories)
                written = categoriesOfRow(row, toAssign) && assign(existing->id, toAssign);
        } else {
            written = prepare(row, toAssign);
            if (written) {
                written = write(QString(), import_sql::insertProduct(row.product));
                if (written) {
                    id = insertedId();
                    written = attach(row, id, toAssign);
                }
            }
        }
        if (written) {
            keepRow();
            if (existing)
                ++(existing->changed ? m_outcome.productsUpdated : m_outcome.productsUnchanged);
            return true;
        }
        const QString why = existing && !existing->written ? existing->error : rowError();
        if (!m_transaction || !m_transaction->isWhole()) {
            // The server no longer holds the import's work as it was: nothing of it stands.
            fail(why);
            return false;
        }
        if (!m_transaction->rollbackToSavepoint()) {
            fail(why + u"; undoing the row failed: "_s + m_transaction->errorText());
            return false;
        }
        forgetRow();
        m_outcome.refused.append({row.sheetRow, row.serial, why});
        return true;
    }

    // What of a row needs no product id: its translations and its categories (found, or
    // created at once). Categories of a row whose serial comes again wait for the last
    // row with it.
    bool prepare(const ImportRow& row, QStringList& toAssign)
    {
        for (const ImportRow::Translation& t : row.translations) {
            for (int site = 0; site < 3; ++site) {
                const QString& text = t.texts.at(site);
                const QString k = key(t.word, languages.at(site), text);
                // An empty cell gives no translation: stored, it would hide a real one.
                if (text.isEmpty() || m_dictionary.contains(k))
                    continue;
                if (!put(u"Adding Translation ('"_s + languages.at(site) + u"'): "_s,
                         model::dictionary_sql::translationKind(),
                         {model::dictionary_sql::translationRow(t.word, languages.at(site), text)}))
                    return false;
                m_dictionary.insert(k);
                m_row.dictionaryKeys.append(k);
                ++m_row.translations;
            }
        }
        return categoriesOfRow(row, toAssign);
    }

    // Categories of a row whose serial comes again wait for the last row with it.
    bool categoriesOfRow(const ImportRow& row, QStringList& toAssign)
    {
        const int lastWithSerial = m_sheet.lastRowOfRepeatedSerial.value(row.serial, row.sheetRow);
        if (lastWithSerial > row.sheetRow) {
            m_waitingPaths[row.serial].append(row.categoryPaths);
            return true;
        }
        QList<QStringList> paths = m_waitingPaths.take(row.serial);
        paths.append(row.categoryPaths);
        return categoriesOf(paths, toAssign);
    }

    // The rows that name the product: fixed prices, currency, stock flag, categories.
    bool attach(const ImportRow& row, const QString& id, const QStringList& toAssign)
    {
        ++m_row.products;
        if (!put(u"Adding FixAr: "_s, import_sql::fixPricesKind(), {import_sql::fixPricesRow(id, row.fixPrices)})
            || !put(u"Adding valuta: "_s, import_sql::currencyKind(), {import_sql::currencyRow(id, row.currency)})
            || (row.inStock && !put(u"Adding Raktaron: "_s, model::marker_sql::inStockKind(), {model::marker_sql::inStockRow(id)})))
            return false;
        return assign(id, toAssign);
    }

    // The product's assignments to the categories, in the order met.
    bool assign(const QString& id, const QStringList& toAssign)
    {
        if (toAssign.isEmpty())
            return true;
        QStringList assignments;
        for (const QString& category : toAssign)
            assignments.append(categories::category_sql::assignmentInsertRow(id, category));
        if (!put(u"Assigning categories: "_s, categories::category_sql::assignmentInsertKind(), assignments))
            return false;
        m_row.assignments += int(toAssign.size());
        return true;
    }

    // Every element of every path becomes a category (found by name, level and
    // parent, else created once); the product is to be assigned to each, once.
    bool categoriesOf(const QList<QStringList>& paths, QStringList& toAssign)
    {
        QSet<QString> assigned;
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
        return true;
    }

    // The batch's products in one statement, then each other table's rows in one.
    bool writeBatch()
    {
        QStringList products;
        for (const Pending& p : std::as_const(m_batch)) {
            products.append(import_sql::productRow(p.row.product));
            m_progress.log(shell::statementOf(import_sql::productKind(), products.constLast()));
        }
        m_sheetRow = 0;
        QStringList ids;
        if (m_query.exec(import_sql::insertProductsReturningIds(products))) {
            while (m_query.next())
                ids.append(m_query.text(0));
        }
        if (ids.size() != m_batch.size())
            return writeRowByRow();
        m_merging = true;
        for (qsizetype i = 0; i < m_batch.size(); ++i) {
            Pending& p = m_batch[i];
            m_row = p.work;
            attach(p.row, ids.at(i), p.toAssign);
            p.work = m_row;
        }
        m_merging = false;
        for (const QString& sql : m_merged.take()) {
            if (!m_query.exec(sql))
                return writeRowByRow();
        }
        for (Pending& p : m_batch) {
            m_row = std::move(p.work);
            keepRow();
        }
        clearBatch();
        return true;
    }

    // Back to the batch's start, then each of its rows by itself.
    bool writeRowByRow()
    {
        m_merging = false;
        m_merged.take();
        const QString named = m_batch.size() == 1
            ? u"Row %1"_s.arg(m_batch.constFirst().row.sheetRow)
            : u"Rows %1 to %2"_s.arg(m_batch.constFirst().row.sheetRow).arg(m_batch.constLast().row.sheetRow);
        const QString why = m_rowError.isEmpty() ? m_query.errorText() : m_rowError;
        if (!m_transaction->isWhole()) {
            // The server no longer holds the import's work as it was: nothing of it stands.
            m_sheetRow = 0;
            fail(named + u": "_s + (why.isEmpty() ? m_transaction->errorText() : why));
            return false;
        }
        m_progress.log(named + u" written again one by one: "_s + why);
        if (!m_transaction->rollbackToSavepoint()) {
            m_sheetRow = 0;
            fail(named + u": "_s + why + u"; undoing them failed: "_s + m_transaction->errorText());
            return false;
        }
        const QList<Pending> rows = std::move(m_batch);
        for (const Pending& p : rows) {
            m_row = p.work;
            forgetRow();
        }
        m_waitingPaths = m_waitingAtBatchStart;
        clearBatch();
        for (const Pending& p : rows) {
            if (!importRow(p.row))
                return false;
        }
        return true;
    }

    void clearBatch()
    {
        m_batch.clear();
        m_batchLength = 0;
    }

    void noteError(const QString& sql)
    {
        const QString message = m_query.errorText();
        // A refusal while a batch is written is told when its row is written again alone.
        if (!m_batchAttempt)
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
    shell::Transaction* m_transaction;
    const SheetSurvey& m_sheet;
    QSet<QString> m_dictionary;
    QHash<QString, QString> m_categories;
    RowWork m_row;
    QString m_rowError;
    qint64 m_dryRunId = 0;
    int m_sheetRow = 0;
    bool m_emptied = false;
    // Categories of a repeated serial's rows, waiting for its last row.
    QHash<QString, QList<QStringList>> m_waitingPaths;
    QHash<QString, QList<QStringList>> m_waitingAtBatchStart;
    QList<Pending> m_batch;
    qsizetype m_batchLength = 0;
    bool m_merging = false;
    bool m_batchAttempt = false; // a batch's row is being prepared
    shell::MergedInserts m_merged;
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

    Importer importer(connection, options, progress, outcome, transaction ? &*transaction : nullptr, *sheet);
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

    // The sheet is read and its rows converted on a thread of their own, a few hundred
    // rows ahead at most, while this one writes.
    common::BoundedQueue<ImportRow> rows(256);
    bool read = true;
    QStringList firstRow;
    std::exception_ptr readingFailure;
    std::thread reading([&] {
        try {
            read = forEachDataRow(reader, [&](const workbook::SheetRow& sheetRow) {
                if (options.dryRun && firstRow.isEmpty())
                    firstRow = layoutLines(sheet->headings, sheetRow);
                return rows.put(convertRow(sheetRow));
            });
        } catch (...) {
            readingFailure = std::current_exception();
        }
        rows.close();
    });
    // However this thread leaves (an exception too), the reading ends first.
    const auto stopReading = [&] {
        rows.close();
        if (reading.joinable())
            reading.join();
    };
    const auto joinReading = qScopeGuard(stopReading);
    int done = 0;
    while (std::optional<ImportRow> row = rows.take()) {
        ++done;
        progress.setCaption(u"Currently importing product: %1 of %2"_s.arg(done).arg(count));
        setGauge(progress, done, count);
        bool goOn = true;
        if (row->refusal.isEmpty())
            goOn = importer.add(*row);
        else
            outcome.refused.append({row->sheetRow, row->serial, row->refusal});
        io.pump();
        if (!goOn) {
            rows.close();
            break;
        }
    }
    stopReading();
    if (readingFailure)
        std::rethrow_exception(readingFailure);
    outcome.firstRow = firstRow;
    if (read && !importer.failed())
        importer.finish();
    // Rows the server refused are found when their batch is written: told in sheet order.
    std::stable_sort(outcome.refused.begin(), outcome.refused.end(),
                     [](const RefusedRow& a, const RefusedRow& b) { return a.sheetRow < b.sheetRow; });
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
