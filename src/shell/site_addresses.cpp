/*
 * Folds a site code to lower case, looks up that site's domain and builds the shop's web address
 * from it.
 */
#include "shell/site_addresses.h"

#include "common/text.h"
#include "shell/site.h"

using namespace Qt::StringLiterals;

namespace shell {

QString GetSiteName(const QString& siteCode)
{
    const std::optional<Site> site = Site::fromCode(common::asciiLower(siteCode));
    return site ? site->domain() : QString();
}

QString GetSiteURL(const QString& siteCode)
{
    return u"http://www."_s + GetSiteName(siteCode);
}

} // namespace shell
