#pragma once

#include <optional>

#include <QString>

// What the marker commands tell the user, in one place.
namespace model::texts {

using namespace Qt::StringLiterals;

inline const QString finished = u"Finished"_s;
inline const QString cannotChangeFlag = u"Nem sikerult megvaltoztatni"_s;

inline const QString confirmCopyToB = u"Copy A betu to B betu"_s;
inline const QString finishedCopying = u"Finished Copying DATA"_s;
inline const QString nothingToCopy = u"There are no \"A\" markers, so there is nothing to copy; \"B\" is left as it is."_s;
inline const QString confirmDeleteAMarkers = u"Delete \"A\" Markers?"_s;
inline const QString confirmDeleteAMarkersAfterExport = u"Delete A Markers?"_s;
// The session was lost while A markers were removed; a new session then found left of
// the count (or could not look: nullopt).
QString markersAfterLostSession(qsizetype count, std::optional<qsizetype> left);

inline const QString noPictureCsv = u"You have not selected the picture output csv file."_s;

// A closing message that does not hide failures: how many statements failed.
QString withErrors(const QString& text, int errors);

} // namespace model::texts
