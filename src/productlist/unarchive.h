#pragma once

#include <QString>
#include <QStringList>

namespace shell {
class Connection;
class Interaction;
class Progress;
} // namespace shell

// Moving archived products back into the catalogue.
namespace productlist {

struct UnarchiveOutcome {
    QStringList restored;   // ids moved back, in the order given
    QStringList notArchived; // ids the archive does not hold
    QStringList skipped;    // one line per product left in the archive and why (id or serial taken)
    int failedProducts = 0; // a statement failed: that product stayed in the archive, whole
    int errors = 0;         // failed statements (reported)
    QString refused;        // another command holds the catalogue: nothing was done
};

// Moves each archived product back with its side rows, each in one transaction under
// the catalogue lock: the product row and every archived side row return under their
// own keys (a side row whose key a new row took meanwhile gets a new key), categories
// its assignments name that the archive run removed come back from archive_categories
// (with their parents), the archive copies go, and the product is marked A. A product
// whose id or serial a live product holds meanwhile is told and stays in the archive.
UnarchiveOutcome unarchiveProducts(shell::Interaction& io, shell::Connection& connection, const QStringList& ids,
                                   shell::Progress& progress);

// The closing message of a run.
QString unarchiveFinishedText(const UnarchiveOutcome& outcome);

// The window's "Unarchive Products...": asks for the ids (blanks or commas between
// them), then moves them back and says how it went. True when something was restored.
bool unarchiveCommand(shell::Interaction& io, shell::Connection& connection);

namespace texts {
inline const QString unarchiveCaption = QStringLiteral("Progress (Unarchiving products...)");
inline const QString unarchiveTitle = QStringLiteral("Unarchive Products");
inline const QString unarchivePrompt =
    QStringLiteral("Ids of the archived products to move back (blanks or commas between them):");
QString notArchivedText(const QString& id);
QString idTakenText(const QString& id);
QString serialTakenText(const QString& id, const QString& serial, const QString& holder);
} // namespace texts

} // namespace productlist
