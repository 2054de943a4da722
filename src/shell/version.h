#pragma once

#include <QString>

namespace shell {

// "v<major>.<minor>.<release> build <build>" of this program.
QString FileVersion();

// The main window's caption once start-up has tried to connect; while the server
// cannot be reached it says so instead of "Connected".
QString mainWindowCaption(const QString& designCaption, const QString& server,
                          const QString& database, const QString& version, bool serverAway = false);
// The caption when start-up found no usable connection file, so nothing was connected.
QString notConnectedCaption(const QString& designCaption, const QString& version);

} // namespace shell
