#pragma once

#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

// Lists of distinct values compared ignoring case, as the value lists keep them.
namespace model {

// A set of case-folded values: the values in the order they came, and an open-addressed
// table of 32 bits of each one's hash with its place, so a look-up compares a text only
// where the hashes agree and growing hashes nothing again. Copies share the set until
// one of them changes (as Qt's containers do).
class FoldedKeySet {
public:
    // False when the set already holds key.
    bool insert(const QString& key);
    bool contains(const QString& key) const;
    qsizetype size() const { return m_table ? m_table->keys.size() : 0; }
    // The keys in the order they came.
    QStringList inOrder() const { return m_table ? m_table->keys : QStringList(); }
    void clear() { m_table.reset(); }
    void detach();

private:
    struct Table {
        std::vector<quint64> slots; // hash << 32 | (place in keys + 1); 0 a free slot
        QStringList keys;
    };
    // The slot holding key, or the free slot where it would go.
    quint64* find(const QString& key, quint32 hash) const;
    void grow();

    std::shared_ptr<Table> m_table;
};

// A list without duplicates, values compared ignoring case (the first spelling met
// stays). Once marked sorted it sorts itself and keeps new values in place.
class ValueList {
public:
    // False when the list already holds the value in some letter case.
    bool add(const QString& value);
    // Appends without looking for the value: for a list whose values join another
    // list later, where they are looked for.
    void collect(const QString& value) { m_values.append(value); }
    bool contains(const QString& value) const;
    void clear();
    void markSorted();
    bool isSorted() const { return m_sorted; }
    const QStringList& values() const { return m_values; }
    int size() const { return int(m_values.size()); }
    void detach()
    {
        m_values.detach();
        m_keys.detach();
    }

private:
    QStringList m_values;
    FoldedKeySet m_keys; // case-folded values
    bool m_sorted = false;
};

} // namespace model
