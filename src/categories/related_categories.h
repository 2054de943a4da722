#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "categories/category_reader.h"
#include "categories/category_tree.h"

namespace shell {
class Connection;
class Interaction;
} // namespace shell

// A product's related categories: categories of the laptop or the accessory tree that
// the shop shows as links beside the product.
namespace categories {

// The manager's grid captions, column by column.
QStringList relatedCategoryCaptions();
// The manager's listing of a product's rows.
QString relatedCategoriesListing(const QString& productId);

// The text between the first open and the next close character; empty without them.
QString textBetween(const QString& text, QChar open, QChar close);

// The picker's caption carries what it adds: the product in "[id]" and the category
// type in "{0}" (laptop tree) or "{1}" (accessory tree).
QString pickerCaption(const QString& productId, Table table);
struct PickerTarget {
    QString productId;
    QString type; // "0" or "1"; anything else adds nothing
};
PickerTarget pickerTargetOf(const QString& caption);

// SELECT in the picker: a related category for every checked node whose category is
// found by name, level and parent. Returns how many rows were added; failing
// statements are reported and the next node is tried.
int addRelatedCategories(shell::Connection& connection, shell::Interaction& io, const QString& caption,
                         const CategoryTree& tree, const QList<CategoryTree::NodeId>& checked);

// DELETE (relatedId empty: no current row) and DELETE ALL, each after its question and
// guarded by the grid's row count. True when deleted.
bool deleteRelatedCategory(shell::Connection& connection, shell::Interaction& io, int rowCount,
                           const QString& relatedId);
bool deleteAllRelatedCategories(shell::Connection& connection, shell::Interaction& io, int rowCount,
                                const QString& productId);

} // namespace categories
