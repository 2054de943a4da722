/*
 * Builds the SQL text used by the theme-category rules. Each value passes through sqlQuote, and
 * the name in the LIKE pattern through sqlEscapeLike. Each function returns one complete statement
 * ending in ";" for the caller to run.
 */
#include "categories/association_sql.h"

#include "shell/sql_text.h"

using namespace Qt::StringLiterals;
using shell::sqlQuote;

namespace categories::association_sql {

QString selectProductIds()
{
    return u"SELECT id FROM laptop_adatbazis ORDER BY id DESC;"_s;
}

QString selectCategoryId(const QString& name)
{
    // Without the ordering "Ultrabook" could find "Ultrabook akció" first.
    return u"SELECT cat_id FROM categories WHERE cat_category_name LIKE '"_s + shell::sqlEscapeLike(name)
        + u"%' ORDER BY cat_category_name="_s + sqlQuote(name) + u" DESC, cat_id ASC LIMIT 1;"_s;
}

QString selectProductCategoryId(const QString& categoryId, const QString& productId)
{
    // Only rows of type '0', the laptop assignments, are looked at.
    return u"SELECT prod_cat_id FROM product_categories WHERE prod_cat_type_id='0' AND prod_cat_product_id="_s
        + sqlQuote(productId) + u" AND prod_cat_category_id="_s + sqlQuote(categoryId) + u";"_s;
}

QString selectImplicationChildren(const QString& categoryId)
{
    return u"SELECT impl_child_category_id FROM category_implications WHERE impl_parent_category_id="_s
        + sqlQuote(categoryId) + u";"_s;
}

QString selectProductCategoryIds(const QString& productId)
{
    return u"SELECT prod_cat_category_id FROM product_categories WHERE prod_cat_product_id="_s
        + sqlQuote(productId) + u" AND prod_cat_type_id='0';"_s;
}

QString selectAllImplications()
{
    // Every parent-child pair in a single statement, with no filter.
    return u"SELECT impl_parent_category_id, impl_child_category_id FROM category_implications;"_s;
}

QString selectMarkedProducts()
{
    return u"SELECT a_product_id FROM a_betu;"_s;
}

} // namespace categories::association_sql
