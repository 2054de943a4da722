#pragma once

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>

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
// A text made while a phrase was missing is not kept (see translationGaps).
QString keptTextOf(model::CatalogueReader& reader, const QString& key, const std::function<QString()>& make);
template <typename Make>
QString keptText(model::CatalogueReader& reader, const QString& key, Make&& make)
{
    // A lambda that returns a sum of strings returns a builder holding references to
    // its own temporaries: it must say "-> QString".
    static_assert(std::is_same_v<std::invoke_result_t<Make&>, QString>, "make must return a QString");
    return keptTextOf(reader, key, std::function<QString()>(std::forward<Make>(make)));
}
// A key of keptText: the kind of text and the values it is made from.
QString textKey(QStringView kind, std::initializer_list<QStringView> values);


} // namespace textgen::description_parts
