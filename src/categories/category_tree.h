#pragma once

#include <vector>

#include <QHash>
#include <QList>
#include <QString>

// The category hierarchy as the program holds it in memory: what the windows show
// in their tree views, and what exports and the association rules ask questions of.
namespace categories {

// Nodes in display order: roots in the order added, each node followed by its
// children in the order added. Nodes are only ever appended (as the last root or
// the last child of a node), so the relative order of nodes never changes.
class CategoryTree {
public:
    using NodeId = int;
    static constexpr NodeId noNode = -1;

    void clear();
    int count() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }

    // categoryId: the row the node shows, -1 when unknown.
    NodeId addRoot(const QString& text, qint64 categoryId = -1);
    NodeId addChild(NodeId parent, const QString& text, qint64 categoryId = -1);
    // Removes the node with everything below it.
    void remove(NodeId node);
    void setText(NodeId node, const QString& text);
    void setCategoryId(NodeId node, qint64 categoryId) { m_nodes[node].categoryId = categoryId; }

    bool contains(NodeId node) const { return node >= 0 && node < NodeId(m_nodes.size()) && m_nodes[node].alive; }
    const QString& text(NodeId node) const { return m_nodes[node].text; }
    int level(NodeId node) const { return m_nodes[node].level; }
    qint64 categoryId(NodeId node) const { return m_nodes[node].categoryId; }
    NodeId parent(NodeId node) const { return m_nodes[node].parent; }
    const QList<NodeId>& children(NodeId node) const { return m_nodes[node].children; }
    bool hasChildren(NodeId node) const { return !m_nodes[node].children.isEmpty(); }
    const QList<NodeId>& roots() const { return m_roots; }

    // The first node in display order whose text equals name exactly at that level.
    NodeId find(const QString& name, int level) const;

    // Absolute index (position in display order) and back; -1 / noNode when none.
    int indexOf(NodeId node) const;
    NodeId nodeAt(int index) const;
    const std::vector<NodeId>& displayOrder() const;

    // The texts from the root down to the node, joined by separator.
    QString path(NodeId node, QChar separator = u'~') const;

private:
    struct Node {
        QString text;
        qint64 categoryId = -1;
        int level = 0;
        NodeId parent = noNode;
        QList<NodeId> children;
        quint32 seq = 0;          // order among its siblings; never reused
        quint32 nextChildSeq = 0;
        bool alive = true;
    };
    using Key = std::pair<QString, int>;

    NodeId add(NodeId parent, const QString& text, qint64 categoryId);
    void forget(NodeId node);
    bool before(NodeId a, NodeId b) const;
    void invalidateOrder() { m_orderValid = false; }
    void buildOrder() const;

    std::vector<Node> m_nodes;
    QList<NodeId> m_roots;
    quint32 m_nextRootSeq = 0;
    int m_count = 0;
    QHash<Key, QList<NodeId>> m_byKey;

    mutable bool m_orderValid = true;
    mutable std::vector<NodeId> m_order;
    mutable std::vector<int> m_position; // by NodeId; -1 for removed nodes
};

} // namespace categories
