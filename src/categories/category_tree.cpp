/*
 * Keeps nodes in a vector indexed by NodeId and never erases one; removal only marks a node dead,
 * so ids handed out earlier keep pointing at the same slot. m_byKey maps (text, level) to node ids
 * for find(). Display order is a preorder walk, built lazily and cached. add() and remove()
 * invalidate the cache; setText does not, because order does not depend on text. Sibling seq
 * numbers let before() compare nodes without the cache.
 */
#include "categories/category_tree.h"

#include <algorithm>

namespace categories {

void CategoryTree::clear()
{
    m_nodes.clear();
    m_roots.clear();
    // Clearing resets root numbering. An empty order counts as valid, so nothing is rebuilt until
    // a node is added.
    m_nextRootSeq = 0;
    m_count = 0;
    m_byKey.clear();
    m_order.clear();
    m_position.clear();
    m_orderValid = true;
}

CategoryTree::NodeId CategoryTree::addRoot(const QString& text, qint64 categoryId)
{
    return add(noNode, text, categoryId);
}

CategoryTree::NodeId CategoryTree::addChild(NodeId parent, const QString& text, qint64 categoryId)
{
    return contains(parent) ? add(parent, text, categoryId) : noNode;
}

CategoryTree::NodeId CategoryTree::add(NodeId parent, const QString& text, qint64 categoryId)
{
    // The new id is the next vector slot; slots of removed nodes are never reused.
    const NodeId id = NodeId(m_nodes.size());
    Node node;
    node.text = text;
    node.categoryId = categoryId;
    node.parent = parent;
    if (parent == noNode) {
        node.seq = m_nextRootSeq++;
        m_roots.append(id);
    } else {
        // A child's level is its parent's plus one; roots stay at level 0.
        node.level = m_nodes[parent].level + 1;
        node.seq = m_nodes[parent].nextChildSeq++;
        m_nodes[parent].children.append(id);
    }
    // The key index is updated before the node is moved into the vector.
    m_byKey[Key(text, node.level)].append(id);
    m_nodes.push_back(std::move(node));
    ++m_count;
    invalidateOrder();
    return id;
}

// Recurses through all descendants, removing each from the key index and counting it off. The slot
// stays in m_nodes, marked dead.
void CategoryTree::forget(NodeId node)
{
    Node& n = m_nodes[node];
    for (NodeId child : n.children)
        forget(child);
    auto it = m_byKey.find(Key(n.text, n.level));
    if (it != m_byKey.end()) {
        it->removeOne(node);
        if (it->isEmpty())
            m_byKey.erase(it);
    }
    n.alive = false;
    n.children.clear();
    --m_count;
}

void CategoryTree::remove(NodeId node)
{
    if (!contains(node))
        return;
    const NodeId parent = m_nodes[node].parent;
    // Only the removed node is unlinked from its parent or the root list; its descendants go with
    // it through forget.
    if (parent == noNode)
        m_roots.removeOne(node);
    else
        m_nodes[parent].children.removeOne(node);
    forget(node);
    invalidateOrder();
}

void CategoryTree::setText(NodeId node, const QString& text)
{
    if (!contains(node))
        return;
    Node& n = m_nodes[node];
    // Moves the node from its old (text, level) bucket to the new one and drops the old bucket
    // once it is empty.
    auto it = m_byKey.find(Key(n.text, n.level));
    if (it != m_byKey.end()) {
        it->removeOne(node);
        if (it->isEmpty())
            m_byKey.erase(it);
    }
    n.text = text;
    m_byKey[Key(text, n.level)].append(node);
}

bool CategoryTree::before(NodeId a, NodeId b) const
{
    // Compare the chains of sibling positions from the roots down; an ancestor
    // comes before its descendants.
    const auto chain = [this](NodeId node) {
        std::vector<quint32> seqs;
        for (; node != noNode; node = m_nodes[node].parent)
            seqs.push_back(m_nodes[node].seq);
        std::reverse(seqs.begin(), seqs.end());
        return seqs;
    };
    // Vectors compare lexicographically, so an ancestor's chain is a prefix of its descendant's
    // and comes first. Example: chain [0, 2] is before [1], and [0] is before [0, 1].
    return chain(a) < chain(b);
}

CategoryTree::NodeId CategoryTree::find(const QString& name, int level) const
{
    const auto it = m_byKey.constFind(Key(name, level));
    if (it == m_byKey.constEnd() || it->isEmpty())
        return noNode;
    // Appending keeps a name's nodes in the order they were added, which is not
    // always display order (a later node may sit under an earlier parent).
    NodeId first = it->first();
    for (qsizetype i = 1; i < it->size(); ++i) {
        const NodeId other = it->at(i);
        // Uses cached positions when valid; otherwise it compares chains with before(), so a const
        // lookup never rebuilds the order.
        if (m_orderValid ? m_position[other] < m_position[first] : before(other, first))
            first = other;
    }
    return first;
}

void CategoryTree::buildOrder() const
{
    if (m_orderValid)
        return;
    m_order.clear();
    m_order.reserve(m_count);
    // Every slot starts at -1, so dead nodes keep -1.
    m_position.assign(m_nodes.size(), -1);
    // Roots and children are pushed in reverse so the first one is popped first, which gives a
    // preorder walk in the order nodes were added.
    std::vector<NodeId> stack(m_roots.rbegin(), m_roots.rend());
    while (!stack.empty()) {
        const NodeId node = stack.back();
        stack.pop_back();
        m_position[node] = int(m_order.size());
        m_order.push_back(node);
        const QList<NodeId>& children = m_nodes[node].children;
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            stack.push_back(*child);
    }
    m_orderValid = true;
}

const std::vector<CategoryTree::NodeId>& CategoryTree::displayOrder() const
{
    buildOrder();
    return m_order;
}

int CategoryTree::indexOf(NodeId node) const
{
    if (!contains(node))
        return -1;
    buildOrder();
    return m_position[node];
}

CategoryTree::NodeId CategoryTree::nodeAt(int index) const
{
    buildOrder();
    // An index out of range, negative included, gives noNode instead of reading past the order.
    return index >= 0 && index < int(m_order.size()) ? m_order[index] : noNode;
}

QString CategoryTree::path(NodeId node, QChar separator) const
{
    if (!contains(node))
        return {};
    QStringList names;
    // Example: root "A" with child "B" gives "A~B" with the default separator.
    for (; node != noNode; node = m_nodes[node].parent)
        names.prepend(m_nodes[node].text);
    return names.join(separator);
}

} // namespace categories
