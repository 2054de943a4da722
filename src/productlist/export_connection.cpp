/*
 * Chooses where an export reads from. It first opens a working connection from the main one and
 * fails with its error text if that is not connected. For a local server, or when the user
 * declines the offline question, that connection is used. Otherwise the working connection is
 * dropped, an offline backup of the remote server is dumped into the application path and loaded
 * into the local settings, and a new connection to that copy is returned.
 */
#include "productlist/export_connection.h"

#include "export/export_texts.h"
#include "shell/app_state.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "tools/offline_copy.h"

using namespace Qt::StringLiterals;

namespace productlist {

std::unique_ptr<shell::Connection> openExportConnection(shell::Interaction& io, const shell::Connection& main)
{
    std::unique_ptr<shell::Connection> connection = main.openWorkingConnection();
    if (!connection->isConnected()) {
        io.message(connection->errorText());
        return nullptr;
    }
    // The user is asked only when the main connection is remote.
    if (!main.isRemote() || !io.confirm(exporting::texts::askOffline))
        return connection;
    // The offline path does not use the working connection, so it is closed before the copy is
    // made.
    connection.reset();
    tools::OfflineCopyPaths paths;
    paths.dumpDirectory = shell::appState().applicationpath;
    const shell::ConnectionSettings local = tools::offlineCopySettings();
    // A copy that did not complete must not be exported from.
    if (!tools::MakeOfflineBackup(io, main.settings(), local, paths))
        return nullptr;
    auto offline = std::make_unique<shell::Connection>();
    // The copy is complete at this point, but a copy that cannot be opened is treated like no
    // connection.
    if (!offline->open(local)) {
        io.message(offline->errorText());
        return nullptr;
    }
    return offline;
}

} // namespace productlist
