/*
 * Formats the build's version numbers and the main window's caption. For example, 2, 1, 0 and 57
 * give "v2.1.0 build 57". When the server is away, the caption says "Connection lost" where it
 * would otherwise say "Connected", with the same server, database and version parts.
 */
#include "shell/version.h"

#include "build_config.h"

using namespace Qt::StringLiterals;

namespace shell {

QString FileVersion()
{
    return u"v%1.%2.%3 build %4"_s.arg(VARNOKA_VERSION_MAJOR)
        .arg(VARNOKA_VERSION_MINOR)
        .arg(VARNOKA_VERSION_RELEASE)
        .arg(VARNOKA_VERSION_BUILD);
}

QString mainWindowCaption(const QString& designCaption, const QString& server,
                          const QString& database, const QString& version, bool serverAway)
{
    return designCaption + (serverAway ? u" - Connection lost: (Server: "_s : u" - Connected: (Server: "_s) + server + u" | DB: "_s + database
        + u") - Software Version: "_s + version;
}

QString notConnectedCaption(const QString& designCaption, const QString& version)
{
    return designCaption + u" - Not connected - Software Version: "_s + version;
}

} // namespace shell
