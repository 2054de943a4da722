/*
 * Manages a product's related-category rows. The picker's caption carries the product id in
 * brackets and the category type in braces. pickerCaption writes these and pickerTargetOf reads
 * them back. addRelatedCategories uses the type to choose between laptop-tree and accessory-tree
 * lookups, then inserts one row for each checked node it finds. Both delete functions check the
 * grid's row count, and where needed its selection, then ask before running the statement.
 */
#include "categories/related_categories.h"

#include "categories/category_links_sql.h"
#include "categories/category_operations.h"
#include "categories/category_texts.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace categories {

QStringList relatedCategoryCaptions()
{
    // Six captions, one for each column of the manager's grid.
    return {u"ID"_s, u"Product ID"_s, u"Product Type ID"_s, u"Category ID"_s, u"Category Type ID"_s,
            u"Category Name"_s};
}

QString relatedCategoriesListing(const QString& productId)
{
    // Only the statement text is returned; the caller runs it.
    return links_sql::selectRelatedCategories(productId);
}

QString textBetween(const QString& text, QChar open, QChar close)
{
    // The close character is searched for only after the open one: "a[12]b" gives start 1 and end
    // 4, so mid(2, 2) is "12".
    const qsizetype start = text.indexOf(open);
    if (start < 0)
        return {};
    const qsizetype end = text.indexOf(close, start + 1);
    if (end < 0)
        return {};
    return text.mid(start + 1, end - start - 1);
}

QString pickerCaption(const QString& productId, Table table)
{
    const bool stuff = table == Table::Stuff;
    // For example, product "57" in Table::Stuff gives "... [57] {1}". The fixed text has no
    // bracket or brace before the id, so textBetween finds these first.
    return (stuff ? u"Add New Category (Kiegészítők és egyéb kategóriák) ["_s
                  : u"Add New Category (Laptop, Minden egyben PC, Tablet) ["_s)
        + productId + (stuff ? u"] {1}"_s : u"] {0}"_s);
}

PickerTarget pickerTargetOf(const QString& caption)
{
    return {textBetween(caption, u'[', u']'), textBetween(caption, u'{', u'}')};
}

int addRelatedCategories(shell::Connection& connection, shell::Interaction& io, const QString& caption,
                         const CategoryTree& tree, const QList<CategoryTree::NodeId>& checked)
{
    const PickerTarget target = pickerTargetOf(caption);
    // A caption without a "{0}" or "{1}" type adds nothing and returns 0.
    if (target.type != u"0"_s && target.type != u"1"_s)
        return 0;
    const Table table = target.type == u"1"_s ? Table::Stuff : Table::Laptop;
    shell::Query query(connection);
    int added = 0;
    for (const CategoryTree::NodeId node : checked) {
        const int level = tree.level(node);
        // A root node is looked up with parent "-1". A deeper node's parent is found by the parent
        // node's text one level up, through the accessory-tree lookup when the table is Stuff.
        QString parentId = u"-1"_s;
        if (level > 0) {
            const QString parentName = tree.text(tree.parent(node));
            parentId = table == Table::Stuff ? GetCategoryIDFromNameAndLevel2(io, query, parentName, level - 1)
                                             : GetCategoryIDFromNameAndLevel(io, query, parentName, level - 1);
        }
        const std::optional<QString> id = shell::firstValue(
            io, query, links_sql::selectCategoryIdByNameLevelAndParent(table, tree.text(node), level, parentId));
        // A failed lookup or no match skips the node. Only inserts that succeed are counted.
        if (!id || id->isEmpty())
            continue;
        if (shell::RunQuery(io, query, links_sql::insertRelatedCategory(target.productId, *id, target.type,
                                                                        tree.text(node))))
            ++added;
    }
    return added;
}

bool deleteRelatedCategory(shell::Connection& connection, shell::Interaction& io, int rowCount,
                           const QString& relatedId)
{
    // An empty grid is refused first, then a missing current row, then a No to the question, each
    // before any statement.
    if (rowCount == 0) {
        io.message(texts::noRecordsInTheDatabase);
        return false;
    }
    if (relatedId.isEmpty()) {
        io.message(texts::noRecordsSelected);
        return false;
    }
    if (!io.confirmDestructive(texts::askDeleteRelatedCategory))
        return false;
    shell::Query query(connection);
    return shell::RunQuery(io, query, links_sql::deleteRelatedCategory(relatedId));
}

bool deleteAllRelatedCategories(shell::Connection& connection, shell::Interaction& io, int rowCount,
                                const QString& productId)
{
    // DELETE ALL needs no selection, only listed rows and a Yes.
    if (rowCount == 0) {
        io.message(texts::noRecordsInDatabase);
        return false;
    }
    if (!io.confirmDestructive(texts::askDeleteAllRelatedCategories))
        return false;
    shell::Query query(connection);
    return shell::RunQuery(io, query, links_sql::deleteAllRelatedCategories(productId));
}

} // namespace categories
