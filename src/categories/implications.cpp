/*
 * Reads and writes implications, where each implicated root category has a set of trigger
 * categories. The listing, the choices and the tree loading read through links_sql statements.
 * saveImplications (the manager's SAVE) and setImplications (the command line) both end in
 * replaceTriggers. That call deletes the category's trigger rows and inserts the new ones inside
 * one shell::Transaction, so a failed step returns before the commit. Choices travel as "name|id"
 * strings that implicatedCategoryOf splits back apart. deleteImplications removes the triggers
 * after a question, outside any transaction.
 */
#include "categories/implications.h"

#include <functional>

#include "categories/category_links_sql.h"
#include "categories/category_operations.h"
#include "categories/category_texts.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/transaction.h"

using namespace Qt::StringLiterals;

namespace categories {

namespace {

// A failed transaction start or commit goes to the query-error box like a statement.
bool reportTransaction(shell::Interaction& io, shell::Transaction& transaction, bool ok)
{
    // No statement is involved, so the SQL text is empty. ok is returned unchanged so that callers
    // can test and report in one expression.
    if (!ok)
        shell::Exception_Found(io, QString(), transaction.errorText());
    return ok;
}

// Replaces the implicated category's triggers; false when anything failed (reported),
// and then nothing changed.
bool replaceTriggers(shell::Connection& connection, shell::Interaction& io, const QString& parentId,
                     const QString& parentName, const std::function<std::optional<QStringList>(shell::Query&)>& triggers)
{
    shell::Transaction transaction(connection);
    // A transaction that could not be started is reported, and nothing is deleted.
    if (!reportTransaction(io, transaction, transaction.isActive()))
        return false;
    shell::Query query(connection);
    // All current triggers of parentId go first. An empty trigger list therefore leaves the
    // category with none once committed.
    if (!shell::RunQuery(io, query, links_sql::deleteImplications(parentId)))
        return false;
    // The callback runs after the delete and shares its query, so its own lookups happen inside
    // the transaction. A nullopt result stops the work before the commit.
    const std::optional<QStringList> ids = triggers(query);
    if (!ids)
        return false;
    for (const QString& id : *ids) {
        if (!shell::RunQuery(io, query, links_sql::insertImplication(parentId, parentName, id)))
            return false; // rolled back: the old triggers stay
    }
    // A failed commit is reported and gives false, like a failed statement.
    return reportTransaction(io, transaction, transaction.commit());
}

} // namespace

QStringList implicationCaptions()
{
    // Four captions, one for each of the four columns implicationListing puts in every row.
    return {u"ID"_s, u"Parent Category"_s, u"Parent Category ID"_s, u"Child Categories"_s};
}

std::optional<QList<QStringList>> implicationListing(shell::Connection& connection, shell::Interaction& io)
{
    shell::Query query(connection);
    if (!shell::RunQuery(io, query, links_sql::selectImplicationListing()))
        return std::nullopt;
    QList<QStringList> rows;
    // Each row holds the texts of result columns 0 to 3, in the statement's order.
    while (query.next())
        rows.append({query.text(0), query.text(1), query.text(2), query.text(3)});
    return rows;
}

QStringList implicatedCategoryChoices(shell::Interaction& io, shell::Query& query)
{
    // The placeholder always comes first. If the statement fails, it is the only choice.
    QStringList choices{texts::implicationSelect};
    if (shell::RunQuery(io, query, links_sql::selectImplicationRoots())) {
        while (query.next())
            choices.append(query.text(0) + u'|' + query.text(1));
    }
    return choices;
}

std::optional<std::pair<QString, QString>> implicatedCategoryOf(const QString& choice)
{
    // Splitting at the last bar keeps a name that itself holds a bar: "A|B|42" gives name "A|B"
    // and id "42". Both "Select" (no bar) and "Ultrabook|" (nothing after the bar) give nullopt.
    const qsizetype bar = choice.lastIndexOf(u'|');
    if (bar < 0 || bar + 1 == choice.size())
        return std::nullopt;
    return std::pair{choice.left(bar), choice.mid(bar + 1)};
}

QList<CategoryTree::NodeId> Load_implications(shell::Interaction& io, shell::Query& query, const CategoryTree& tree,
                                              const QString& parentId)
{
    // The child ids are collected first because the same query is reused for each child's lookup,
    // which replaces its result set.
    if (!shell::RunQuery(io, query, links_sql::selectImplicationChildren(parentId)))
        return {};
    QStringList children;
    while (query.next())
        children.append(query.text(0));
    QList<CategoryTree::NodeId> nodes;
    for (const QString& child : children) {
        // A child whose lookup fails or finds no row is skipped, and the rest are still matched.
        if (!shell::RunQuery(io, query, links_sql::selectCategoryNameAndLevel(child)) || !query.next())
            continue;
        const QString name = query.text(0);
        const int level = query.value(1).toInt();
        // Every node in display order with the child's level and text is taken, so two series of
        // one name are both ticked. The contains check keeps a node from being added twice when
        // two children share a name and level.
        for (const CategoryTree::NodeId node : tree.displayOrder()) {
            if (tree.level(node) == level && tree.text(node) == name && !nodes.contains(node))
                nodes.append(node);
        }
    }
    return nodes;
}

ImplicationSave saveImplications(shell::Connection& connection, shell::Interaction& io, const QString& choice,
                                 const CategoryTree& tree, const QList<CategoryTree::NodeId>& checked)
{
    const std::optional<std::pair<QString, QString>> implicated = implicatedCategoryOf(choice);
    if (!implicated) {
        io.message(texts::noImplicatedCategory);
        return ImplicationSave::Refused;
    }
    // An empty tree is refused before any statement, so the old triggers cannot be wiped by a save
    // with nothing to tick.
    if (tree.isEmpty()) {
        io.message(texts::noTriggerCategories);
        return ImplicationSave::Refused;
    }
    const auto triggers = [&](shell::Query& query) -> std::optional<QStringList> {
        // The category a node shows, so that of two series of one name the ticked one is
        // stored (a lookup by name and level would store the newest twice); a node
        // without its row falls back to that lookup.
        QStringList ids;
        for (const CategoryTree::NodeId node : checked) {
            // A node that carries its row's id (0 or more) uses that id. Otherwise the
            // name-and-level lookup is used, and a result of "-1" (not found) is skipped.
            const QString id = tree.categoryId(node) >= 0
                ? QString::number(tree.categoryId(node))
                : GetCategoryIDFromNameAndLevel(io, query, tree.text(node), tree.level(node));
            if (id != u"-1"_s && !ids.contains(id))
                ids.append(id);
        }
        return ids;
    };
    // The pair holds the name first and the id second, so the id goes in as parentId.
    return replaceTriggers(connection, io, implicated->second, implicated->first, triggers) ? ImplicationSave::Saved
                                                                                          : ImplicationSave::Failed;
}

QString setImplications(shell::Connection& connection, shell::Interaction& io, const QString& categoryId,
                        const QStringList& triggerIds)
{
    shell::Query query(connection);
    // nullopt means the statement failed. A successful read with no row is told apart by the query
    // size below.
    const std::optional<QString> name = shell::firstValue(io, query, links_sql::selectCategoryName(categoryId));
    if (!name)
        return u"the category could not be read"_s;
    if (!query.isActive() || query.size() == 0)
        return u"no category with id "_s + categoryId;
    // Every trigger id is checked before anything changes, so an unknown id is rejected and the
    // old triggers stay untouched.
    for (const QString& trigger : triggerIds) {
        const std::optional<QString> found = shell::firstValue(io, query, links_sql::selectCategoryName(trigger));
        if (!found)
            return u"the category could not be read"_s;
        if (query.size() == 0)
            return u"no category with id "_s + trigger;
    }
    // The ids are stored as given; the lambda does not use the query.
    const auto triggers = [&](shell::Query&) -> std::optional<QStringList> { return triggerIds; };
    if (!replaceTriggers(connection, io, categoryId, *name, triggers))
        return u"the triggers were not changed"_s;
    // An empty string tells the caller the change was made.
    return {};
}

QList<int> implicationThemes()
{
    // These are the two theme numbers whose rule in fixAssociations asks hasImpliedCategory.
    return {8, 9};
}

void offerImplicationFix(shell::Connection& connection, shell::Interaction& io, const ObserverFactory& observers)
{
    if (io.confirm(texts::askImplicationFix))
        fixAssociations(implicationThemes(), {}, connection, io, observers);
}

bool deleteImplications(shell::Connection& connection, shell::Interaction& io, int rowCount, const QString& parentId)
{
    // The checks run in order: rows listed, a current row, then the question. Each refusal returns
    // false before any statement.
    if (rowCount == 0) {
        io.message(texts::noRecordsListed);
        return false;
    }
    if (parentId.isEmpty()) {
        io.message(texts::noRecordSelected);
        return false;
    }
    if (!io.confirmDestructive(texts::askDeleteImplications))
        return false;
    shell::Query query(connection);
    return shell::RunQuery(io, query, links_sql::deleteImplications(parentId));
}

} // namespace categories
