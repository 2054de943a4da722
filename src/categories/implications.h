#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

#include "categories/category_tree.h"
#include "categories/theme_association.h"

namespace shell {
class Connection;
class Interaction;
class Query;
} // namespace shell

// Implications: membership in any trigger category implies membership in an
// implicated root category. The themes that use them read them (theme_association).
namespace categories {

// The Implication Manager grid's captions, column by column.
QStringList implicationCaptions();
// The grid's rows as texts; nullopt when the statement failed (reported).
std::optional<QList<QStringList>> implicationListing(shell::Connection& connection, shell::Interaction& io);

// The "Implicated Category:" choices: "Select", then every root as "name|id", newest first.
QStringList implicatedCategoryChoices(shell::Interaction& io, shell::Query& query);
// The name and id of a "name|id" choice; nullopt for "Select" or anything without an id.
std::optional<std::pair<QString, QString>> implicatedCategoryOf(const QString& choice);

// Every node of the tree that shows a trigger of the implicated category: all nodes of
// the trigger's name and level, not only the first. Failing statements are reported.
QList<CategoryTree::NodeId> Load_implications(shell::Interaction& io, shell::Query& query, const CategoryTree& tree,
                                              const QString& parentId);

enum class ImplicationSave {
    Refused, // told why: no implicated category, or an empty tree
    Failed,  // a statement failed (reported): the old triggers are in place
    Saved,
};
// SAVE: the implicated category's triggers become the checked nodes' categories (found
// by text and level), all in one transaction.
ImplicationSave saveImplications(shell::Connection& connection, shell::Interaction& io, const QString& choice,
                                 const CategoryTree& tree, const QList<CategoryTree::NodeId>& checked);
// The command line's set: the category's triggers become triggerIds, in one
// transaction. Empty when done; otherwise why not (a failed statement is reported too).
QString setImplications(shell::Connection& connection, shell::Interaction& io, const QString& categoryId,
                        const QStringList& triggerIds);
// After a save: asks, and on Yes runs the themes that read implications ("Ultrabook"
// and "Üzleti laptop") over every product.
void offerImplicationFix(shell::Connection& connection, shell::Interaction& io, const ObserverFactory& observers);
// The two themes that read implications.
QList<int> implicationThemes();

// DELETE: every trigger of the implicated category, after the question. rowCount and
// parentId are the grid's (parentId empty: no current row). True when deleted.
bool deleteImplications(shell::Connection& connection, shell::Interaction& io, int rowCount,
                        const QString& parentId);

} // namespace categories
