#pragma once

#include <QString>

// The shops' web addresses, from the deployment's domains.
namespace shell {

// The web domain of the HU, SK or CZ shop (code in any case); empty for other codes.
QString GetSiteName(const QString& siteCode);
// "http://www." + GetSiteName.
QString GetSiteURL(const QString& siteCode);

} // namespace shell
