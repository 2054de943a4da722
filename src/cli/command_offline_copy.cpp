/*
 * Copies the whole connected database to a local copy server. The parser fills OfflineCopyOptions.
 * The runner starts from tools::offlineCopySettings and replaces them with the settings from
 * --local-config when that option is given. It then overrides the database name with --target-db.
 * Finally it calls MakeOfflineBackup from the current connection's settings to that target.
 */
#include "cli/command.h"
#include "shell/server_config.h"
#include "tools/offline_copy.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

struct OfflineCopyOptions {
    // Empty means the target keeps the database name from the default settings or from the file.
    QString targetDatabase;
    QString localConfig; // a server.conf-style file naming another local copy server
};

const CommandRegistration offlineCopy(Command{
    u"offline-copy"_s,
    u"offline-copy [--target-db NAME] [--local-config FILE]\n"
    u"                       copy the whole database to the local copy server (default database\n"
    u"                       restored_db; FILE: five lines like server.conf for another local\n"
    u"                       server); exit 0 only when the copy is complete"_s,
    true,
    parseThenRun<OfflineCopyOptions>(
        [](const QStringList& args, OfflineCopyOptions& options) -> QString {
            // An option given twice keeps its last value. --target-db is checked every time it
            // appears.
            for (int i = 0; i < args.size(); ++i) {
                if (takeValue(args, i, u"--local-config"_s, &options.localConfig))
                    continue;
                if (!takeValue(args, i, u"--target-db"_s, &options.targetDatabase))
                    return u"offline-copy: unknown argument \""_s + args.at(i) + u"\""_s;
                // Becomes a database name in statements and on the tools' command lines.
                if (!tools::isPlainDatabaseName(options.targetDatabase))
                    return u"offline-copy: --target-db takes letters, digits and _ only"_s;
            }
            return {};
        },
        [](const OfflineCopyOptions& options, CommandContext& context) {
            shell::ConnectionSettings target = tools::offlineCopySettings();
            if (!options.localConfig.isEmpty()) {
                const shell::ServerConfig local = shell::readServerConf(options.localConfig);
                // A bad port is reported with the reader's own message. Every other unusable
                // status is reported with the five-line message.
                if (local.status == shell::ServerConfig::Status::BadPort)
                    return fail(UsageError, u"offline-copy: "_s + options.localConfig + u' ' + local.error);
                if (local.status != shell::ServerConfig::Status::Usable)
                    return fail(UsageError, u"offline-copy: "_s + options.localConfig
                                                + u" is not a five-line connection file"_s);
                target = local.settings;
                // The file's database name is checked only when --target-db will not replace it.
                // For example, a file naming "my-db" passes when --target-db restored2 is also
                // given.
                if (options.targetDatabase.isEmpty() && !tools::isPlainDatabaseName(target.database))
                    return fail(UsageError, u"offline-copy: "_s + options.localConfig + u" line 5: '"_s
                                                + target.database + u"' is not a database name the copy takes "_s
                                                + u"(letters, digits and _ only)"_s);
            }
            // --target-db takes precedence over both the default name and the file's name.
            if (!options.targetDatabase.isEmpty())
                target.database = options.targetDatabase;
            tools::OfflineCopyPaths paths;
            // A false result is reported as an incomplete copy with DatabaseError.
            if (!tools::MakeOfflineBackup(*context.io, context.connection->settings(), target, paths))
                return fail(DatabaseError, u"the offline copy is not complete"_s);
            // The success line names the source database from the live connection and the target
            // database name.
            printLine(stdout, u"copied "_s + context.connection->settings().database + u" to "_s + target.database);
            return int(Success);
        }),
});

} // namespace

} // namespace cli
