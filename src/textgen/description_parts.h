#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "components/component_records.h"

namespace model {
class CatalogueReader;
}

// Shared by the description's block files only.
namespace textgen::description_parts {

// The fields of one record ("|"), and of every entry of a multi-entry record ("^").
QStringList items(const QString& record);
QList<QStringList> entries(const QString& record);

// What a builder makes of a stored record. A legacy value that is not a record of the
// column's layout is shown as stored rather than dropped: the shopper still sees it.
QString readable(model::CatalogueReader& reader, components::BuildResult (*build)(const QString&), const QString& stored);
// A text made from values alone (the key names them all), kept by the run's reader where
// it may keep texts, made again where it may not.
QString keptText(model::CatalogueReader& reader, const QString& key, const std::function<QString()>& make);


} // namespace textgen::description_parts
