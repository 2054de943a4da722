/*
 * Carries out the marker commands: marking a product in A after a change, copying A into B,
 * removing A markers after an export, and rebuilding B from a picture CSV. Statements come from
 * marker_sql and run through shell::RunQuery, which reports failures through the Interaction.
 * Copy_to_B works inside one transaction and under the catalogue lock. It deletes only the A rows
 * it read, so markers added meanwhile survive. The menu commands open their own working connection
 * before calling the workers.
 */
#include "model/markers.h"

#include <QFile>
#include <QSet>

#include "model/marker_sql.h"
#include "model/marker_texts.h"
#include "shell/catalogue_lock.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/row_batches.h"
#include "shell/transaction.h"

using namespace Qt::StringLiterals;
namespace marker_sql = model::marker_sql;

namespace model {

QString texts::withErrors(const QString& text, int errors)
{
    // With 2 errors, the text gets two carriage returns and "There were 2 error(s)." appended;
    // zero errors leave it unchanged.
    if (errors == 0)
        return text;
    return text + u"\r\rThere were "_s + QString::number(errors) + u" error(s)."_s;
}

QString texts::markersAfterLostSession(qsizetype count, std::optional<qsizetype> left)
{
    const QString lost = u"The connection was lost while "_s + QString::number(count)
        + u" \"A\" marker(s) were removed; "_s;
    if (!left)
        return lost + u"they could not be looked up again, so whether they were removed is not known."_s;
    if (*left == 0)
        return lost + u"a new connection finds them removed."_s;
    return lost + u"a new connection finds "_s + QString::number(*left) + u" of them still there: they are kept."_s;
}

bool AddToMarkerA(shell::Interaction& io, shell::Query& query, const QString& id)
{
    return AddToABetu(io, query, id);
}

bool AddToABetu(shell::Interaction& io, shell::Query& query, const QString& id, bool show, QString* label)
{
    const QString find = marker_sql::selectMarkerA(id);
    // A failed look-up returns false without trying the insert; a found row means the product is
    // already marked.
    if (!shell::RunQuery(io, query, find))
        return false;
    if (query.next())
        return true;
    // The unique key decides, so a marker another session adds after the look-up is
    // not doubled.
    const QString insert = marker_sql::insertMarkerAOnce(id);
    // label is written only when show is set and label is non-null, and before the insert runs.
    if (show && label)
        *label = insert;
    return shell::RunQuery(io, query, insert);
}

bool Truncate_AB_Betu(shell::Interaction& io, shell::Query& query, const QString& table)
{
    // Only the two marker table names get through, since the name goes into the statement
    // unquoted.
    if (table != u"a_betu"_s && table != u"b_betu"_s)
        return false;
    return shell::RunQuery(io, query, marker_sql::truncateMarkers(table));
}

CopyOutcome Copy_to_B(shell::Interaction& io, shell::Connection& connection)
{
    shell::CatalogueLock lock(connection, shell::CatalogueWriter::CopyToB);
    // While another command holds the lock, refused carries its refusal text and ok stays false.
    if (!lock.isHeld())
        return {false, 0, false, lock.refusal()};
    // DELETE instead of TRUNCATE: TRUNCATE would commit the transaction half way.
    shell::Transaction transaction(connection);
    if (!transaction.isActive()) {
        shell::Exception_Found(io, QString(), transaction.errorText());
        // An empty CopyOutcome means ok is false with no refusal, which copyAToB reports as an
        // error.
        return {};
    }
    shell::Query query(connection);
    const QString read = marker_sql::selectMarkersA();
    if (!shell::RunQuery(io, query, read))
        return {};
    QStringList markerKeys;
    QStringList ids;
    // markerKeys and ids stay index-aligned: entry i of each comes from the same A row, newest
    // first.
    while (query.next()) {
        markerKeys.append(query.text(0));
        ids.append(query.text(1));
    }
    // B is the set last exported: an empty A set must not wipe it.
    if (ids.isEmpty())
        return {true, 0, true, {}};
    if (!shell::RunQuery(io, query, marker_sql::deleteMarkersB()))
        return {};
    // Many markers per statement, in A's order.
    shell::MergedInserts copies;
    for (const QString& id : std::as_const(ids))
        copies.add(marker_sql::markerBKind(), marker_sql::markerAOnceRow(id));
    // take yields the merged statements built from every add call above.
    for (const QString& sql : copies.take()) {
        if (!shell::RunQuery(io, query, sql))
            return {}; // rolled back: A and B stay as they were
    }
    // Only the markers that were copied: one added meanwhile stays in A.
    constexpr qsizetype keysPerStatement = 10000;
    for (qsizetype first = 0; first < markerKeys.size(); first += keysPerStatement) {
        if (!shell::RunQuery(io, query, marker_sql::deleteMarkersA(markerKeys.mid(first, keysPerStatement))))
            return {};
    }
    // The lock is rechecked before commit, so changes made after losing it are not committed.
    if (!lock.stillHeld()) {
        shell::Exception_Found(io, QString(), shell::catalogueLockLostText());
        return {};
    }
    if (!transaction.commit()) {
        shell::Exception_Found(io, u"COMMIT;"_s, transaction.errorText());
        return {};
    }
    return {true, static_cast<int>(ids.size()), false, {}};
}

void copyAToB(shell::Interaction& io, shell::Connection& connection)
{
    if (!io.confirm(texts::confirmCopyToB))
        return;
    // The copy runs on its own working connection. If that cannot connect, the error is shown and
    // nothing is copied.
    const std::unique_ptr<shell::Connection> own = connection.openWorkingConnection();
    if (!own->isConnected()) {
        shell::Exception_Found(io, QString(), own->errorText());
        return;
    }
    const CopyOutcome outcome = Copy_to_B(io, *own);
    if (!outcome.refused.isEmpty())
        io.message(outcome.refused);
    else if (outcome.nothingToCopy)
        io.message(texts::nothingToCopy);
    else
        io.message(outcome.ok ? texts::finishedCopying
                              : texts::withErrors(texts::finishedCopying, 1) + u" The \"A\" markers were kept."_s);
}

int Delete_A_Markers(shell::Interaction& io, shell::Query& query, const QStringList& markerIds, const QString& site,
                     const QString& note)
{
    Q_UNUSED(site); // the markers are not per site
    // No ids means no question is asked and zero errors are returned.
    if (markerIds.isEmpty())
        return 0;
    // Both branches use the after-export question; a note, when given, follows after two carriage
    // returns.
    if (!io.confirm(note.isEmpty() ? texts::confirmDeleteAMarkersAfterExport
                                   : texts::confirmDeleteAMarkersAfterExport + u"\r\r"_s + note))
        return 0;
    int errors = 0;
    constexpr qsizetype batch = 500;
    // Batches of 500: 1200 ids give statements for 0..499, 500..999 and 1000..1199.
    for (qsizetype first = 0; first < markerIds.size(); first += batch) {
        const QStringList ids = markerIds.mid(first, batch);
        const QString sql = marker_sql::deleteMarkersA(ids);
        if (query.exec(sql))
            continue;
        // A plain failure is reported and counted, and the loop goes on with the next batch.
        if (!query.sessionLost()) {
            shell::Exception_Found(io, sql, query.errorText());
            ++errors;
            continue;
        }
        // The removal may have taken effect and only its answer been lost: the
        // markers are looked up again on the session that replaced the lost one.
        const QString lostError = query.errorText();
        shell::Query check(query.connection());
        std::optional<qsizetype> left;
        if (check.exec(marker_sql::selectMarkersAById(ids))) {
            // left stays nullopt when the check itself fails; otherwise it counts the rows still
            // present.
            left = 0;
            while (check.next())
                ++*left;
        }
        // With none left, the removal is taken as done: the user is told, and no error is counted.
        if (left && *left == 0) {
            io.message(texts::markersAfterLostSession(ids.size(), left));
            continue;
        }
        shell::Exception_Found(io, sql, lostError);
        if (!left)
            shell::Exception_Found(io, check.lastSql(), check.errorText());
        io.message(texts::markersAfterLostSession(ids.size(), left));
        // Markers still present, or not known, count as one failed statement for this batch.
        ++errors;
    }
    return errors;
}

void deleteAllAMarkers(shell::Interaction& io, shell::Connection& connection)
{
    if (!io.confirmDestructive(texts::confirmDeleteAMarkers))
        return;
    const std::unique_ptr<shell::Connection> own = connection.openWorkingConnection();
    shell::Query query(*own);
    // Empties a_betu outright with TRUNCATE on a fresh working connection; the outcome is only
    // reported through RunQuery.
    shell::RunQuery(io, query, marker_sql::truncateMarkers(u"a_betu"_s));
}

QStringList markerIds(shell::Interaction& io, shell::Connection& connection, const QString& table)
{
    if (table != u"a_betu"_s && table != u"b_betu"_s)
        return {};
    shell::Query query(connection);
    QStringList ids;
    if (!shell::RunQuery(io, query, marker_sql::selectMarkedIds(table)))
        return ids;
    while (query.next())
        ids.append(query.text(0));
    return ids;
}

bool ChangePublish(shell::Interaction& io, shell::Query& query, const QString& column, const QString& id,
                   const QString& value)
{
    // Anything but the two flag columns is refused before a statement is built.
    if (column != u"published"_s && column != u"special"_s)
        return false;
    const QString sql = marker_sql::updateFlag(column, id, value);
    // A failed update shows the fixed cannotChangeFlag text, not the server's error, and leaves
    // the product unmarked.
    if (!query.exec(sql)) {
        io.message(texts::cannotChangeFlag);
        return false;
    }
    return AddToMarkerA(io, query, id);
}

bool ChangeRaktaron(shell::Interaction& io, shell::Query& query, const QString& id, const QString& value)
{
    bool ok = true;
    // "0" deletes the stock row; any other value inserts one only when the look-up finds none.
    if (value == u"0"_s) {
        ok = shell::RunQuery(io, query, marker_sql::deleteInStock(id));
    } else {
        ok = shell::RunQuery(io, query, marker_sql::selectInStock(id));
        if (ok && !query.next())
            ok = shell::RunQuery(io, query, marker_sql::insertInStock(id));
    }
    // Marking runs even when the stock change failed; the result is false if either step failed.
    return AddToMarkerA(io, query, id) && ok;
}

RestoreOutcome restoreBFromPictureCsv(shell::Interaction& io, shell::Connection& connection, const QString& path)
{
    RestoreOutcome outcome;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        io.message(u"Cannot read "_s + path + u": "_s + file.errorString());
        ++outcome.errors;
        return outcome;
    }
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    shell::Query query(connection);
    QSet<QString> added; // a product has a line per picture: one B row is enough
    // Starting at 1 skips the header line. Lines are split on \n and a trailing \r is removed, so
    // both line endings work.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // For a line "4711/a.jpg whose first character is the delimiter, slash is 5 and mid(1, 4)
        // takes 4711. A slash below index 2 leaves no serial, so the line is rejected.
        const qsizetype slash = line.indexOf(u'/');
        if (slash < 2) {
            ++outcome.rejected;
            continue;
        }
        const QString serial = line.mid(1, slash - 1);
        const QString find = marker_sql::selectIdBySerial(serial);
        if (!shell::RunQuery(io, query, find)) {
            ++outcome.errors;
            continue;
        }
        // A serial with no matching product counts as rejected, not as an error.
        if (!query.next()) {
            ++outcome.rejected;
            continue;
        }
        const QString id = query.text(0);
        // A product already added earlier from this file is skipped without being counted.
        if (added.contains(id))
            continue;
        if (!shell::RunQuery(io, query, marker_sql::insertMarkerB(id))) {
            ++outcome.errors;
            continue;
        }
        added.insert(id);
        ++outcome.added;
        io.pump();
    }
    return outcome;
}

void restoreABetu(shell::Interaction& io, shell::Connection& connection, const QString& startDir)
{
    const QString path = io.chooseOpenFile(u"*.csv"_s, startDir);
    // Cancelling the file dialog (an empty path) shows the no-file message and changes nothing.
    if (path.isEmpty()) {
        io.message(texts::noPictureCsv);
        return;
    }
    const std::unique_ptr<shell::Connection> own = connection.openWorkingConnection();
    const RestoreOutcome outcome = restoreBFromPictureCsv(io, *own, path);
    // The closing message counts errors only; rejected lines are not mentioned.
    io.message(texts::withErrors(texts::finished, outcome.errors));
}

} // namespace model
