/*
 * Answers category questions either one SQL statement at a time or from memory. LiveCategoryReader
 * builds a statement with category_sql, runs it through shell::RunQuery and turns each result row
 * into a CategoryRow. CachedCategoryReader owns a live reader and falls back to it until load()
 * succeeds. After that it answers from the laptop category rows, a cat_id index and a
 * product-to-category-ids hash. With a window size set, assignments are read per window of
 * products in loadProductWindow, and heldId decides which products are answered from memory.
 * Accessory rows are kept apart, read on first request.
 */
#include "categories/category_reader.h"

#include <algorithm>

#include "categories/category_sql.h"
#include "common/numbers.h"
#include "model/catalogue_sql.h"
#include "shell/connection.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace categories {

namespace {

// Columns are read by name, so the statement may return extra columns (selectProductCategories
// uses SELECT *) without shifting anything.
CategoryRow rowOf(const shell::Query& query)
{
    CategoryRow row;
    row.id = query.value(u"cat_id"_s).toLongLong();
    row.name = query.text(u"cat_category_name"_s);
    row.level = query.value(u"cat_category_level"_s).toInt();
    row.parentId = query.value(u"cat_category_parent_id"_s).toLongLong();
    return row;
}

} // namespace

QString tableName(Table table)
{
    // Any value other than Table::Stuff selects the laptop table.
    return table == Table::Stuff ? u"stuff_categories"_s : u"categories"_s;
}

LiveCategoryReader::LiveCategoryReader(shell::Connection& connection, shell::Interaction& io)
    : m_connection(connection), m_io(io)
{
}

// Failure of the statement gives nullopt; a statement with no rows gives an empty list, so callers
// can tell the two apart.
std::optional<QList<CategoryRow>> LiveCategoryReader::rows(const QString& sql)
{
    shell::Query query(m_connection);
    if (!shell::RunQuery(m_io, query, sql))
        return std::nullopt;
    QList<CategoryRow> result;
    // Reserves only for a positive size, so a zero or negative size leaves the list unreserved.
    if (query.size() > 0)
        result.reserve(query.size());
    while (query.next())
        result.append(rowOf(query));
    return result;
}

std::optional<QList<CategoryRow>> LiveCategoryReader::allRows(Table table)
{
    return rows(category_sql::selectAllCategories(tableName(table)));
}

// A missing row and a failed statement both come back as nullopt; only the first row of the result
// is used.
std::optional<CategoryRow> LiveCategoryReader::row(qint64 id)
{
    const std::optional<QList<CategoryRow>> found = rows(category_sql::selectCategoryById(QString::number(id)));
    if (!found || found->isEmpty())
        return std::nullopt;
    return found->first();
}

std::optional<QList<CategoryRow>> LiveCategoryReader::productRows(const QString& productId, int level,
                                                                 bool descending)
{
    return rows(category_sql::selectProductCategories(productId, level, descending));
}

// Only this constructor sets m_connection; the helper copy leaves it null and has no live reader.
CachedCategoryReader::CachedCategoryReader(shell::Connection& connection, shell::Interaction& io)
    : m_live(std::make_unique<LiveCategoryReader>(connection, io)), m_connection(&connection), m_io(io)
{
}

// Copies every piece of loaded state but not m_live, so live() throws in the copy instead of
// reading.
CachedCategoryReader::CachedCategoryReader(const CachedCategoryReader& loaded, shell::Interaction& io)
    : m_io(io), m_loaded(loaded.m_loaded), m_rows(loaded.m_rows), m_rowIndex(loaded.m_rowIndex),
      m_assigned(loaded.m_assigned), m_windowSize(loaded.m_windowSize), m_window(loaded.m_window),
      m_stuffRows(loaded.m_stuffRows)
{
}

LiveCategoryReader& CachedCategoryReader::live()
{
    if (!m_live)
        throw shell::NeedsOwnThread("the loaded categories do not answer this question");
    return *m_live;
}

// m_loaded is cleared first, so a failed load leaves the reader answering live rather than from
// stale rows.
bool CachedCategoryReader::load()
{
    m_loaded = false;
    const std::optional<QList<CategoryRow>> rows = live().allRows(Table::Laptop);
    if (!rows)
        return false;
    // With no window, every assignment is read here with an empty filter; this happens before
    // m_rows is replaced, so a failure here keeps the old rows.
    if (m_windowSize == 0 && !readAssignments({}))
        return false;
    m_rows = *rows;
    m_rowIndex.clear();
    m_rowIndex.reserve(m_rows.size());
    // Maps each cat_id to its position in m_rows, which row() and productRows() look up instead of
    // scanning.
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_rowIndex.insert(m_rows.at(i).id, i);
    m_loaded = true;
    return true;
}

// Builds into a local hash and moves it in only on success, so a failed statement keeps the
// previous assignments. The ids come back ordered by prod_cat_id, so each product's list is oldest
// assignment first.
bool CachedCategoryReader::readAssignments(const QString& idsIn)
{
    shell::Query query(*m_connection);
    if (!shell::RunQuery(interaction(), query, category_sql::selectAllAssignments(idsIn)))
        return false;
    QHash<qint64, QList<qint64>> assigned;
    while (query.next())
        assigned[query.value(0).toLongLong()].append(query.value(1).toLongLong());
    m_assigned = std::move(assigned);
    return true;
}

bool CachedCategoryReader::loadProductWindow(const QStringList& ids)
{
    if (m_windowSize == 0)
        return true;
    // Throws in a helper's copy before any state is touched.
    live(); // a helper's copy loads nothing
    // The window and assignments are cleared before reading, so if the statement fails no product
    // is held and heldId sends every question live.
    m_window.reset();
    m_assigned.clear();
    QList<qint64> keys;
    for (const QString& id : ids) {
        // Ids that do not parse strictly are left out of the window and are answered live.
        if (const std::optional<qint64> key = common::strictToInt64(id))
            keys.append(*key);
    }
    // An empty key list runs no statement and leaves an empty window.
    if (!keys.isEmpty() && !readAssignments(model::catalogue_sql::idList(keys)))
        return false;
    m_window = QSet<qint64>(keys.cbegin(), keys.cend());
    return true;
}

// Example with a window of {12, 15}: "12" gives 12, while "13" and "12abc" give nullopt. With no
// window, any strictly parsed id is held once loaded.
std::optional<qint64> CachedCategoryReader::heldId(const QString& productId) const
{
    const std::optional<qint64> id = common::strictToInt64(productId);
    if (!m_loaded || !id || (m_windowSize > 0 && (!m_window || !m_window->contains(*id))))
        return std::nullopt;
    return id;
}

std::optional<QList<CategoryRow>> CachedCategoryReader::allRows(Table table)
{
    // A failed read leaves m_stuffRows empty, so the next call tries the statement again.
    if (table == Table::Stuff) {
        // The accessory tree is asked for whole, once per file of a run.
        if (!m_stuffRows)
            m_stuffRows = live().allRows(table);
        return m_stuffRows;
    }
    if (!m_loaded)
        return live().allRows(table);
    return m_rows;
}

std::optional<CategoryRow> CachedCategoryReader::row(qint64 id)
{
    if (!m_loaded)
        return live().row(id);
    // A cat_id missing from the index gives nullopt without running a statement.
    const auto it = m_rowIndex.constFind(id);
    if (it == m_rowIndex.constEnd())
        return std::nullopt;
    return m_rows.at(*it);
}

std::optional<QList<qint64>> CachedCategoryReader::loadedCategoryIds(const QString& productId)
{
    const std::optional<qint64> id = heldId(productId);
    if (!id)
        return std::nullopt;
    // A held product with no assignments gets an empty list, not nullopt.
    return m_assigned.value(*id);
}

std::optional<QList<CategoryRow>> CachedCategoryReader::productRows(const QString& productId, int level,
                                                                   bool descending)
{
    // The server reads an id such as " 12" or "12abc" in its own way: leave those to it.
    const std::optional<qint64> id = heldId(productId);
    if (!id)
        return live().productRows(productId, level, descending);
    QList<CategoryRow> result;
    // Category ids absent from m_rows are skipped, so they never produce a row. Example:
    // assignments [7, 3, 9], where 7 and 3 are level 1 and 9 is level 2; asking for level 1,
    // ascending, gives rows 3 then 7.
    for (qint64 categoryId : m_assigned.value(*id)) {
        const auto it = m_rowIndex.constFind(categoryId);
        if (it != m_rowIndex.constEnd() && m_rows.at(*it).level == level)
            result.append(m_rows.at(*it));
    }
    // Sorting by cat_id gives the same order as the statement's ORDER BY b.cat_id.
    std::stable_sort(result.begin(), result.end(), [descending](const CategoryRow& a, const CategoryRow& b) {
        return descending ? a.id > b.id : a.id < b.id;
    });
    return result;
}

} // namespace categories
