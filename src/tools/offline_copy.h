#pragma once

#include <QString>

#include "shell/server_config.h"

namespace shell {
class Interaction;
}

// Copies the whole working database into a database on a local server, so that a
// long export can read from the copy instead of a remote server.
namespace tools {

// The local copy's server, port, user, password and database (restored_db).
shell::ConnectionSettings offlineCopySettings();

struct OfflineCopyPaths {
    QString dumpFile;                 // applicationpath + "database_to_import.sql"
    QString dumpProgram = QStringLiteral("mariadb-dump");
    QString clientProgram = QStringLiteral("mariadb");
};

// Dumps source into the dump file, empties target.database on the target server and
// restores the dump into it. True only when the copy is complete; every failure is
// reported with the "Error in Query" box. The dump file is readable by its owner only
// and is deleted in every case; passwords reach the tools through an option file.
bool MakeOfflineBackup(shell::Interaction& io, const shell::ConnectionSettings& source,
                       const shell::ConnectionSettings& target, const OfflineCopyPaths& paths);

// Option-file text for the client tools ([client] group), values escaped.
QString clientOptionText(const shell::ConnectionSettings& settings);

} // namespace tools
