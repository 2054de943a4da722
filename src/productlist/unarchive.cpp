/*
 * Moves archived products back into the live catalogue. unarchiveCommand parses and de-duplicates
 * the ids, opens a working connection and calls unarchiveProducts. That function takes the
 * catalogue lock and asks an Unarchiver to move each id in its own transaction. Unarchiver::move
 * checks for id and serial clashes, then copies the product row, its side rows and any missing
 * categories back, deletes the archive copies, marks the product and commits. Every step's result
 * is added to the shared UnarchiveOutcome, which unarchiveFinishedText turns into the closing
 * message.
 */
#include "productlist/unarchive.h"

#include <memory>
#include <optional>

#include <QHash>
#include <QRegularExpression>
#include <QSqlRecord>

#include "common/numbers.h"
#include "model/markers.h"
#include "model/side_tables.h"
#include "productlist/unarchive_sql.h"
#include "shell/catalogue_lock.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/sql_text.h"
#include "shell/transaction.h"

using namespace Qt::StringLiterals;

namespace productlist {

namespace texts {

QString notArchivedText(const QString& id)
{
    return u"no archived product with id "_s + id;
}

QString idTakenText(const QString& id)
{
    return u"id "_s + id + u" is taken by a product of the catalogue; product "_s + id + u" stays in the archive"_s;
}

QString serialTakenText(const QString& id, const QString& serial, const QString& holder)
{
    return u"serial "_s + serial + u" of archived product "_s + id + u" is taken by product "_s + holder
        + u"; product "_s + id + u" stays in the archive"_s;
}

} // namespace texts

namespace {

// The result of one product's move, which unarchiveProducts maps onto the outcome's lists and
// counters.
enum class Step { Restored, NotArchived, Skipped, Failed, LockLost };

// One instance serves a whole run, so its cache of archive column lists carries over from product
// to product.
class Unarchiver {
public:
    Unarchiver(shell::Interaction& io, shell::Connection& connection, shell::Progress& progress,
               shell::CatalogueLock& lock, UnarchiveOutcome& outcome)
        : m_io(io), m_connection(connection), m_progress(progress), m_lock(lock), m_outcome(outcome)
    {
    }

    Step move(const QString& id)
    {
        shell::Transaction transaction(m_connection);
        // A transaction that cannot start counts as one error, and the product is counted as
        // failed.
        if (!transaction.isActive()) {
            shell::Exception_Found(m_io, QString(), transaction.errorText());
            ++m_outcome.errors;
            return failed();
        }
        shell::Query query(m_connection);
        if (!run(query, unarchive_sql::selectArchivedProduct(id)))
            return failed();
        if (!query.next())
            return Step::NotArchived;
        // The serial and the column names are read before the query object is reused, because the
        // next run replaces this result.
        const QString serial = query.text(u"sorszam"_s);
        // The archive row's own columns are the list that copyBack uses, so only columns the
        // archive holds are copied.
        const QStringList productColumns = columnsOf(query);
        if (!run(query, unarchive_sql::selectLiveProduct(id)))
            return failed();
        // A clash is not an error: the product is only listed as skipped, with the reason.
        if (query.next())
            return skip(texts::idTakenText(id));
        // An empty serial is not checked, so products without a serial never block one another.
        if (!serial.isEmpty()) {
            if (!run(query, unarchive_sql::selectSerialHolder(serial, id)))
                return failed();
            if (query.next())
                return skip(texts::serialTakenText(id, serial, query.text(0)));
        }
        const QString productCondition = u"id="_s + shell::sqlQuote(id);
        if (!run(query, unarchive_sql::copyBack(u"laptop_adatbazis"_s, productColumns, productCondition)))
            return failed();
        // Side tables whose archive kind is None have no archived rows and are skipped.
        for (const model::SideTable& t : model::sideTables()) {
            if (t.archive != model::SideRows::None && !moveSideRows(query, t, id))
                return failed();
        }
        // The categories are looked up from the live product_categories rows for this id once the
        // product and side rows are copied.
        if (!restoreCategories(query, id))
            return failed();
        // The archive row is deleted only after every copy has succeeded.
        if (!run(query, unarchive_sql::deleteArchived(u"laptop_adatbazis"_s, productCondition)))
            return failed();
        // Back in the catalogue, the product is news to the shops.
        if (!model::AddToABetu(m_io, query, id)) {
            ++m_outcome.errors;
            return failed();
        }
        // The lock is checked just before commit; if it was lost, the caller stops the whole run.
        if (!m_lock.stillHeld()) {
            shell::Exception_Found(m_io, QString(), shell::catalogueLockLostText());
            ++m_outcome.errors;
            return Step::LockLost;
        }
        // Every earlier return leaves before this commit, so a product is committed only after all
        // its steps have succeeded.
        if (!transaction.commit()) {
            shell::Exception_Found(m_io, u"COMMIT;"_s, transaction.errorText());
            return failed();
        }
        return Step::Restored;
    }

private:
    // Each statement is logged to the progress window before it runs. A failure is reported by
    // RunQuery and adds one to errors.
    bool run(shell::Query& query, const QString& sql)
    {
        m_progress.log(sql);
        if (shell::RunQuery(m_io, query, sql))
            return true;
        ++m_outcome.errors;
        return false;
    }

    Step failed() { return Step::Failed; }

    Step skip(const QString& why)
    {
        m_outcome.skipped.append(why);
        m_progress.log(why);
        return Step::Skipped;
    }

    // Reads the column names from the result's record, so it also works for the empty result of
    // selectNoRow.
    static QStringList columnsOf(shell::Query& query)
    {
        const QSqlRecord record = query.sqlQuery().record();
        QStringList names;
        for (int i = 0; i < record.count(); ++i)
            names.append(record.fieldName(i));
        return names;
    }

    // The archive table's columns, read once per run.
    bool archiveColumns(shell::Query& query, const QString& table, QStringList& columns)
    {
        // A table already seen in this run is answered from m_columns without another query.
        if (const auto found = m_columns.constFind(table); found != m_columns.cend()) {
            columns = *found;
            return true;
        }
        if (!run(query, unarchive_sql::selectNoRow(u"archive_"_s + table)))
            return false;
        columns = columnsOf(query);
        m_columns.insert(table, columns);
        return true;
    }

    bool moveSideRows(shell::Query& query, const model::SideTable& t, const QString& id)
    {
        QStringList columns;
        if (!archiveColumns(query, t.name, columns))
            return false;
        const QString condition = unarchive_sql::archivedCondition(t, id);
        // A key a new row holds meanwhile: that archived row comes back under a new key.
        if (!run(query, unarchive_sql::selectTakenKeys(t, id)))
            return false;
        QStringList taken;
        while (query.next())
            taken.append(query.text(0));
        // With no clashes, every archived row returns under its old key in one statement.
        if (taken.isEmpty()) {
            if (!run(query, unarchive_sql::copyBack(t.name, columns, condition)))
                return false;
        } else {
            // Rows are split by key. For example, if the archive holds keys 5, 6 and 7 and a live
            // row holds 6, then 5 and 7 are copied with their keys, and 6 is copied without the
            // key column so the live table gives it a new one.
            const QString takenList = shell::sqlQuoteList(taken);
            const QString free = condition + u" AND "_s + t.key + u" NOT IN ("_s + takenList + u")"_s;
            QStringList withoutKey = columns;
            withoutKey.removeAll(t.key);
            const QString rekeyed = condition + u" AND "_s + t.key + u" IN ("_s + takenList + u")"_s;
            if (!run(query, unarchive_sql::copyBack(t.name, columns, free))
                || !run(query, unarchive_sql::copyBack(t.name, withoutKey, rekeyed)))
                return false;
        }
        // One delete covers both groups, because both were selected by the same condition.
        return run(query, unarchive_sql::deleteArchived(t.name, condition));
    }

    // The archive run removed the categories no remaining laptop used; the product's
    // assignments get theirs back, parents first, from the copies the archive keeps.
    bool restoreCategories(shell::Query& query, const QString& id)
    {
        // Walks up from each missing category through its archived parents while a parent is also
        // missing. Every archived category met goes into order, and each is restored after its
        // parent.
        if (!run(query, unarchive_sql::selectMissingCategories(id)))
            return false;
        QStringList pending;
        while (query.next())
            pending.append(query.text(0));
        QStringList order; // children before parents; restored from the back
        while (!pending.isEmpty()) {
            const QString cat = pending.takeFirst();
            // A category reached twice, for example a parent shared by two children, is added only
            // once.
            if (order.contains(cat))
                continue;
            if (!run(query, unarchive_sql::selectArchivedCategory(cat)))
                return false;
            if (!query.next())
                continue; // never archived: the assignment comes back as it was
            order.append(cat);
            const QString parent = query.text(0);
            // A parent of "-1" ends the walk for this category.
            if (parent == u"-1"_s)
                continue;
            if (!run(query, unarchive_sql::selectLiveCategory(parent)))
                return false;
            // A parent that is already live is left alone; a missing one is queued and, when
            // archived, joins order after its child.
            if (!query.next())
                pending.append(parent);
        }
        // Restores from the back so each parent is inserted before its children. For example,
        // missing 12 with a missing parent 4 gives order [12, 4], so 4 is inserted first, then 12.
        for (qsizetype i = order.size() - 1; i >= 0; --i) {
            if (!run(query, unarchive_sql::restoreCategory(order.at(i))))
                return false;
        }
        return true;
    }

    shell::Interaction& m_io;
    shell::Connection& m_connection;
    shell::Progress& m_progress;
    shell::CatalogueLock& m_lock;
    UnarchiveOutcome& m_outcome;
    QHash<QString, QStringList> m_columns;
};

} // namespace

UnarchiveOutcome unarchiveProducts(shell::Interaction& io, shell::Connection& connection, const QStringList& ids,
                                   shell::Progress& progress)
{
    UnarchiveOutcome outcome;
    // The lock is taken for the whole run. If another writer holds it, no product is touched and
    // only refused is set.
    shell::CatalogueLock lock(connection, shell::CatalogueWriter::Archive);
    if (!lock.isHeld()) {
        outcome.refused = lock.refusal();
        return outcome;
    }
    Unarchiver unarchiver(io, connection, progress, lock, outcome);
    progress.setRange(0, 100);
    for (qsizetype n = 0; n < ids.size(); ++n) {
        const QString& id = ids.at(n);
        // With three ids, the bar reads 0, 33 and 66 before each product, and then 100.
        progress.setValue(static_cast<int>(n * 100 / ids.size()));
        progress.log(u"Unarchiving product with ID: "_s + id);
        // A repeat of an id already restored in this run is skipped. A repeat of an id that failed
        // or was not archived is tried again.
        if (outcome.restored.contains(id))
            continue;
        switch (unarchiver.move(id)) {
        case Step::Restored:
            outcome.restored.append(id);
            break;
        case Step::NotArchived:
            outcome.notArchived.append(id);
            break;
        case Step::Skipped:
            break;
        case Step::Failed:
            ++outcome.failedProducts;
            break;
        case Step::LockLost:
            // The current product and every later one are counted as failed. For example, with 5
            // ids and the lock lost at n = 2, 3 are added.
            outcome.failedProducts += int(ids.size() - n);
            return outcome;
        }
        io.pump();
    }
    progress.setValue(100);
    return outcome;
}

QString unarchiveFinishedText(const UnarchiveOutcome& outcome)
{
    QStringList lines{u"Unarchived "_s + QString::number(outcome.restored.size()) + u" product(s)."_s};
    for (const QString& id : outcome.notArchived)
        lines.append(texts::notArchivedText(id));
    lines += outcome.skipped;
    if (outcome.failedProducts > 0)
        lines.append(QString::number(outcome.failedProducts)
                     + u" product(s) could not be moved back and stay in the archive."_s);
    // Lines are joined with carriage returns, one per message.
    return lines.join(u'\r');
}

bool unarchiveCommand(shell::Interaction& io, shell::Connection& connection)
{
    const std::optional<QString> answer = io.askText(texts::unarchiveTitle, texts::unarchivePrompt, QString());
    // A cancelled prompt does nothing and reports that nothing was restored.
    if (!answer)
        return false;
    QStringList ids;
    for (const QString& part : answer->split(QRegularExpression(u"[\\s,]+"_s), Qt::SkipEmptyParts)) {
        const std::optional<qint64> value = common::strictToInt64(part);
        // The round trip rejects any part that is not written exactly as the number prints; for
        // example, "007" fails because 7 prints as "7". One bad part stops the whole command
        // before anything is moved.
        if (!value || QString::number(*value) != part) {
            io.message(u"Not a product id: "_s + part);
            return false;
        }
        if (!ids.contains(part))
            ids.append(part);
    }
    if (ids.isEmpty())
        return false;
    // The moves run on a working connection of their own, opened from the caller's connection.
    const std::unique_ptr<shell::Connection> own = connection.openWorkingConnection();
    if (!own->isConnected()) {
        shell::Exception_Found(io, QString(), own->errorText());
        return false;
    }
    const std::unique_ptr<shell::Progress> progress = io.progress(texts::unarchiveCaption);
    const UnarchiveOutcome outcome = unarchiveProducts(io, *own, ids, *progress);
    io.message(outcome.refused.isEmpty() ? unarchiveFinishedText(outcome) : outcome.refused);
    // True only when at least one product came back, even if others were skipped or failed.
    return !outcome.restored.isEmpty();
}

} // namespace productlist
