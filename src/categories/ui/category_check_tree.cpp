/*
 * Shows a CategoryTree in a QTreeWidget with a check box on each node. showTree rebuilds two
 * structures together: a hash from node id to item, and the ids in display order. check, select
 * and itemOf find items through the hash. checkedNodes walks the ordered list, so its result
 * follows the tree's display order and not hash order.
 */
#include "categories/ui/category_check_tree.h"

using namespace Qt::StringLiterals;

namespace categories {

CategoryCheckTree::CategoryCheckTree(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
}

void CategoryCheckTree::showTree(const CategoryTree& tree)
{
    clear();
    m_items.clear();
    m_order.clear();
    // Relies on displayOrder placing each parent before its children, so the parent's item is
    // already in m_items when a child is created.
    for (const CategoryTree::NodeId node : tree.displayOrder()) {
        const CategoryTree::NodeId parent = tree.parent(node);
        auto* item = parent == CategoryTree::noNode ? new QTreeWidgetItem(this)
                                                    : new QTreeWidgetItem(m_items.value(parent));
        item->setText(0, tree.text(node));
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Every item starts unchecked; check() is the only place that sets a check here.
        item->setCheckState(0, Qt::Unchecked);
        m_items.insert(node, item);
        m_order.append(node);
    }
}

void CategoryCheckTree::check(const QList<CategoryTree::NodeId>& nodes)
{
    // Ids without an item are skipped silently.
    for (const CategoryTree::NodeId node : nodes) {
        QTreeWidgetItem* item = m_items.value(node);
        if (!item)
            continue;
        item->setCheckState(0, Qt::Checked);
        // Starts at the item itself, so the checked node is expanded along with all its ancestors
        // up to the root.
        for (QTreeWidgetItem* open = item; open; open = open->parent())
            open->setExpanded(true);
    }
}

QList<CategoryTree::NodeId> CategoryCheckTree::checkedNodes() const
{
    QList<CategoryTree::NodeId> result;
    // Walks m_order because QHash iteration order is unspecified.
    for (const CategoryTree::NodeId node : m_order) {
        if (m_items.value(node)->checkState(0) == Qt::Checked)
            result.append(node);
    }
    return result;
}

void CategoryCheckTree::select(CategoryTree::NodeId node)
{
    // noNode and unknown ids have no item, so nothing is selected.
    if (QTreeWidgetItem* item = m_items.value(node)) {
        setCurrentItem(item);
        scrollToItem(item);
    }
}

} // namespace categories
