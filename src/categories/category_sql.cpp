/*
 * Builds the text of each category and assignment statement by joining fixed SQL with values
 * passed through shell::sqlQuote. Table names and idsIn are inserted as they come, not quoted.
 * Laptop assignments are told apart by prod_cat_type_id '0', which every assignment statement here
 * sets or filters on. Lookups by name and level return only the newest match, through ORDER BY
 * cat_id DESC LIMIT 1. The batch kinds give shell::RowBatches a head, separator and tail; the
 * matching row functions build the pieces that go between them.
 */
#include "categories/category_sql.h"

#include "shell/sql_text.h"

using namespace Qt::StringLiterals;
using shell::sqlQuote;

namespace categories::category_sql {

QString selectIdByNameAndLevel(const QString& table, const QString& name, const QString& level)
{
    // The table name is joined in unquoted, so it must be one of the two fixed table names.
    return u"SELECT cat_id FROM "_s + table + u" WHERE cat_category_name="_s + sqlQuote(name)
        + u" AND cat_category_level="_s + sqlQuote(level) + u" ORDER BY cat_id DESC LIMIT 1;"_s;
}

QString selectIdByNameLevelAndParent(const QString& name, const QString& level, const QString& parentId)
{
    return u"SELECT cat_id FROM categories WHERE cat_category_name="_s + sqlQuote(name)
        + u" AND cat_category_level="_s + sqlQuote(level) + u" AND cat_category_parent_id="_s
        + sqlQuote(parentId) + u" ORDER BY cat_id DESC LIMIT 1;"_s;
}

QString selectAllCategories(const QString& table)
{
    // The ascending order is what CachedCategoryReader's m_rows and its index rely on.
    return u"SELECT cat_id, cat_category_name, cat_category_level, cat_category_parent_id FROM "_s + table
        + u" ORDER BY cat_id ASC;"_s;
}

QString selectCategoryById(const QString& id)
{
    return u"SELECT * FROM categories WHERE cat_id="_s + sqlQuote(id) + u";"_s;
}

QString selectProductCategories(const QString& productId, int level, bool descending)
{
    // The level condition sits on the joined table, so assignments whose category row is missing
    // drop out, because their level is NULL. The level is passed to sqlQuote as a qint64.
    return u"SELECT * FROM product_categories a LEFT JOIN categories b ON a.prod_cat_category_id=b.cat_id "
           u"WHERE a.prod_cat_product_id="_s
        + sqlQuote(productId) + u" AND b.cat_category_level="_s + sqlQuote(qint64(level))
        + u" AND a.prod_cat_type_id='0' ORDER BY b.cat_id "_s + (descending ? u"DESC;"_s : u"ASC;"_s);
}

QString selectAllAssignments(const QString& idsIn)
{
    // An empty idsIn reads every laptop assignment. Otherwise idsIn is appended as it stands after
    // IN, so it must already be a parenthesised list. Ordering by prod_cat_id gives each product's
    // assignments oldest first.
    return u"SELECT prod_cat_product_id, prod_cat_category_id FROM product_categories WHERE prod_cat_type_id='0'"_s
        + (idsIn.isEmpty() ? QString() : u" AND prod_cat_product_id IN "_s + idsIn) + u" ORDER BY prod_cat_id ASC;"_s;
}

QString selectAssignment(const QString& productId, const QString& categoryId)
{
    return u"SELECT * FROM product_categories WHERE prod_cat_type_id='0' AND prod_cat_product_id="_s
        + sqlQuote(productId) + u" AND prod_cat_category_id="_s + sqlQuote(categoryId);
}

QString insertAssignment(const QString& productId, const QString& categoryId)
{
    // The columns are the auto id (NULL), type '0', product and category. The no-op ON DUPLICATE
    // KEY UPDATE makes a repeated assignment succeed without changing anything.
    return u"INSERT INTO product_categories VALUES (NULL, '0', "_s + sqlQuote(productId) + u", "_s
        + sqlQuote(categoryId) + u") ON DUPLICATE KEY UPDATE prod_cat_id=prod_cat_id;"_s;
}

QString deleteAssignment(const QString& categoryId, const QString& productId)
{
    return u"DELETE FROM product_categories WHERE prod_cat_category_id="_s + sqlQuote(categoryId)
        + u" AND prod_cat_product_id="_s + sqlQuote(productId) + u" AND prod_cat_type_id='0';"_s;
}

QString insertAssignments(const QString& productId, const QStringList& categoryIds)
{
    // Builds one row per category, in the list's order, and joins them with the insert kind's
    // separator.
    QStringList rows;
    for (const QString& category : categoryIds)
        rows.append(assignmentInsertRow(productId, category));
    const shell::RowBatches::Kind kind = assignmentInsertKind();
    return kind.head + rows.join(kind.separator) + kind.tail;
}

shell::RowBatches::Kind assignmentInsertKind()
{
    // The tail is the same no-op duplicate clause as insertAssignment, so a batch with an already
    // stored pair still succeeds.
    return {u"INSERT INTO product_categories VALUES "_s, u", "_s, u" ON DUPLICATE KEY UPDATE prod_cat_id=prod_cat_id;"_s};
}

QString assignmentInsertRow(const QString& productId, const QString& categoryId)
{
    return u"(NULL, '0', "_s + sqlQuote(productId) + u", "_s + sqlQuote(categoryId) + u')';
}

shell::RowBatches::Kind assignmentDeleteKind()
{
    // The row conditions are joined with OR inside the parentheses, so the type filter applies to
    // every pair in the batch.
    return {u"DELETE FROM product_categories WHERE prod_cat_type_id='0' AND ("_s, u" OR "_s, u");"_s};
}

QString assignmentDeleteRow(const QString& productId, const QString& categoryId)
{
    // Each row matches one (product, category) pair exactly.
    return u"(prod_cat_product_id="_s + sqlQuote(productId) + u" AND prod_cat_category_id="_s + sqlQuote(categoryId)
        + u')';
}

QString deleteAllAssignments(const QString& productId)
{
    return u"DELETE FROM product_categories WHERE prod_cat_product_id="_s + sqlQuote(productId)
        + u" AND prod_cat_type_id='0';"_s;
}

QString deleteCategory(const QString& id)
{
    return u"DELETE FROM categories WHERE cat_id="_s + sqlQuote(id) + u";"_s;
}

QString selectParentId(const QString& parentName, const QString& parentLevel)
{
    return u"SELECT cat_id FROM categories WHERE cat_category_name="_s + sqlQuote(parentName)
        + u" AND cat_category_level="_s + sqlQuote(parentLevel) + u" ORDER BY cat_id DESC LIMIT 1;"_s;
}

QString insertCategory(const QString& name, const QString& level, const QString& parentId)
{
    // The four values fill id (NULL), name, level and parent, in that column order.
    return u"INSERT INTO categories VALUES (NULL, "_s + sqlQuote(name) + u", "_s + sqlQuote(level)
        + u", "_s + sqlQuote(parentId) + u");"_s;
}

QString selectIdAndParent(const QString& name, const QString& level)
{
    return u"SELECT cat_id, cat_category_parent_id FROM categories WHERE cat_category_name="_s
        + sqlQuote(name) + u" AND cat_category_level="_s + sqlQuote(level)
        + u" ORDER BY cat_id DESC LIMIT 1;"_s;
}

QString renameCategory(const QString& newName, const QString& id, const QString& level, const QString& parentId)
{
    // The update changes nothing unless id, level and parent all match the stored row.
    return u"UPDATE categories SET cat_category_name="_s + sqlQuote(newName) + u" WHERE cat_id="_s
        + sqlQuote(id) + u" AND cat_category_level="_s + sqlQuote(level)
        + u" AND cat_category_parent_id="_s + sqlQuote(parentId) + u";"_s;
}

QString selectSeriesNames()
{
    // The level is compared as the text '2'; names come back in cat_id order.
    return u"SELECT cat_category_name FROM categories WHERE cat_category_level='2' ORDER BY cat_id;"_s;
}

} // namespace categories::category_sql
