#include "categories/category_operations.h"

#include <algorithm>

#include "categories/category_sql.h"
#include "categories/category_texts.h"
#include "common/text.h"
#include "common/text_ci.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace categories {

namespace {

// The levels every load reads; a tree may go deeper, and its deeper levels are read
// for as long as they hold categories.
constexpr int usualDeepestLevel = 10;
using NodeId = CategoryTree::NodeId;

// A failed statement's report with the operation's own sentence after the server's.
bool runNoted(shell::Interaction& io, shell::Query& query, const QString& sql, const QString& note)
{
    if (query.exec(sql))
        return true;
    shell::Exception_Found(io, sql, query.errorText() + u"\r\r"_s + note);
    return false;
}

// The first column of the first row; nullopt when the statement failed (reported),
// "-1" when there is no row.
std::optional<QString> firstId(shell::Interaction& io, shell::Query& query, const QString& sql)
{
    return shell::firstValue(io, query, sql, u"-1"_s);
}

// One row into the tree: a root, or a child of the first node of its parent's name one
// level up; a row whose parent is not in the tree is left out.
void placeRow(CategoryTree& tree, const CategoryRow& row, int level, const std::optional<QString>& parentName,
              shell::Interaction& io, const LoadProgress& progress)
{
    if (progress)
        progress(u"Getting Category: "_s + row.name);
    io.pump();
    if (level == 0) {
        tree.addRoot(row.name, row.id);
        return;
    }
    if (!parentName)
        return;
    const NodeId parent = tree.find(*parentName, level - 1);
    if (parent != CategoryTree::noNode)
        tree.addChild(parent, row.name, row.id);
}

void addRows(CategoryTree& tree, const QList<CategoryRow>& rows, CategoryReader& reader,
             const LoadProgress& progress)
{
    // Only the rows a level's statement would return: roots have the parent -1,
    // deeper rows a parent id above -1.
    QHash<qint64, qsizetype> byId;
    byId.reserve(rows.size());
    int deepest = usualDeepestLevel;
    for (const CategoryRow& row : rows)
        deepest = std::max(deepest, row.level);
    // A row can hang no deeper than the rows above it; a wild level is left out.
    deepest = std::min<qsizetype>(deepest, usualDeepestLevel + rows.size());
    QList<QList<qsizetype>> byLevel(deepest + 1);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const CategoryRow& row = rows.at(i);
        byId.insert(row.id, i);
        if (row.level == 0 ? row.parentId == -1 : row.level > 0 && row.level <= deepest && row.parentId > -1)
            byLevel[row.level].append(i);
    }
    shell::Interaction& io = reader.interaction();
    for (int level = 0; level <= deepest; ++level) {
        for (qsizetype i : byLevel[level]) {
            const CategoryRow& row = rows.at(i);
            std::optional<QString> parentName;
            if (const auto parentRow = byId.constFind(row.parentId); level > 0 && parentRow != byId.constEnd())
                parentName = rows.at(*parentRow).name;
            placeRow(tree, row, level, parentName, io, progress);
        }
    }
}

} // namespace

bool LoadCategories(CategoryTree& tree, int mode, const QString& productId, CategoryReader& reader,
                    const LoadProgress& progress)
{
    tree.clear();
    if (mode == AllCategories || mode == AccessoryCategories) {
        // The whole table in one statement; parents are then found in memory.
        const std::optional<QList<CategoryRow>> rows =
            reader.allRows(mode == AccessoryCategories ? Table::Stuff : Table::Laptop);
        if (!rows)
            return false;
        addRows(tree, *rows, reader, progress);
        return true;
    }
    if (mode != ProductCategories)
        return true;
    bool ok = true;
    shell::Interaction& io = reader.interaction();
    bool deeper = true;
    for (int level = 0; level <= usualDeepestLevel || deeper; ++level) {
        const std::optional<QList<CategoryRow>> rows = reader.productRows(productId, level);
        deeper = rows && !rows->isEmpty();
        if (!rows) {
            ok = false;
            continue;
        }
        for (const CategoryRow& row : *rows) {
            std::optional<QString> parentName;
            if (level > 0) {
                if (const std::optional<CategoryRow> parentRow = reader.row(row.parentId))
                    parentName = parentRow->name;
            }
            placeRow(tree, row, level, parentName, io, progress);
        }
    }
    return ok;
}

int GetIdxFromTreeViewByName(const CategoryTree& tree, const QString& name, int level)
{
    return tree.indexOf(tree.find(name, level));
}

int GetCategoryIndex(const CategoryTree& tree, const QString& name, int level)
{
    return GetIdxFromTreeViewByName(tree, name, level);
}

QString GetCategoryPath(const CategoryTree& tree, int index, shell::Interaction& io)
{
    if (tree.isEmpty()) {
        io.message(texts::noCategoryYet);
        return {};
    }
    const NodeId node = tree.nodeAt(index);
    if (node == CategoryTree::noNode) {
        io.message(texts::noSelection);
        return {};
    }
    return tree.path(node);
}

QString GetCategoryIDFromNameAndLevel(shell::Interaction& io, shell::Query& query, const QString& name, int level)
{
    return firstId(io, query,
                      category_sql::selectIdByNameAndLevel(tableName(Table::Laptop), name, QString::number(level)))
        .value_or(u"-1"_s);
}

QString GetCategoryIDFromNameAndLevel2(shell::Interaction& io, shell::Query& query, const QString& name, int level)
{
    return firstId(io, query,
                      category_sql::selectIdByNameAndLevel(tableName(Table::Stuff), name, QString::number(level)))
        .value_or(u"-1"_s);
}

QString GetCategoryIDFromNameAndLevelAndParentID(shell::Interaction& io, shell::Query& query, const QString& name,
                                                 int level, const QString& parentId)
{
    return firstId(io, query,
                      category_sql::selectIdByNameLevelAndParent(name, QString::number(level), parentId))
        .value_or(u"-1"_s);
}

void AddNewCategory(CategoryTree& tree, const QString& path, const QString& productId,
                    shell::Connection& connection, shell::Interaction& io)
{
    if (path.isEmpty()) {
        io.message(texts::emptyPath);
        return;
    }
    const QStringList elements = common::StringExtract(path, u'~');
    if (!connection.ensureOpen()) {
        io.message(QString());
        return;
    }
    shell::Query query(connection);
    NodeId parent = CategoryTree::noNode;
    for (int level = 0; level < elements.size(); ++level) {
        const QString& name = elements.at(level);
        const QString id = GetCategoryIDFromNameAndLevel(io, query, name, level);
        // No row for the name: an assignment would point at nothing, so none is written.
        if (id != u"-1"_s && shell::RunQuery(io, query, category_sql::selectAssignment(productId, id))
            && !query.next())
            shell::RunQuery(io, query, category_sql::insertAssignment(productId, id));
        NodeId node = tree.find(name, level);
        if (node == CategoryTree::noNode)
            node = level == 0 ? tree.addRoot(name, id.toLongLong()) : tree.addChild(parent, name, id.toLongLong());
        parent = node;
    }
}

void DeleteChilds(CategoryTree& tree, NodeId node, int mode, const QString& productId,
                  shell::Connection& connection, shell::Interaction& io)
{
    if (!tree.contains(node))
        return;
    shell::Query query(connection);
    const QList<NodeId> children = tree.children(node);
    for (NodeId child : children) {
        DeleteChilds(tree, child, mode, productId, connection, io);
        const std::optional<QString> id = firstId(
            io, query,
            category_sql::selectIdByNameAndLevel(tableName(Table::Laptop), tree.text(child),
                                                 QString::number(tree.level(child))));
        // A row the statement could not remove stays in the view, as a reload would show it.
        if (!id)
            continue;
        if (*id == u"-1"_s)
            io.message(texts::leafNotFound);
        else if (!shell::RunQuery(io, query,
                                  mode == 0 ? category_sql::deleteCategory(*id)
                                            : category_sql::deleteAssignment(*id, productId)))
            continue;
        tree.remove(child);
    }
}

bool DeleteEntry(CategoryTree& tree, NodeId node, int mode, const QString& productId,
                 shell::Connection& connection, shell::Interaction& io)
{
    if (!tree.contains(node))
        return false;
    // Without a session, or after a failed statement, the node stays: the view shows
    // what the database still holds.
    if (!connection.ensureOpen()) {
        io.message(texts::notConnectedToServer);
        return false;
    }
    shell::Query query(connection);
    const QString sql = category_sql::selectIdByNameAndLevel(tableName(Table::Laptop), tree.text(node),
                                                             QString::number(tree.level(node)));
    if (!runNoted(io, query, sql, texts::entryLookupFailed))
        return false;
    if (query.next()) {
        const QString id = query.text(0);
        if (!runNoted(io, query,
                      mode == 0 ? category_sql::deleteCategory(id) : category_sql::deleteAssignment(id, productId),
                      texts::entryDeleteFailed))
            return false;
    } else {
        io.message(texts::entryNotFound);
    }
    tree.remove(node);
    return true;
}

namespace {

// Looks the parent up (a root has -1) and inserts the row; the node's key, or -1 when
// nothing was inserted. A parent that could not be read gets no child row: one under
// -1 would never be shown again.
std::optional<qint64> insertCategoryRow(const QString& name, int level, const CategoryTree& tree,
                                        NodeId parentNode, shell::Connection& connection, shell::Interaction& io)
{
    shell::Query query(connection);
    QString parentId = u"-1"_s;
    if (parentNode != CategoryTree::noNode) {
        if (!runNoted(io, query,
                      category_sql::selectParentId(tree.text(parentNode), QString::number(tree.level(parentNode))),
                      texts::parentLookupFailed))
            return std::nullopt;
        if (query.next())
            parentId = query.text(0);
    }
    if (!runNoted(io, query, category_sql::insertCategory(name, QString::number(level), parentId),
                  texts::insertFailed))
        return std::nullopt;
    return connection.lastInsertId();
}

// The node appears only once its row is in the database.
NodeId addCategory(CategoryTree& tree, NodeId parentNode, const QString& name, const QString& notConnected,
                   shell::Connection& connection, shell::Interaction& io)
{
    if (!connection.ensureOpen()) {
        io.message(notConnected);
        return CategoryTree::noNode;
    }
    const int level = parentNode == CategoryTree::noNode ? 0 : tree.level(parentNode) + 1;
    const std::optional<qint64> id = insertCategoryRow(name, level, tree, parentNode, connection, io);
    if (!id)
        return CategoryTree::noNode;
    return parentNode == CategoryTree::noNode ? tree.addRoot(name, *id) : tree.addChild(parentNode, name, *id);
}

} // namespace

NodeId AddItem(CategoryTree& tree, NodeId selected, const QString& name, shell::Connection& connection,
               shell::Interaction& io)
{
    if (name.isEmpty())
        return CategoryTree::noNode;
    const NodeId parentNode = tree.contains(selected) ? tree.parent(selected) : CategoryTree::noNode;
    return addCategory(tree, parentNode, name, u"You are not connected to the database"_s, connection, io);
}

NodeId AddChildItem(CategoryTree& tree, NodeId selected, const QString& name, shell::Connection& connection,
                    shell::Interaction& io)
{
    if (!tree.contains(selected)) {
        io.message(u"Nincs kijelölve elem ezért nemtudom hova rakjam az új elemet!"_s);
        return CategoryTree::noNode;
    }
    if (name.isEmpty())
        return CategoryTree::noNode;
    return addCategory(tree, selected, name, u"You are not connected to database"_s, connection, io);
}

bool EditItem(CategoryTree& tree, NodeId selected, const QString& newName, shell::Connection& connection,
              shell::Interaction& io)
{
    if (!tree.contains(selected)) {
        io.message(texts::noSelection);
        return false;
    }
    if (newName.isEmpty())
        return false;
    if (!connection.ensureOpen()) {
        io.message(texts::notConnectedToServer);
        return false;
    }
    shell::Query query(connection);
    const QString level = QString::number(tree.level(selected));
    // A failing lookup is not reported, but the name stays: the row may still carry it.
    if (!query.exec(category_sql::selectIdAndParent(tree.text(selected), level)))
        return false;
    // A name the database does not have is renamed in the view only.
    if (query.next()
        && !runNoted(io, query, category_sql::renameCategory(newName, query.text(0), level, query.text(1)),
                     texts::renameFailed))
        return false;
    tree.setText(selected, newName);
    return true;
}

QString EnterElem(shell::Interaction& io, const QString& defaultText)
{
    for (;;) {
        const QString answer = shell::inputBox(io, texts::enterElemTitle, texts::enterElemPrompt, defaultText);
        if (answer.isEmpty())
            continue;
        return common::sameTextCI(answer, u"exit"_s) ? QString() : answer;
    }
}

QStringList SeriesNames(shell::Interaction& io, shell::Query& query, const QStringList& manufacturers)
{
    if (!shell::RunQuery(io, query, category_sql::selectSeriesNames()))
        return {};
    QStringList names;
    while (query.next())
        names.append(query.text(0));
    // Ordered ignoring case, texts equal but for case by code units; only exact repeats go.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int ci = a.compare(b, Qt::CaseInsensitive);
        return ci != 0 ? ci < 0 : a < b;
    });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (QString& name : names) {
        for (const QString& manufacturer : manufacturers) {
            if (common::containsCI(name, manufacturer))
                name = common::removeCI(name, manufacturer);
        }
        name = common::trim(name);
    }
    return names;
}

} // namespace categories
