#pragma once

#include <QString>

namespace components {

// The short type name of a graphics card text ("nVidia GeForce GT 740M 2GB DDR3" gives
// "Geforce GT 740M"); empty when no known family leads the text. Product names use it
// too; it lives here because the card converter needs it.
QString GetGCardTipus(const QString& text);

// The family rules on a text that follows the family name ("GeForce GT 740M 2GB"): the
// filter columns apply them to a card's stored type. nVidia: "Geforce ", "Quadro " or
// "ION " + the cleaned type, empty when none of the three leads.
QString nvidiaCardType(QString rest);
QString amdCardType(QString rest);
QString intelCardType(const QString& rest);

} // namespace components
