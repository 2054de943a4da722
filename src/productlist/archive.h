#pragma once

#include <functional>

#include <QString>
#include <QStringList>

namespace shell {
class Connection;
class Interaction;
class Progress;
class Query;
} // namespace shell

// Moving products and unused categories into the archive_ tables.
namespace productlist {

// Copies the current row of query into "archive_" + table; the statement goes to the
// log first. False when the copy failed (already reported).
bool MoveRecord(shell::Interaction& io, shell::Query& query, const QString& table, shell::Progress* log);

// Copies one category into archive_categories unless it is there.
bool MoveCat(shell::Interaction& io, shell::Query& query, const QString& id);

struct ArchiveOutcome {
    int archived = 0;
    int failedProducts = 0; // their copies were undone and every row kept
    int categoriesArchived = 0; // moved to archive_categories and removed
    int errors = 0;         // failed statements, those of failed products included
    QString refused;        // another command holds the catalogue: nothing was done
};

// Archives the products and their side rows (their A and B markers go), then keeps only the categories that a
// remaining product uses. Each product moves in one transaction (its archive copies
// and its deletes); a product a stopped run left in both tables is finished. A
// category is deleted only when its archive copy is there. Runs under the catalogue lock.
ArchiveOutcome archiveProducts(shell::Interaction& io, shell::Connection& connection, const QStringList& ids,
                               shell::Progress& progress);
// The closing message of an archive run.
QString archiveFinishedText(const ArchiveOutcome& outcome);

// "ARCHIVE THIS RECORD(S)": ids are the selected rows' ids (empty: none).
void archiveCommand(shell::Interaction& io, shell::Connection& connection,
                    const std::function<QStringList()>& selectedIds);

// "Archive Categories That are not used". Returns the number of failed statements.
int archiveUnusedCategories(shell::Interaction& io, shell::Connection& connection);

} // namespace productlist
