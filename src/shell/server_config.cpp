/*
 * Turns the text of a five-line server.conf into connection settings, or into a status with an
 * error message, and decides whether a server name counts as remote. readServerConf reads the file
 * and hands its decoded text to parseServerConf, which splits it with splitConfigLines, checks the
 * line count and then validates the port. serverConfExposureWarning reads the same file on its own
 * and uses the same splitting to find the password line. applyDatabaseOverride works on a config
 * that has already been parsed, before it is used to connect.
 */
#include "shell/server_config.h"

#include <QFile>

#include "common/numbers.h"

#include "shell/deployment.h"

using namespace Qt::StringLiterals;

namespace shell {

// Builds each line character by character: "a\r\nb\n" gives ["a","b"], and "a\n\n" gives ["a",""],
// because at the end only a non-empty remainder is appended.
QStringList splitConfigLines(const QString& text)
{
    QStringList lines;
    QString current;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(current);
            current.clear();
            // Skips the LF of a CR LF pair so that it does not end a second, empty line.
            if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n')
                ++i;
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        lines.append(current);
    return lines;
}

std::optional<int> strictToInt(const QString& text)
{
    return common::strictToInt(text);
}

ServerConfig parseServerConf(const QString& text)
{
    ServerConfig config;
    const QStringList lines = splitConfigLines(text);
    if (lines.size() != 5) {
        static const QString names[] = {u"server"_s, u"port"_s, u"user"_s, u"password"_s, u"database"_s};
        config.status = ServerConfig::Status::WrongLineCount;
        config.error = lines.size() < 5
            ? QString(u"server.conf has "_s + QString::number(lines.size()) + u" line(s): line "_s
                      + QString::number(lines.size() + 1) + u" ("_s + names[lines.size()] + u") is missing"_s)
            : QString(u"server.conf has "_s + QString::number(lines.size()) + u" lines: line 6 and after are too many"_s);
        config.error += u" (it needs exactly five lines: server, port, user, password, database)"_s;
        return config;
    }
    config.settings.server = lines.at(0);
    config.settings.user = lines.at(2);
    config.settings.password = lines.at(3);
    config.settings.database = lines.at(4);
    // The port is checked after the text fields are stored, so a BadPort config still carries
    // them.
    const std::optional<int> port = strictToInt(lines.at(1));
    if (!port) {
        config.status = ServerConfig::Status::BadPort;
        config.error = u"'"_s + lines.at(1) + u"' is not a valid integer value"_s;
        return config;
    }
    // Out of range, the driver would wrap it or take its default and reach another port.
    if (*port < 1 || *port > 65535) {
        config.status = ServerConfig::Status::BadPort;
        config.error = u"line 2: '"_s + lines.at(1) + u"' is not a port number (1 to 65535)"_s;
        return config;
    }
    config.settings.port = *port;
    config.status = ServerConfig::Status::Usable;
    return config;
}

ServerConfig readServerConf(const QString& path)
{
    QFile file(path);
    // A file that exists but cannot be opened is reported the same as no file: the status stays
    // Missing and the error stays empty.
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return ServerConfig{};
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return parseServerConf(QString::fromUtf8(bytes));
}

QString serverConfExposureWarning(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Returns empty when neither the group nor others have read permission, before any contents
    // are read.
    if (!(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)))
        return {};
    QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // Counted as the connection reads it, also in a file of the wrong length.
    const QStringList lines = splitConfigLines(QString::fromUtf8(bytes));
    // Needs at least four lines and a non-empty fourth one, so a file with too many lines still
    // warns.
    if (lines.size() < 4 || lines.at(3).isEmpty())
        return {};
    return path + u" holds the database password and can be read by other users (make it private: chmod 600)"_s;
}

void applyDatabaseOverride(ServerConfig& config, bool overrideDb, const QString& overrideName)
{
    if (overrideDb)
        config.settings.database = overrideName;
}

bool IsRemoteServer(const QString& server)
{
    // Compared as UTF-8 bytes against each entry of both lists; any difference, including case or
    // surrounding spaces, makes the server remote.
    const QByteArray text = server.toUtf8();
    const std::string_view view(text.constData(), static_cast<size_t>(text.size()));
    for (std::string_view known : deployment::inHouseServers) {
        if (view == known)
            return false;
    }
    for (std::string_view known : deployment::localServers) {
        if (view == known)
            return false;
    }
    return true;
}

} // namespace shell
