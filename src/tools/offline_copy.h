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
    // Where the run's dump file is made, under a name of its own (empty: the system's
    // temporary directory).
    QString dumpDirectory;
    QString dumpProgram = QStringLiteral("mariadb-dump");
    QString clientProgram = QStringLiteral("mariadb");
};

// A database name the copy takes: letters, digits and _, at most 64. Such a name
// needs no quoting in a statement and is never read as an option by the tools.
bool isPlainDatabaseName(const QString& name);

// Checks that the target server answers, dumps source into a file of the run's own
// (owner-only, deleted in every case), restores the dump into a fresh database on
// the target server and only then puts its tables in place of target.database's, in
// one statement: until then the previous copy stays as it was. True only when the
// copy is complete; every failure is reported with the "Error in Query" box.
// Passwords reach the tools through an option file.
bool MakeOfflineBackup(shell::Interaction& io, const shell::ConnectionSettings& source,
                       const shell::ConnectionSettings& target, const OfflineCopyPaths& paths);

// Option-file text for the client tools ([client] group), values escaped.
QString clientOptionText(const shell::ConnectionSettings& settings);

} // namespace tools
