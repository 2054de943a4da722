#include "model/value_list.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QHash>

namespace model {

namespace {

bool lessIgnoringCase(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
}

// The case-folded form. Most values are plain ASCII, folded here letter by letter (a
// text without capitals is its own form, shared); the rest by the full Unicode rules.
QString folded(const QString& value)
{
    const char16_t* const begin = reinterpret_cast<const char16_t*>(value.constData());
    const char16_t* const end = begin + value.size();
    const char16_t* capital = nullptr;
    for (const char16_t* c = begin; c != end; ++c) {
        if (*c >= 0x80)
            return value.toCaseFolded();
        if (!capital && *c >= u'A' && *c <= u'Z')
            capital = c;
    }
    if (!capital)
        return value;
    QString form = value;
    char16_t* const out = reinterpret_cast<char16_t*>(form.data());
    for (qsizetype i = capital - begin; i < form.size(); ++i) {
        if (out[i] >= u'A' && out[i] <= u'Z')
            out[i] = char16_t(out[i] + (u'a' - u'A'));
    }
    return form;
}

quint32 hash32(const QString& key)
{
    return quint32(qHash(QStringView(key)));
}

} // namespace

quint64* FoldedKeySet::find(const QString& key, quint32 hash) const
{
    std::vector<quint64>& slots = m_table->slots;
    const std::size_t mask = slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const quint64 slot = slots[i];
        if (slot == 0)
            return &slots[i];
        if (quint32(slot >> 32) == hash && m_table->keys.at(qsizetype(quint32(slot)) - 1) == key)
            return &slots[i];
    }
}

bool FoldedKeySet::insert(const QString& key)
{
    if (!m_table)
        m_table = std::make_shared<Table>();
    else
        detach();
    // At most half the slots taken: a miss ends after a neighbour or two.
    if ((std::size_t(m_table->keys.size()) + 1) * 2 > m_table->slots.size())
        grow();
    const quint32 hash = hash32(key);
    quint64* slot = find(key, hash);
    if (*slot != 0)
        return false;
    m_table->keys.append(key);
    *slot = quint64(hash) << 32 | quint64(m_table->keys.size());
    return true;
}

bool FoldedKeySet::contains(const QString& key) const
{
    return m_table && !m_table->keys.isEmpty() && *find(key, hash32(key)) != 0;
}

void FoldedKeySet::detach()
{
    if (m_table && m_table.use_count() > 1)
        m_table = std::make_shared<Table>(*m_table);
}

void FoldedKeySet::grow()
{
    std::vector<quint64>& slots = m_table->slots;
    std::vector<quint64> old = std::exchange(slots, std::vector<quint64>(std::max<std::size_t>(16, slots.size() * 2)));
    const std::size_t mask = slots.size() - 1;
    for (const quint64 slot : old) {
        if (slot == 0)
            continue;
        std::size_t i = (slot >> 32) & mask;
        while (slots[i] != 0)
            i = (i + 1) & mask;
        slots[i] = slot;
    }
}

bool ValueList::add(const QString& value)
{
    if (!m_keys.insert(folded(value)))
        return false;
    if (m_sorted)
        m_values.insert(std::upper_bound(m_values.begin(), m_values.end(), value, lessIgnoringCase), value);
    else
        m_values.append(value);
    return true;
}

bool ValueList::contains(const QString& value) const
{
    return m_keys.contains(folded(value));
}

void ValueList::clear()
{
    m_values.clear();
    m_keys.clear();
    m_sorted = false;
}

namespace {

// A value being sorted: where it stood, and eight letters of its case-folded form from
// the place the sort has come to, packed into two numbers (small, so the sort moves
// little).
struct SortKey {
    quint64 head = 0;
    quint64 next = 0;
    qint32 rest = 0; // letters left from that place, 9 for more than eight
    qint32 index = 0;
};

void packAt(SortKey& key, const QString& form, qsizetype from)
{
    const auto pack = [&form](qsizetype start) {
        quint64 packed = 0;
        for (qsizetype i = start; i < start + 4; ++i)
            packed = packed << 16 | (i < form.size() ? form.at(i).unicode() : 0u);
        return packed;
    };
    key.head = pack(from);
    key.next = pack(from + 4);
    key.rest = qint32(std::min<qsizetype>(form.size() - from, 9));
}

// Orders [begin, end), whose forms agree up to from, as comparing the whole forms
// letter by letter would, equal forms in their order: eight letters at a time, so
// values sharing a long beginning (links) cost no more than others.
void sortFrom(std::vector<SortKey>::iterator begin, std::vector<SortKey>::iterator end, const QStringList& forms,
              qsizetype from)
{
    for (auto it = begin; it != end; ++it)
        packAt(*it, forms.at(it->index), from);
    // Equal letters and fewer than nine left: equal forms, kept in their order. Equal
    // letters with more to come: sorted further below.
    std::sort(begin, end, [](const SortKey& a, const SortKey& b) {
        if (a.head != b.head)
            return a.head < b.head;
        if (a.next != b.next)
            return a.next < b.next;
        if (a.rest != b.rest)
            return a.rest < b.rest;
        return a.rest < 9 && a.index < b.index;
    });
    for (auto run = begin; run != end;) {
        auto runEnd = run + 1;
        while (runEnd != end && runEnd->head == run->head && runEnd->next == run->next && runEnd->rest == run->rest)
            ++runEnd;
        if (run->rest == 9 && runEnd - run > 1)
            sortFrom(run, runEnd, forms, from + 8);
        run = runEnd;
    }
}

} // namespace

void ValueList::markSorted()
{
    // Compared by their case-folded forms, folded once each rather than at every
    // comparison (the same order: comparing ignoring case folds letter by letter).
    // Before the first sort the values stand in the order their folded forms came.
    QStringList forms = m_sorted ? QStringList() : m_keys.inOrder();
    if (forms.size() != m_values.size()) {
        forms.clear();
        forms.reserve(m_values.size());
        for (const QString& value : std::as_const(m_values))
            forms.append(folded(value));
    }
    std::vector<SortKey> keyed(std::size_t(m_values.size()));
    for (qsizetype i = 0; i < m_values.size(); ++i)
        keyed[std::size_t(i)].index = qint32(i);
    sortFrom(keyed.begin(), keyed.end(), forms, 0);
    QStringList sorted;
    sorted.reserve(m_values.size());
    for (const SortKey& entry : keyed)
        sorted.append(m_values.at(entry.index));
    m_values = std::move(sorted);
    m_sorted = true;
}

} // namespace model
