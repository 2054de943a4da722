/*
 * Moves the chosen products and their side-table rows into the archive_ tables, then deletes the
 * categories no remaining product uses. archiveProducts takes the catalogue lock and walks the ids
 * in doubling batches. archiveBatch tries a set-based copy and delete per table inside one
 * transaction. Every id it hands back goes through archiveOne, which copies row by row in its own
 * transaction and reports what it finds. Both check the lock just before commit; once it is lost
 * the loop stops and the rest count as failed. Categories of products archived in the run collect
 * in one shared set that shields them from the pruning pass, which deletes only categories whose
 * archive copy is confirmed.
 */
#include "productlist/archive.h"

#include <algorithm>
#include <optional>

#include <QHash>
#include <QSet>
#include <QSqlRecord>

#include "model/side_tables.h"
#include "productlist/archive_sql.h"
#include "productlist/bulk_texts.h"
#include "shell/catalogue_lock.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/transaction.h"

using namespace Qt::StringLiterals;

namespace productlist {

namespace {

// log may be null, as MoveRecord's parameter allows; the line is then dropped.
void note(shell::Progress* log, const QString& line)
{
    if (log)
        log->log(line);
}

void setGauge(shell::Progress& progress, qsizetype position, qsizetype count)
{
    // Percent done. An empty list shows 100 instead of dividing by zero; position 3 of 8 gives 300
    // / 8 = 37.
    progress.setValue(count == 0 ? 100 : static_cast<int>(position * 100 / count));
}

// Copies the current row of row into archive_<table>. A copy already there (from a run
// that stopped half way) counts as done when it is the same row; a different row under
// the same key is refused, so the archive never loses what it holds.
bool archiveRow(shell::Interaction& io, shell::Query& row, const QString& table, const QString& key,
                shell::Progress& progress)
{
    const QString keyValue = row.text(key);
    shell::Query existing(row.connection());
    const QString find = archive_sql::selectArchived(table, key, keyValue);
    if (!shell::RunQuery(io, existing, find))
        return false;
    // No archive copy under this key yet, so the row is inserted as it stands.
    if (!existing.next())
        return MoveRecord(io, row, table, &progress);
    const QSqlRecord record = row.sqlQuery().record();
    // Fields are matched by column name, so the archive table may order its columns differently.
    // Any single field that differs refuses the row.
    for (int i = 0; i < record.count(); ++i) {
        if (existing.value(record.fieldName(i)) != row.value(i)) {
            shell::Exception_Found(io, find,
                                   u"archive_"_s + table + u" already holds a different row with "_s + key + u" "_s
                                       + keyValue + u"; the product is kept."_s);
            return false;
        }
    }
    // An identical copy needs no insert; the caller goes on to delete the source row as usual.
    progress.log(u"Already in archive_"_s + table + u": "_s + key + u"="_s + keyValue);
    return true;
}

// Moves one product's rows into the archive: every copy and every delete in one
// transaction, so a run that stops leaves each product in one table or the other.
// The laptop categories it had go to used.
bool archiveOne(shell::Interaction& io, shell::Connection& connection, const QString& id, shell::Progress& progress,
                shell::CatalogueLock& lock, QSet<QString>& used, bool& lockLost, int& errors)
{
    // Every failure below returns before commit, so none of this product's copies or deletes is
    // committed.
    shell::Transaction transaction(connection);
    if (!transaction.isActive()) {
        shell::Exception_Found(io, QString(), transaction.errorText());
        ++errors;
        return false;
    }
    // keys is still being iterated while row and remove run other statements, so each needs its
    // own query; reusing keys would lose its position.
    shell::Query keys(connection);
    shell::Query row(connection);
    shell::Query remove(connection);
    QStringList categories;
    const QString product = archive_sql::selectProduct(id);
    progress.log(product);
    // The product row goes first. If it is missing, next() is false and the product counts as an
    // error before any side table is touched.
    if (!shell::RunQuery(io, row, product) || !row.next()
        || !archiveRow(io, row, u"laptop_adatbazis"_s, u"id"_s, progress)) {
        ++errors;
        return false;
    }
    // Side tables marked None keep their rows; every other one is copied key by key and then
    // deleted.
    for (const model::SideTable& t : model::sideTables()) {
        if (t.archive == model::SideRows::None)
            continue;
        const QString select = archive_sql::selectSideKeys(t, id);
        progress.log(select);
        if (!shell::RunQuery(io, keys, select)) {
            ++errors;
            return false;
        }
        QStringList copied;
        while (keys.next()) {
            const QString one = archive_sql::selectRow(t.name, t.key, keys.text(0));
            progress.log(one);
            if (!shell::RunQuery(io, row, one) || !row.next() || !archiveRow(io, row, t.name, t.key, progress)) {
                ++errors;
                return false; // the transaction undoes this product's copies and deletes
            }
            // row still holds the side row archiveRow just checked or copied, so its category can
            // be read from it.
            copied.append(keys.text(0));
            if (t.name == u"product_categories"_s)
                categories.append(row.text(u"prod_cat_category_id"_s));
        }
        // Only the rows copied: one added meanwhile stays where it is.
        if (copied.isEmpty())
            continue;
        const QString del = archive_sql::deleteRows(t.name, t.key, copied);
        progress.log(del);
        if (!shell::RunQuery(io, remove, del)) {
            ++errors;
            return false;
        }
    }
    // Its markers would name a product that is no longer there.
    for (const QString& table : {u"a_betu"_s, u"b_betu"_s}) {
        const QString unmark = archive_sql::deleteMarker(table, id);
        progress.log(unmark);
        if (!shell::RunQuery(io, remove, unmark)) {
            ++errors;
            return false;
        }
    }
    const QString del = archive_sql::deleteProduct(id);
    progress.log(del);
    if (!shell::RunQuery(io, remove, del)) {
        ++errors;
        return false;
    }
    // Checked after every statement and just before commit. A lost lock undoes this product and,
    // through lockLost, tells the caller to stop.
    if (!lock.stillHeld()) {
        lockLost = true;
        shell::Exception_Found(io, QString(), shell::catalogueLockLostText());
        ++errors;
        return false;
    }
    if (!transaction.commit()) {
        shell::Exception_Found(io, u"COMMIT;"_s, transaction.errorText());
        ++errors;
        return false;
    }
    // used grows only after a successful commit, so a rolled-back product's categories are not
    // shielded from pruning.
    for (const QString& category : std::as_const(categories))
        used.insert(category);
    return true;
}

// The columns of each table a batch copies, read once per run.
class ArchiveColumns {
public:
    // Cached per table name. A failed read is not cached, so a later call tries again.
    std::optional<QStringList> of(shell::Interaction& io, shell::Connection& connection, const QString& table)
    {
        if (const auto it = m_columns.constFind(table); it != m_columns.constEnd())
            return *it;
        shell::Query query(connection);
        // A LIMIT 0 select returns no rows but still carries the column names.
        if (!shell::RunQuery(io, query, archive_sql::selectNoRow(table)))
            return std::nullopt;
        const QSqlRecord record = query.sqlQuery().record();
        QStringList names;
        for (int i = 0; i < record.count(); ++i)
            names.append(record.fieldName(i));
        m_columns.insert(table, names);
        return names;
    }

private:
    QHash<QString, QStringList> m_columns;
};

// Reads the first column of every row into out; false when the statement failed.
bool readColumn(shell::Connection& connection, const QString& sql, QSet<QString>& out)
{
    shell::Query query(connection);
    // Runs the statement directly instead of through RunQuery, so a failure is not reported here;
    // archiveBatch then hands its ids to archiveOne, which reports.
    if (!query.exec(sql))
        return false;
    while (query.next())
        out.insert(query.text(0));
    return true;
}

// Many products moved together, a statement per table, in one transaction. Products
// that are not there, or that already have a row in the archive (a run that stopped
// half way), are left for archiveOne, which tells what it finds; so is every product of
// a batch the server refuses any part of. Returns the products left; archived counts
// those moved.
QStringList archiveBatch(shell::Interaction& io, shell::Connection& connection, const QStringList& ids,
                         shell::Progress& progress, shell::CatalogueLock& lock, ArchiveColumns& columns,
                         QSet<QString>& used, bool& lockLost, int& archived)
{
    shell::Transaction transaction(connection);
    // Without a transaction every id goes to archiveOne, which reports the error.
    if (!transaction.isActive())
        return ids;
    QSet<QString> present;
    QSet<QString> conflicts;
    // Chained with &&: once one read fails, the remaining reads are skipped.
    bool read = readColumn(connection, archive_sql::selectPresentProducts(ids), present)
        && readColumn(connection, archive_sql::selectAlreadyArchived(ids), conflicts);
    for (const model::SideTable& t : model::sideTables()) {
        if (read && t.archive != model::SideRows::None)
            read = readColumn(connection, archive_sql::selectAlreadyArchivedSide(t, ids), conflicts);
    }
    if (!read)
        return ids;
    QStringList batch;
    QStringList left;
    for (const QString& id : ids)
        (present.contains(id) && !conflicts.contains(id) ? batch : left).append(id);
    if (batch.isEmpty())
        return left;

    QSet<QString> categories;
    QStringList statements;
    const std::optional<QStringList> productColumns = columns.of(io, connection, u"laptop_adatbazis"_s);
    // Column lists are read inside this transaction; a failed read hands every id back.
    if (!productColumns)
        return ids;
    statements.append(archive_sql::copyProducts(*productColumns, batch));
    for (const model::SideTable& t : model::sideTables()) {
        if (t.archive == model::SideRows::None)
            continue;
        const std::optional<QStringList> sideColumns = columns.of(io, connection, t.name);
        if (!sideColumns)
            return ids;
        // The categories are read now, before any statement below runs and deletes the side rows
        // that name them.
        if (t.name == u"product_categories"_s
            && !readColumn(connection, archive_sql::selectCategoriesOf(t, batch), categories))
            return ids;
        statements.append(archive_sql::copySideRows(t, *sideColumns, batch));
        // Each side table's copy comes before its delete. The markers and then the products are
        // deleted last.
        statements.append(archive_sql::deleteSideRows(t, batch));
    }
    // Their markers would name products that are no longer there.
    statements.append(archive_sql::deleteMarkers(u"a_betu"_s, batch));
    statements.append(archive_sql::deleteMarkers(u"b_betu"_s, batch));
    statements.append(archive_sql::deleteProducts(batch));
    shell::Query query(connection);
    for (const QString& sql : std::as_const(statements)) {
        progress.log(sql);
        if (!query.exec(sql))
            return ids; // rolled back: each product alone tells what is wrong
    }
    // Same lock check as archiveOne; a lost lock hands back every id, and the caller stops at
    // once.
    if (!lock.stillHeld()) {
        lockLost = true;
        shell::Exception_Found(io, QString(), shell::catalogueLockLostText());
        return ids;
    }
    // A failed commit also hands every id to archiveOne for one-by-one handling.
    if (!transaction.commit())
        return ids;
    // Counters and categories change only after the commit has succeeded.
    used.unite(categories);
    archived += int(batch.size());
    return left;
}

} // namespace

bool MoveRecord(shell::Interaction& io, shell::Query& query, const QString& table, shell::Progress* log)
{
    // Column names come from the query's own record and values are read as text, so
    // archive_<table> must have the same column names.
    const QSqlRecord record = query.sqlQuery().record();
    QStringList names;
    QStringList values;
    for (int i = 0; i < record.count(); ++i) {
        names.append(record.fieldName(i));
        values.append(query.text(i));
    }
    const QString sql = archive_sql::insertArchived(table, names, values);
    note(log, sql);
    shell::Query insert(query.connection());
    return shell::RunQuery(io, insert, sql);
}

bool MoveCat(shell::Interaction& io, shell::Query& query, const QString& id)
{
    if (!shell::RunQuery(io, query, archive_sql::selectArchivedCategory(id)))
        return false;
    // Already in the archive: success without an insert.
    if (query.next())
        return true;
    if (!shell::RunQuery(io, query, archive_sql::selectNewestCategory(id)))
        return false;
    // The category is not in categories either: nothing to copy, and still success.
    if (!query.next())
        return true;
    // These four values are inserted by position with no column list, so archive_categories must
    // hold its columns in this order.
    const QStringList values{query.text(u"cat_id"_s), query.text(u"cat_category_name"_s),
                             query.text(u"cat_category_level"_s), query.text(u"cat_category_parent_id"_s)};
    return shell::RunQuery(io, query, archive_sql::insertArchivedCategory(values));
}

ArchiveOutcome archiveProducts(shell::Interaction& io, shell::Connection& connection, const QStringList& ids,
                               shell::Progress& progress)
{
    ArchiveOutcome outcome;
    // The lock is held until this function returns; without it nothing is done and only the
    // refusal text is set.
    shell::CatalogueLock lock(connection, shell::CatalogueWriter::Archive);
    if (!lock.isHeld()) {
        outcome.refused = lock.refusal();
        return outcome;
    }
    // The categories of the products archived now stay with the run, as they would
    // have if the products had stayed.
    QSet<QString> keep;
    bool lockLost = false;
    progress.setRange(0, 100);
    ArchiveColumns columns;
    int batchSize = 1; // the first product lands at once; then batches of up to 256
    // Stops at the first lost lock, even in the middle of a batch or of its leftovers.
    for (qsizetype n = 0; n < ids.size() && !lockLost;) {
        setGauge(progress, n, ids.size());
        const QStringList batch = ids.mid(n, batchSize);
        n += batch.size();
        // Batch sizes run 1, 2, 4 and so on up to 256. For 10 ids the batches are 1, 2, 4 and then
        // the remaining 3.
        batchSize = std::min(256, batchSize * 2);
        for (const QString& id : batch)
            progress.log(u"Archiving product with ID: "_s + id);
        const QStringList alone =
            archiveBatch(io, connection, batch, progress, lock, columns, keep, lockLost, outcome.archived);
        // A lock lost inside archiveBatch counts as one error, and the loop below is skipped.
        if (lockLost)
            ++outcome.errors;
        for (qsizetype i = 0; i < alone.size() && !lockLost; ++i) {
            if (archiveOne(io, connection, alone.at(i), progress, lock, keep, lockLost, outcome.errors))
                ++outcome.archived;
            else
                ++outcome.failedProducts;
        }
        io.pump();
    }
    if (lockLost) {
        // Every id not archived counts as failed, including those never tried; the category pass
        // is skipped.
        outcome.failedProducts = int(ids.size()) - outcome.archived;
        return outcome;
    }

    progress.log(u"Processing Categories"_s);
    shell::Query query(connection);
    shell::Query check(connection);
    QStringList categories;
    // Every category, in ascending order.
    if (shell::RunQuery(io, query, archive_sql::selectCategoryIds(false))) {
        while (query.next())
            categories.append(query.text(0));
    } else {
        ++outcome.errors;
    }
    // Only a category whose archive copy is confirmed may be deleted.
    QSet<QString> archived;
    for (const QString& cat : std::as_const(categories)) {
        const QString find = archive_sql::selectArchivedCategory(cat);
        if (!shell::RunQuery(io, check, find)) {
            ++outcome.errors;
            continue;
        }
        // Already copied: it may be deleted.
        if (check.next()) {
            archived.insert(cat);
            continue;
        }
        // Copied now. A category gone between the list and this select counts as an error and is
        // not deleted.
        if (shell::RunQuery(io, check, archive_sql::selectCategory(cat))
            && check.next() && MoveRecord(io, check, u"categories"_s, &progress))
            archived.insert(cat);
        else
            ++outcome.errors;
        io.pump();
    }
    QStringList deletes;
    for (const QString& cat : std::as_const(categories)) {
        // Skips the categories of products archived in this run and any category without a
        // confirmed archive copy.
        if (keep.contains(cat) || !archived.contains(cat))
            continue;
        // laptopsOnly is true, so only product_categories rows with prod_cat_type_id '0' count as
        // a use.
        const QString usedBy = archive_sql::selectCategoryUse(cat, true);
        if (!shell::RunQuery(io, check, usedBy)) {
            ++outcome.errors;
            continue;
        }
        // No such use left: its delete is queued.
        if (!check.next())
            deletes.append(archive_sql::deleteCategory(cat));
    }

    progress.log(u"Deleting not needed categories"_s);
    for (qsizetype n = 0; n < deletes.size(); ++n) {
        // The gauge shows n + 1 of the count, so the last delete shows 100.
        setGauge(progress, n + 1, deletes.size());
        progress.log(deletes.at(n));
        if (shell::RunQuery(io, query, deletes.at(n)))
            ++outcome.categoriesArchived;
        else
            ++outcome.errors;
        io.pump();
    }
    return outcome;
}

QString archiveFinishedText(const ArchiveOutcome& outcome)
{
    QString text = model::texts::withErrors(model::texts::finished, outcome.errors);
    // Failed products are added to the text after a blank line.
    if (outcome.failedProducts > 0)
        text += u"\r\r"_s + QString::number(outcome.failedProducts)
                + u" product(s) could not be archived and were kept."_s;
    return text;
}

void archiveCommand(shell::Interaction& io, shell::Connection& connection,
                    const std::function<QStringList()>& selectedIds)
{
    const std::unique_ptr<shell::Progress> progress = io.progress(texts::archiveCaption);
    progress->log(u"Getting IDS..."_s);
    const QStringList ids = selectedIds();
    progress->log(u"IDS Found: "_s + QString::number(ids.size()));
    if (ids.isEmpty()) {
        io.message(texts::noRecordsSelected);
        return;
    }
    // The whole run works on its own connection, so the lock and every transaction live on it and
    // not on the caller's.
    const std::unique_ptr<shell::Connection> own = connection.openWorkingConnection();
    if (!own->isConnected()) {
        shell::Exception_Found(io, QString(), own->errorText());
        return;
    }
    const ArchiveOutcome outcome = archiveProducts(io, *own, ids, *progress);
    // A refusal replaces the summary, since nothing was done.
    io.message(outcome.refused.isEmpty() ? archiveFinishedText(outcome) : outcome.refused);
}

int archiveUnusedCategories(shell::Interaction& io, shell::Connection& connection)
{
    // Declining the first question does nothing and returns 0 errors.
    if (!io.confirm(texts::confirmCategoryMaintenance))
        return 0;
    // The lock is taken on the caller's connection and held until return, while the work runs on
    // own.
    const shell::CatalogueLock lock(connection, shell::CatalogueWriter::Archive);
    if (!lock.isHeld()) {
        io.message(lock.refusal());
        return 1;
    }
    const std::unique_ptr<shell::Progress> progress = io.progress(texts::archiveCaption);
    const std::unique_ptr<shell::Connection> own = connection.openWorkingConnection();
    if (!own->isConnected()) {
        shell::Exception_Found(io, u"Can't connect to server"_s, own->errorText());
        return 1;
    }
    int errors = 0;
    shell::Query query(*own);
    progress->log(u"Creating list for delete and move categories"_s);
    progress->log(u"Creating list for categories"_s);
    QStringList categories;
    // Every category, in descending order.
    if (shell::RunQuery(io, query, archive_sql::selectCategoryIds(true))) {
        while (query.next())
            categories.append(query.text(0));
    } else {
        ++errors;
    }
    progress->log(u"Added "_s + QString::number(categories.size()) + u" categories"_s);
    progress->setRange(0, 100);
    QStringList moves;
    QStringList deletes;
    for (qsizetype n = 0; n < categories.size(); ++n) {
        const QString& id = categories.at(n);
        setGauge(*progress, n + 1, categories.size());
        progress->log(u"Checking category with ID: "_s + id);
        const QString used = archive_sql::selectCategoryUse(id, false);
        if (!shell::RunQuery(io, query, used)) {
            ++errors;
            continue;
        }
        // No product_categories row of any type names it: queued both to move and to delete.
        if (!query.next()) {
            // moves and deletes are filled in step, so index n pairs a category with its delete
            // statement.
            moves.append(id);
            deletes.append(archive_sql::deleteCategory(id));
        }
        io.pump();
    }
    if (io.confirm(u"Do you want to first move ("_s + QString::number(moves.size()) + u"db) than delete ("_s
                   + QString::number(deletes.size()) + u"db) categories?"_s)) {
        progress->log(u"Prepare to move "_s + QString::number(moves.size()) + u" categories"_s);
        QStringList moved;
        for (qsizetype n = 0; n < moves.size(); ++n) {
            progress->log(u"Moving category: "_s + moves.at(n));
            // Only a category that MoveCat copied, or found already copied, has its delete kept.
            if (MoveCat(io, query, moves.at(n)))
                moved.append(deletes.at(n));
            else
                ++errors; // not deleted: it has no archive copy
            io.pump();
        }
        progress->log(u"Prepare to delete "_s + QString::number(moved.size()) + u" categories"_s);
        // The deletes run only for categories that were moved.
        for (const QString& sql : std::as_const(moved)) {
            if (!shell::RunQuery(io, query, sql))
                ++errors;
            io.pump();
        }
    }
    io.message(model::texts::withErrors(model::texts::finished, errors));
    // The failed-statement count, including the failed reads and moves above.
    return errors;
}

} // namespace productlist
