#pragma once

#include <QString>

// The export commands' questions and messages, exactly as users know them.
namespace exporting::texts {

using namespace Qt::StringLiterals;

inline const QString askExportProducts = u"Export products?"_s;
inline const QString askWithSheet = u"Export products with adatlap?"_s;
inline const QString askWithoutSheet = u"Export products without adatlap?"_s;
inline const QString askListed = u"Export only listed items?"_s;
inline const QString askAll = u"Export products? [ALL]"_s;
inline const QString askOffline = u"Use offline database?"_s;
inline const QString noMarkedProduct = u"No product selected with the marker \"A\""_s;
inline const QString nothingToExport = u"Nothing to export"_s;

} // namespace exporting::texts
