#pragma once

#include <functional>
#include <initializer_list>
#include <type_traits>
#include <utility>

#include <QString>
#include <QStringView>

#include "components/component_records.h"

namespace model {
class CatalogueReader;
}

// Texts made from values alone, kept for a run by the reader that may keep them (see
// model::KeptTexts): the many products that share a record share its texts.
namespace textgen {

// The text of key, made by make when it is not kept; made again where nothing may be
// kept. A text made while a phrase was missing is not kept (see translationGaps), so its
// question is asked again as it would be without keeping.
QString keptTextOf(model::CatalogueReader& reader, const QString& key, const std::function<QString()>& make);
template <typename Make>
QString keptText(model::CatalogueReader& reader, const QString& key, Make&& make)
{
    // A lambda that returns a sum of strings returns a builder holding references to
    // its own temporaries: it must say "-> QString".
    static_assert(std::is_same_v<std::invoke_result_t<Make&>, QString>, "make must return a QString");
    return keptTextOf(reader, key, std::function<QString()>(std::forward<Make>(make)));
}

// A key of keptText: the kind of text and every value it is made from.
QString textKey(QStringView kind, std::initializer_list<QStringView> values);

// What a builder makes of a stored record, kept. A legacy value that is not a record of
// the column's layout is shown as stored rather than dropped: the shopper still sees it.
QString readable(model::CatalogueReader& reader, components::BuildResult (*build)(const QString&),
                 const QString& stored);

} // namespace textgen
