#pragma once

#include "shell/row_batches.h"

#include <QString>

// Every statement of the category operations, values escaped.
namespace categories::category_sql {

// table: "categories" or "stuff_categories" (never a value from outside).
QString selectIdByNameAndLevel(const QString& table, const QString& name, const QString& level);
QString selectIdByNameLevelAndParent(const QString& name, const QString& level, const QString& parentId);
QString selectAllCategories(const QString& table);
QString selectCategoryById(const QString& id);
// A product's laptop categories of one level, by cat_id.
QString selectProductCategories(const QString& productId, int level, bool descending);
// Every laptop assignment, oldest first; with idsIn (model::catalogue_sql::idList), those
// of a window of products only.
QString selectAllAssignments(const QString& idsIn = {});
QString selectAssignment(const QString& productId, const QString& categoryId);
QString insertAssignment(const QString& productId, const QString& categoryId);
QString deleteAssignment(const QString& categoryId, const QString& productId);
// The product's assignments to several categories in one statement, rows in the
// categories' order.
QString insertAssignments(const QString& productId, const QStringList& categoryIds);
// Laptop assignments of many products in one statement each (shell::RowBatches):
// inserted as (product, category) rows, deleted by (product, category) keys.
shell::RowBatches::Kind assignmentInsertKind();
QString assignmentInsertRow(const QString& productId, const QString& categoryId);
shell::RowBatches::Kind assignmentDeleteKind();
QString assignmentDeleteRow(const QString& productId, const QString& categoryId);
QString deleteAllAssignments(const QString& productId);
QString deleteCategory(const QString& id);
QString selectParentId(const QString& parentName, const QString& parentLevel);
QString insertCategory(const QString& name, const QString& level, const QString& parentId);
QString selectIdAndParent(const QString& name, const QString& level);
QString renameCategory(const QString& newName, const QString& id, const QString& level, const QString& parentId);
QString selectSeriesNames();

} // namespace categories::category_sql
