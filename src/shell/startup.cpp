/*
 * Reads a server.conf and turns its status into a ConnectOutcome. It opens the connection only for
 * a usable file, after the database override has been applied.
 */
#include "shell/startup.h"

#include "shell/connection.h"

using namespace Qt::StringLiterals;

namespace shell {

ConnectOutcome connectWithConfig(const QString& confPath, const AppState& state,
                                 Connection& connection)
{
    ServerConfig config = readServerConf(confPath);
    switch (config.status) {
    // A missing file gives NoConfig with an empty error, which is the silent case; a wrong line
    // count is NoConfig too but carries the message.
    case ServerConfig::Status::Missing:
        return {ConnectOutcome::Kind::NoConfig, {}};
    case ServerConfig::Status::WrongLineCount:
        return {ConnectOutcome::Kind::NoConfig, config.error};
    case ServerConfig::Status::BadPort:
        return {ConnectOutcome::Kind::Failed, config.error};
    case ServerConfig::Status::Usable:
        break;
    }
    applyDatabaseOverride(config, state.override_db, state.override_db_name);
    if (!connection.open(config.settings))
        return {ConnectOutcome::Kind::Failed, connection.errorText()};
    return {ConnectOutcome::Kind::Connected, {}};
}

ConnectOutcome ConnectToDatabase(const AppState& state, Connection& connection)
{
    // "server.conf" is appended to applicationpath with no separator, so the path must already end
    // with one.
    return connectWithConfig(state.applicationpath + u"server.conf"_s, state, connection);
}

} // namespace shell
