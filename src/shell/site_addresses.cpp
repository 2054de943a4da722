#include "shell/site_addresses.h"

#include "common/text.h"
#include "shell/deployment.h"

using namespace Qt::StringLiterals;

namespace shell {

namespace {

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

QString GetSiteName(const QString& siteCode)
{
    const QString code = common::asciiLower(siteCode);
    if (code == u"hu"_s)
        return fromView(deployment::siteDomainHu);
    if (code == u"sk"_s)
        return fromView(deployment::siteDomainSk);
    if (code == u"cz"_s)
        return fromView(deployment::siteDomainCz);
    return {};
}

QString GetSiteURL(const QString& siteCode)
{
    return u"http://www."_s + GetSiteName(siteCode);
}

} // namespace shell
