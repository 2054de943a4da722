#pragma once

#include <QString>
#include <QStringList>

#include "model/side_tables.h"

// Every statement of the side-row counts and of the clone's copies, values quoted.
namespace editing::side_sql {

// "SELECT <key> FROM <table> WHERE <product>=<id>[ AND <type>='0'];" as rows says.
QString selectKeys(const model::SideTable& table, model::SideRows rows, const QString& id);
// The laptop rows with the type condition first: "… WHERE <type>='0' AND <product>=<id>;".
QString selectLaptopKeysTypeFirst(const model::SideTable& table, const QString& id);
// The product's characteristics that belong to some site.
QString selectSiteCharacteristics(const QString& id);

// One row by its key; newestOnly adds "ORDER BY <key> DESC LIMIT 1".
QString selectRow(const model::SideTable& table, const QString& key, bool newestOnly);
// A copy under a new key: the values after the key column.
QString insertCopy(const model::SideTable& table, const QStringList& values);

} // namespace editing::side_sql
