#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace shell {

struct ConnectionSettings {
    QString server;
    int port = 3306;
    QString user;
    QString password;
    QString database;
};

// server.conf: exactly five lines - server, port, user, password, database.
struct ServerConfig {
    enum class Status {
        Usable,
        Missing,        // no file: start without a connection, silently
        WrongLineCount, // not exactly five lines: no connection; error says which line
        BadPort,        // line 2 is not a whole number from 1 to 65535: an error for the user
    };
    Status status = Status::Missing;
    ConnectionSettings settings;
    QString error;      // what is wrong, for BadPort and WrongLineCount
};

// Splits like a line list: CR LF, LF or CR end a line; a break after the last
// line adds no empty line; nothing is trimmed.
QStringList splitConfigLines(const QString& text);

ServerConfig parseServerConf(const QString& text);
ServerConfig readServerConf(const QString& path);

// server.conf holds the database password: it is to be readable by its owner only.
// The warning to give once at start when a file that holds a password (line 4 not empty)
// can be read by the owner's group or by everyone; empty when it cannot, when it holds
// no password or when there is no such file.
QString serverConfExposureWarning(const QString& path);

// Line 5, unless the override_db switch names another database.
void applyDatabaseOverride(ServerConfig& config, bool overrideDb, const QString& overrideName);

// Decimal integer in the strict sense: an optional sign and digits, nothing else.
std::optional<int> strictToInt(const QString& text);

// True unless the server text is one of the in-house addresses or this machine
// (exact, case-sensitive comparison).
bool IsRemoteServer(const QString& server);

} // namespace shell
