#pragma once

#include "shell/row_batches.h"

#include <QString>
#include <QStringList>

// Every statement of the A and B markers and of the flag changes that mark a product,
// values quoted. Marker tables are "a_betu" or "b_betu" (never a value from outside).
namespace model::marker_sql {

QString selectMarkerA(const QString& id);
// Adds the marker only when the product has none: the table's unique key decides, so
// two sessions (or two servers of a cluster) adding it at once leave one row.
QString insertMarkerAOnce(const QString& id);
// The same for many products in one statement (shell::RowBatches).
// A and B markers alike, where the product has none.
shell::RowBatches::Kind markerAOnceKind();
shell::RowBatches::Kind markerBKind();
QString markerAOnceRow(const QString& id);
QString truncateMarkers(const QString& table);
QString selectMarkersA();
QString deleteMarkersB();
QString insertMarkerB(const QString& id);
QString deleteMarkersA(const QStringList& markerIds);
// Those of these A marker rows (their a_id) that are still there.
QString selectMarkersAById(const QStringList& markerIds);
QString selectMarkedIds(const QString& table);

// column: "published" or "special".
QString updateFlag(const QString& column, const QString& id, const QString& value);
QString selectInStock(const QString& id);
QString insertInStock(const QString& id);
// The same for many products in one statement (shell::MergedInserts).
shell::RowBatches::Kind inStockKind();
QString inStockRow(const QString& id);
QString deleteInStock(const QString& id);
QString selectIdBySerial(const QString& serial);

} // namespace model::marker_sql
