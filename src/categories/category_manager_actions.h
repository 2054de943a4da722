#pragma once

#include <QString>

#include "categories/category_tree.h"

namespace shell {
class Connection;
class Interaction;
} // namespace shell

// What the category manager's buttons do, apart from showing it: the window only
// passes its trees, its selection and the product it was opened for.
namespace categories {

struct CatInfo;

// "Delete Item" in the category tree: a node with children is deleted with them only
// when the user agrees.
void DeleteItem(CategoryTree& tree, CategoryTree::NodeId selected, shell::Connection& connection,
                shell::Interaction& io);

// "Delete" in the product's tree: the product leaves the selected category and every
// category below it, after a confirmation.
void DeleteAssigned(CategoryTree& assignedTree, CategoryTree::NodeId selected, const QString& productId,
                    shell::Connection& connection, shell::Interaction& io);

// "Delete All": every category assignment of the product, after a confirmation.
void DeleteAll(CategoryTree& assignedTree, const QString& productId, shell::Connection& connection,
               shell::Interaction& io);

// "Quick Search": the first node in display order whose text contains the text,
// ignoring case; noNode for an empty text or no match.
CategoryTree::NodeId QuickSearch(const CategoryTree& tree, const QString& text);

// The "?" message: the facts the inference works from.
QString CatInfoText(const CatInfo& info);

} // namespace categories
