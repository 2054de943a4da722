#pragma once

#include <QString>

#include "shell/app_state.h"
#include "shell/server_config.h"

namespace shell {

class Connection;

struct ConnectOutcome {
    enum class Kind {
        Connected,
        NoConfig,   // server.conf missing (no message) or not five lines (error says which line)
        Failed,     // bad port or refused connection: error holds the message
    };
    Kind kind = Kind::NoConfig;
    QString error;
};

// Reads applicationpath + "server.conf", applies the override_db switch and connects.
ConnectOutcome ConnectToDatabase(const AppState& state, Connection& connection);

// The same for another configuration file (the headless program's --config).
ConnectOutcome connectWithConfig(const QString& confPath, const AppState& state,
                                 Connection& connection);

} // namespace shell
