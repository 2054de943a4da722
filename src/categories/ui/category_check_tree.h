#pragma once

#include <QHash>
#include <QList>
#include <QTreeWidget>

#include "categories/category_tree.h"

namespace categories {

// A category tree shown with a check box on every node (the implication and
// related-category dialogs).
class CategoryCheckTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CategoryCheckTree(QWidget* parent = nullptr);

    // Shows the tree, nothing checked, everything folded.
    void showTree(const CategoryTree& tree);
    // Checks the nodes and opens each with all its ancestors.
    void check(const QList<CategoryTree::NodeId>& nodes);
    // The checked nodes in display order.
    QList<CategoryTree::NodeId> checkedNodes() const;
    QTreeWidgetItem* itemOf(CategoryTree::NodeId node) const { return m_items.value(node); }
    // Makes the node the current item and scrolls to it; nothing for noNode.
    void select(CategoryTree::NodeId node);

private:
    QHash<CategoryTree::NodeId, QTreeWidgetItem*> m_items;
    QList<CategoryTree::NodeId> m_order;
};

} // namespace categories
