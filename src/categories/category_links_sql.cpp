/*
 * Builds the text of the SQL statements that the implication and related-category managers run;
 * nothing here touches a connection. Every id, name and product id passes through sqlQuote before
 * it is spliced in, while table names, column names and fixed values are literals.
 * Related-category rows are always written and read with rel_product_type_id '0', so the select,
 * insert and delete statements all see the same set.
 */
#include "categories/category_links_sql.h"

#include "shell/sql_text.h"

using namespace Qt::StringLiterals;
using shell::sqlQuote;

namespace categories::links_sql {

QString selectImplicationListing()
{
    // Each parent category becomes one row, represented by its lowest impl_id and largest stored
    // name, with its child names joined by ", " in impl_id order; groups come newest first. The
    // LEFT JOIN keeps a link whose child category row is gone, but that child's NULL name adds
    // nothing to GROUP_CONCAT.
    return u"SELECT MIN(a.impl_id) AS impl_id, MAX(a.impl_parent_category_name) AS impl_parent_category_name, "
           u"a.impl_parent_category_id, GROUP_CONCAT(c.cat_category_name ORDER BY a.impl_id SEPARATOR ', ') AS "
           u"child_categories FROM category_implications a LEFT JOIN categories c ON c.cat_id = "
           u"a.impl_child_category_id GROUP BY a.impl_parent_category_id ORDER BY MIN(a.impl_id) DESC;"_s;
}

QString selectImplicationRoots()
{
    // Only roots are returned: both parent '-1' and level '0' must hold, compared as quoted text.
    return u"SELECT cat_category_name, cat_id FROM categories WHERE cat_category_parent_id='-1' AND "
           u"cat_category_level='0' ORDER BY cat_id DESC;"_s;
}

QString selectImplicationChildren(const QString& parentId)
{
    return u"SELECT impl_child_category_id FROM category_implications WHERE impl_parent_category_id="_s
        + sqlQuote(parentId) + u';';
}

QString selectCategoryNameAndLevel(const QString& id)
{
    return u"SELECT cat_category_name, cat_category_level FROM categories WHERE cat_id="_s + sqlQuote(id) + u';';
}

QString selectCategoryName(const QString& id)
{
    return u"SELECT cat_category_name FROM categories WHERE cat_id="_s + sqlQuote(id) + u';';
}

QString deleteImplications(const QString& parentId)
{
    return u"DELETE FROM category_implications WHERE impl_parent_category_id="_s + sqlQuote(parentId) + u';';
}

QString insertImplication(const QString& parentId, const QString& parentName, const QString& childId)
{
    // NULL lets the table assign impl_id, and a row that clashes on a unique key becomes a no-op
    // update instead of an error, so repeating a link is harmless.
    return u"INSERT INTO category_implications VALUES (NULL, "_s + sqlQuote(parentId) + u", "_s
        + sqlQuote(parentName) + u", "_s + sqlQuote(childId) + u") ON DUPLICATE KEY UPDATE impl_id=impl_id;"_s;
}

QString selectRelatedCategories(const QString& productId)
{
    return u"SELECT * FROM related_categories WHERE rel_product_id="_s + sqlQuote(productId)
        + u" AND rel_product_type_id='0';"_s;
}

QString selectCategoryIdByNameLevelAndParent(Table table, const QString& name, int level, const QString& parentId)
{
    // The level is turned into text and quoted like the other values.
    return u"SELECT cat_id FROM "_s + tableName(table) + u" WHERE cat_category_name="_s + sqlQuote(name)
        + u" AND cat_category_level="_s + sqlQuote(QString::number(level)) + u" AND cat_category_parent_id="_s
        + sqlQuote(parentId) + u';';
}

QString insertRelatedCategory(const QString& productId, const QString& categoryId, const QString& type,
                              const QString& name)
{
    return u"INSERT INTO related_categories VALUES (NULL, "_s + sqlQuote(productId) + u", '0', "_s
        + sqlQuote(categoryId) + u", "_s + sqlQuote(type) + u", "_s + sqlQuote(name) + u");"_s;
}

QString deleteRelatedCategory(const QString& id)
{
    return u"DELETE FROM related_categories WHERE rel_id="_s + sqlQuote(id) + u';';
}

QString deleteAllRelatedCategories(const QString& productId)
{
    return u"DELETE FROM related_categories WHERE rel_product_id="_s + sqlQuote(productId)
        + u" AND rel_product_type_id='0';"_s;
}

} // namespace categories::links_sql
