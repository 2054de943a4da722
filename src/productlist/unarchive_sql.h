#pragma once

#include <QString>
#include <QStringList>

namespace model {
struct SideTable;
}

// Every statement that moves an archived product back, values quoted.
namespace productlist::unarchive_sql {

// The archived product row (its columns name what is copied back).
QString selectArchivedProduct(const QString& id);
QString selectLiveProduct(const QString& id);
// Another live product with this serial.
QString selectSerialHolder(const QString& serial, const QString& id);
// The columns of a table, read from an empty result.
QString selectNoRow(const QString& table);

// The product's archived rows of a side table (its laptop rows when it has a type).
QString archivedCondition(const model::SideTable& table, const QString& productId);
// The keys of those rows that a live row holds meanwhile.
QString selectTakenKeys(const model::SideTable& table, const QString& productId);
// Copies archived rows back: columns name the live table's columns read from the archive;
// condition is a WHERE clause on archive_<table>.
QString copyBack(const QString& table, const QStringList& columns, const QString& condition);
QString deleteArchived(const QString& table, const QString& condition);

// Categories a restored assignment names that are not in the category tree.
QString selectMissingCategories(const QString& productId);
QString selectArchivedCategory(const QString& id);
QString selectLiveCategory(const QString& id);
QString restoreCategory(const QString& id);

} // namespace productlist::unarchive_sql
