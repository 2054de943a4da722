#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "components/component_records.h"
#include "textgen/kept_text.h"

namespace model {
class CatalogueReader;
}

// Shared by the description's block files only.
namespace textgen::description_parts {

// The fields of one record ("|"), and of every entry of a multi-entry record ("^").
QStringList items(const QString& record);
QList<QStringList> entries(const QString& record);

using textgen::keptText;
using textgen::readable;
using textgen::textKey;


} // namespace textgen::description_parts
