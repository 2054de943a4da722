#pragma once

#include <QString>

// The statements of the theme-category rules, values escaped.
namespace categories::association_sql {

QString selectProductIds();
// A category by name: the exact name first, then the first name it begins, by cat_id.
QString selectCategoryId(const QString& name);
QString selectProductCategoryId(const QString& categoryId, const QString& productId);
QString selectImplicationChildren(const QString& categoryId);
QString selectProductCategoryIds(const QString& productId);
QString selectAllImplications();
QString selectMarkedProducts();

} // namespace categories::association_sql
