#pragma once

#include <QString>
#include <QStringList>

namespace shell {
class Connection;
class Interaction;
class Query;
} // namespace shell

// The A marker (products changed since the last export) and the B marker (the frozen
// export set), and the flag changes that mark a product.
namespace model {

// Adds the product to a_betu unless it is there, also when another session marks it
// at the same moment. False when a statement failed (already reported).
bool AddToMarkerA(shell::Interaction& io, shell::Query& query, const QString& id);
// The same; with show, the INSERT text goes to label before it runs.
bool AddToABetu(shell::Interaction& io, shell::Query& query, const QString& id, bool show = false,
                QString* label = nullptr);

// table is "a_betu" or "b_betu" (anything else is refused).
bool Truncate_AB_Betu(shell::Interaction& io, shell::Query& query, const QString& table);

// B becomes the A set (newest marker first) and A is emptied, all in one
// transaction: when any step fails nothing changes and A still holds every marker.
// An empty A set leaves B as it is. Runs under the catalogue lock; while another
// command holds it nothing changes and refused says which command that is.
struct CopyOutcome {
    bool ok = false;
    int copied = 0;
    bool nothingToCopy = false;
    QString refused;
};
CopyOutcome Copy_to_B(shell::Interaction& io, shell::Connection& connection);
// The menu command: confirm, copy, closing message.
void copyAToB(shell::Interaction& io, shell::Connection& connection);

// After an export: removes these A marker rows (their a_id) when the user agrees, so
// that a product marked again while the export ran keeps its new marker. Returns the
// number of failed statements. A note (which markers stay, and why) follows the question.
int Delete_A_Markers(shell::Interaction& io, shell::Query& query, const QStringList& markerIds, const QString& site,
                     const QString& note = {});
// "Delete "A" Markers": confirm, then empty A.
void deleteAllAMarkers(shell::Interaction& io, shell::Connection& connection);

// Marker ids in marking order (b: the B set).
QStringList markerIds(shell::Interaction& io, shell::Connection& connection, const QString& table);

// column is "published" or "special"; then the product is marked.
bool ChangePublish(shell::Interaction& io, shell::Query& query, const QString& column, const QString& id,
                   const QString& value);
// value "0" removes the stock row, anything else adds it when absent; then marks.
bool ChangeRaktaron(shell::Interaction& io, shell::Query& query, const QString& id, const QString& value);

// The B set rebuilt from a picture CSV: every line but the header starts with the
// text delimiter and the product's serial, up to the first "/". Returns the number
// of lines that failed or were not such lines.
struct RestoreOutcome {
    int added = 0;
    int rejected = 0;
    int errors = 0;
};
RestoreOutcome restoreBFromPictureCsv(shell::Interaction& io, shell::Connection& connection,
                                      const QString& path);
// The menu command: choose the file, restore, closing message.
void restoreABetu(shell::Interaction& io, shell::Connection& connection, const QString& startDir);

} // namespace model
