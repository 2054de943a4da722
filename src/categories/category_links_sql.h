#pragma once

#include <QString>

#include "categories/category_reader.h"

// The statements of the implication and related-category managers, values escaped.
namespace categories::links_sql {

// One row per implicated category (grouped by its id, so that it also runs where the
// server insists on full grouping): id, name, category id, the triggers' names.
QString selectImplicationListing();
QString selectImplicationRoots();
QString selectImplicationChildren(const QString& parentId);
QString selectCategoryNameAndLevel(const QString& id);
QString selectCategoryName(const QString& id);
QString deleteImplications(const QString& parentId);
QString insertImplication(const QString& parentId, const QString& parentName, const QString& childId);

QString selectRelatedCategories(const QString& productId);
QString selectCategoryIdByNameLevelAndParent(Table table, const QString& name, int level, const QString& parentId);
QString insertRelatedCategory(const QString& productId, const QString& categoryId, const QString& type,
                              const QString& name);
QString deleteRelatedCategory(const QString& id);
QString deleteAllRelatedCategories(const QString& productId);

} // namespace categories::links_sql
