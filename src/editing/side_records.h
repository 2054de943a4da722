#pragma once

#include <optional>

#include <QList>
#include <QString>

namespace shell {
class Connection;
class Interaction;
class Query;
} // namespace shell

// How many rows a product has in each side table (the captions of the record window's
// sub-record buttons), and the copies of its side rows a clone starts with.
namespace editing {

// Each count gives the number of rows as text, "0" when there are none or when it
// could not be made. They share the caller's connection.
QString CountAssignedCategories(shell::Connection& connection, const QString& id);
QString CountAssignedBlogs(shell::Connection& connection, const QString& id);
QString CountAssignedExtraJellemzok(shell::Connection& connection, const QString& id);
QString CountAssignedModules(shell::Connection& connection, const QString& id);
QString CountAssignedCustomFields(shell::Connection& connection, const QString& id);
QString CountAssignedExtraProperties(shell::Connection& connection, const QString& id);
QString CountAssignedDescriptions(shell::Connection& connection, const QString& id);
QString CountAssignedRelatedProducts(shell::Connection& connection, const QString& id);
// Related categories and category assignments together.
QString CountAssignedCategories2(shell::Connection& connection, const QString& id);
QString CountAssignedParameters(shell::Connection& connection, const QString& id);

struct SideRecordCount {
    QString function; // "CountAssignedCategories", …
    QString count;
};

// All ten, in the order above; complete is false when some statement failed (its
// part counted as nothing).
struct SideRecordCounts {
    QList<SideRecordCount> counts;
    bool complete = true;
};
SideRecordCounts countSideRecords(shell::Connection& connection, const QString& id);

// The copiers: the source product's rows of one kind copied under temporaryId, in the
// order listed, on the caller's query. Every failed statement is reported and the next
// row still copied; a failed list ends that copier. False when a statement failed.
bool CreateDummyCategories(shell::Query& query, shell::Interaction& io, const QString& sourceId,
                           const QString& temporaryId);
bool CreateDummySiteSpecificProperties(shell::Query& query, shell::Interaction& io, const QString& sourceId,
                                       const QString& temporaryId);
// The rows of modules_hu, modules_sk and modules_cz, each into its own table.
bool CreateDummyModules(shell::Query& query, shell::Interaction& io, const QString& sourceId,
                        const QString& temporaryId);
bool CreateDummyCustomFields(shell::Query& query, shell::Interaction& io, const QString& sourceId,
                             const QString& temporaryId);
bool CreateDummyBlogs(shell::Query& query, shell::Interaction& io, const QString& sourceId,
                      const QString& temporaryId);
bool CreateDummyRelatedProducts(shell::Query& query, shell::Interaction& io, const QString& sourceId,
                                const QString& temporaryId);

// All six in the order the Clone command runs them; false when a statement failed.
bool copySideRecords(shell::Query& query, shell::Interaction& io, const QString& sourceId,
                     const QString& temporaryId);

} // namespace editing
