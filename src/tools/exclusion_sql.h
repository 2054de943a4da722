#pragma once

#include <QString>

// The statements of the warehouse exclusions, values quoted.
namespace tools::exclusion_sql {

// The exclusions with their warehouse's id and name; the warehouse's user name and
// password stay on the server. site and manufacturer "ALL" (or empty) filter nothing.
QString selectExclusions(const QString& site, const QString& manufacturer);
QString selectManufacturers();
QString selectWarehouses();
QString insertExclusion(const QString& warehouseId, const QString& site, const QString& manufacturer);
QString updateExclusion(const QString& id, const QString& warehouseId, const QString& site, const QString& manufacturer);
QString deleteExclusion(const QString& id);
// Every row, inside the caller's transaction: the keys are not handed out again.
QString deleteAllExclusions();

} // namespace tools::exclusion_sql
