/*
 * Draws, releases and cleans up the negative temporary ids of new products through the
 * temporary_ids table. Holding inserts a row tagged with the machine and the time, then negates
 * its auto-increment key. Releasing deletes that row by the negated id. The start-up clean-up runs
 * in one transaction: it drops stale holds, then removes every negative-id row in the
 * temporary-row tables that no remaining hold covers. Each failed statement is reported through
 * Exception_Found.
 */
#include "editing/temporary_ids.h"

#include <algorithm>
#include <limits>

#include <QSysInfo>

#include "editing/record_save.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/sql_text.h"
#include "shell/transaction.h"

using namespace Qt::StringLiterals;

namespace editing {

namespace {

// Runs one statement and reports a failure with its SQL and the server's error text, so callers
// only have to stop.
bool run(shell::Query& query, shell::Interaction& io, const QString& sql)
{
    if (query.exec(sql))
        return true;
    shell::Exception_Found(io, sql, query.errorText());
    return false;
}

} // namespace

QString thisMachine()
{
    return QSysInfo::machineHostName();
}

std::optional<qint32> holdTemporaryId(shell::Connection& connection, shell::Interaction& io, const QString& machine)
{
    shell::Query query(connection);
    if (!run(query, io, u"INSERT INTO temporary_ids VALUES (NULL, "_s + shell::sqlQuote(machine) + u", NOW());"_s))
        return std::nullopt;
    const qint64 key = connection.lastInsertId();
    // The key must be positive and fit qint32 so that its negative is a usable id; for example,
    // key 17 gives id -17. Zero or an out-of-range key is reported as a LAST_INSERT_ID failure.
    if (key <= 0 || key > std::numeric_limits<qint32>::max()) {
        shell::Exception_Found(io, u"SELECT LAST_INSERT_ID();"_s, connection.errorText());
        return std::nullopt;
    }
    return qint32(-key);
}

void releaseTemporaryId(shell::Connection& connection, shell::Interaction& io, qint32 id)
{
    shell::Query query(connection);
    // Negated through qint64 so the id maps back to its positive key without 32-bit overflow.
    run(query, io, u"DELETE FROM temporary_ids WHERE tmp_id="_s + shell::sqlQuote(QString::number(-qint64(id))) + u';');
}

std::optional<int> removeAbandonedTemporaryRows(shell::Connection& connection, shell::Interaction& io,
                                                const QString& machine)
{
    shell::Transaction transaction(connection);
    if (!transaction.isActive()) {
        shell::Exception_Found(io, u"START TRANSACTION;"_s, transaction.errorText());
        return std::nullopt;
    }
    shell::Query query(connection);
    if (!run(query, io,
             u"DELETE FROM temporary_ids WHERE tmp_machine="_s + shell::sqlQuote(machine)
                 + u" OR tmp_held_since < NOW() - INTERVAL 7 DAY;"_s))
        return std::nullopt;
    int removed = 0;
    // The holds were deleted first in this same transaction, so each NOT IN subquery sees only the
    // holds that remain.
    for (const TemporaryRowTable& t : temporaryRowTables()) {
        // InnoDB reads the subquery of a DELETE with shared locks: an id held meanwhile
        // keeps its rows.
        if (!run(query, io,
                 u"DELETE FROM "_s + t.table + u" WHERE "_s + t.idColumn + u"<0"_s + t.condition + u" AND "_s
                     + t.idColumn + u" NOT IN (SELECT -tmp_id FROM temporary_ids);"_s))
            return std::nullopt;
        // Qt gives -1 when the affected count is unknown; clamping keeps that from lowering the
        // total.
        removed += std::max(0, query.numRowsAffected());
    }
    if (!transaction.commit()) {
        shell::Exception_Found(io, u"COMMIT;"_s, transaction.errorText());
        return std::nullopt;
    }
    if (removed > 0)
        io.message(u"Rows that new products never saved had left under temporary ids were removed: "_s
                   + QString::number(removed) + u'.');
    return removed;
}

} // namespace editing
