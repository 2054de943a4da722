#pragma once

#include <functional>

#include <QString>
#include <QStringList>

#include "categories/category_reader.h"
#include "categories/category_tree.h"

namespace shell {
class Connection;
class Interaction;
class Query;
} // namespace shell

// Loading, searching and editing the category trees, and the id lookups.
namespace categories {

enum LoadMode { AllCategories = 0, ProductCategories = 1, AccessoryCategories = 2 };

// Called with "Getting Category: <name>" for every row loaded.
using LoadProgress = std::function<void(const QString& label)>;

// Fills the tree: mode 0 every laptop category, 1 the product's categories, 2 every
// accessory category. A child hangs under the first node (in display order) with its
// parent's name one level up, so two categories of one name and level share the
// first one's node. False when a statement failed (reported); the tree then holds
// what could be read.
bool LoadCategories(CategoryTree& tree, int mode, const QString& productId, CategoryReader& reader,
                    const LoadProgress& progress = {});

// Absolute index of the first node with exactly this text at this level; -1 when none.
int GetIdxFromTreeViewByName(const CategoryTree& tree, const QString& name, int level);
int GetCategoryIndex(const CategoryTree& tree, const QString& name, int level);

// "Laptop~HP Laptop~HP ProBook" for the node at the index. An empty tree, or an index
// that names no node (nothing selected), is told to the user and gives an empty text.
QString GetCategoryPath(const CategoryTree& tree, int index, shell::Interaction& io);

// Category ids as text, the newest row winning; "-1" when there is none or the
// statement failed (reported).
QString GetCategoryIDFromNameAndLevel(shell::Interaction& io, shell::Query& query, const QString& name, int level);
QString GetCategoryIDFromNameAndLevel2(shell::Interaction& io, shell::Query& query, const QString& name, int level);
QString GetCategoryIDFromNameAndLevelAndParentID(shell::Interaction& io, shell::Query& query, const QString& name,
                                                 int level, const QString& parentId);

// Assigns the product to every category of the "~"-separated path and mirrors the
// path in the product's tree.
void AddNewCategory(CategoryTree& tree, const QString& path, const QString& productId,
                    shell::Connection& connection, shell::Interaction& io);

// Deletes everything below the node, deepest first (mode 0: the categories, mode 1:
// the product's assignments to them); the node itself is the caller's. A node whose
// statement failed stays in the tree.
void DeleteChilds(CategoryTree& tree, CategoryTree::NodeId node, int mode, const QString& productId,
                  shell::Connection& connection, shell::Interaction& io);

// Deletes the node's category (mode 0) or the product's assignment to it (mode 1)
// and removes the node. Without a session or after a failed statement the node
// stays; false then.
bool DeleteEntry(CategoryTree& tree, CategoryTree::NodeId node, int mode, const QString& productId,
                 shell::Connection& connection, shell::Interaction& io);

// The category manager's "AddItem" (a sibling of the selected node, or a new root)
// and "Add Child Item": the category row and its node. Returns the new node, noNode
// when nothing was added (no session, or a statement failed).
CategoryTree::NodeId AddItem(CategoryTree& tree, CategoryTree::NodeId selected, const QString& name,
                             shell::Connection& connection, shell::Interaction& io);
CategoryTree::NodeId AddChildItem(CategoryTree& tree, CategoryTree::NodeId selected, const QString& name,
                                  shell::Connection& connection, shell::Interaction& io);
// "Edit Item" after the new name was asked: renames the row (when it is found) and
// the node. The node keeps its name without a session or when a statement failed;
// false then.
bool EditItem(CategoryTree& tree, CategoryTree::NodeId selected, const QString& newName,
              shell::Connection& connection, shell::Interaction& io);

// Asks for a name until one is given; "exit" in any case gives an empty name.
QString EnterElem(shell::Interaction& io, const QString& defaultText);

// The "Alkategória:" choices: the series names (level 2), distinct and sorted, each
// without the manufacturer names it contains.
QStringList SeriesNames(shell::Interaction& io, shell::Query& query, const QStringList& manufacturers);

} // namespace categories
