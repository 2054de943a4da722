#pragma once

#include <QString>

namespace editing {

// The short type name of a graphics card text ("nVidia GeForce GT 740M 2GB DDR3" gives
// "Geforce GT 740M"); empty when no known family leads the text. Product names use it
// too; it lives here because the card converter needs it.
QString GetGCardTipus(const QString& text);

} // namespace editing
