/*
 * Copies one database into another through an external dump tool and client tool.
 * MakeOfflineBackup checks both names and that the target server answers, writes the credentials
 * into owner-only option files in a temporary directory and creates an owner-only dump file.
 * dump() then runs the dump tool into that file, tracking progress from its verbose output and
 * checking the closing mark. restore() loads the dump into a randomly named fresh database and
 * swaps its tables into the target with one rename. The temporary files and databases are removed
 * by their Qt owners and a scope guard.
 */
#include "tools/offline_copy.h"

#include <optional>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include "shell/connection.h"
#include "shell/deployment.h"
#include "shell/interaction.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;

namespace tools {

namespace {

// Reads a deployment string_view as UTF-8 with its explicit length, so no terminator is needed.
QString fromView(std::string_view view)
{
    return QString::fromUtf8(view.data(), static_cast<qsizetype>(view.size()));
}

QString optionValue(const QString& value)
{
    QString escaped = value;
    escaped.replace(u"\\"_s, u"\\\\"_s);
    escaped.replace(u"\""_s, u"\\\""_s);
    return u'"' + escaped + u'"';
}

// The text the dump must end with; dump() looks for it only in the file's last 200 bytes.
const QString dumpCompleteMark = u"-- Dump completed"_s;

// A file only its owner may read; created empty before anything writes into it.
bool createPrivateFile(const QString& path, const QByteArray& bytes, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = file.errorString();
        return false;
    }
    // Permissions are narrowed while the file is still empty, so the credentials are never in a
    // file that others may read.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        error = file.errorString();
        return false;
    }
    // A short write counts as a failure.
    if (file.write(bytes) != bytes.size()) {
        error = file.errorString();
        return false;
    }
    return true;
}

QString processError(QProcess& process, const QString& program)
{
    // There are three cases: the tool never started, it crashed or was killed, or it ran and
    // exited nonzero. The last two append its trimmed error output when there is any.
    if (process.error() == QProcess::FailedToStart)
        return program + u" could not be started: "_s + process.errorString();
    const QString err = QString::fromUtf8(process.readAllStandardError()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit)
        return program + u" stopped: "_s + process.errorString() + (err.isEmpty() ? QString() : u": "_s + err);
    return program + u" failed (exit code "_s + QString::number(process.exitCode()) + u")"_s
           + (err.isEmpty() ? QString() : u": "_s + err);
}

// Tables of the source, for the dump window's "n / count" caption.
QStringList sourceTables(const shell::ConnectionSettings& source)
{
    // Uses a connection of its own; any failure just gives an empty list, and progress then counts
    // the tables as they appear.
    shell::Connection connection;
    QStringList tables;
    if (!connection.open(source))
        return tables;
    shell::Query query(connection);
    if (query.exec(u"SHOW TABLES;"_s)) {
        while (query.next())
            tables.append(query.text(0));
    }
    return tables;
}

bool dump(shell::Interaction& io, const shell::ConnectionSettings& source, const OfflineCopyPaths& paths,
          const QString& dumpFile, const QString& optionFile)
{
    const std::unique_ptr<shell::Progress> progress = io.progress(u"Progress Window -> Dump"_s);
    progress->setRange(0, 100);
    // The table list is fetched before the tool starts, to give the count shown in the caption.
    const QStringList tables = sourceTables(source);
    QProcess process;
    process.setProgram(paths.dumpProgram);
    // --defaults-file comes first, where the MySQL tools require it, and carries the credentials
    // so none appear on the command line; "--" ends the options so the database name cannot be
    // read as one.
    process.setArguments({u"--defaults-file="_s + optionFile, u"--compress"_s, u"--single-transaction"_s,
                          u"--routines"_s, u"--triggers"_s, u"--hex-blob"_s, u"--default-character-set=utf8mb4"_s,
                          u"--verbose"_s,
                          u"--result-file="_s + dumpFile, u"--"_s, source.database});
    process.start();
    // Progress: the tool names each table on its error channel as it reaches it.
    QByteArray pending;
    QByteArray messages;
    int number = 0;
    // Splits the error channel into whole lines and keeps any partial last line in pending for the
    // next read.
    const auto readProgress = [&] {
        pending += process.readAllStandardError();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const qsizetype at = line.indexOf(u"Retrieving table structure for table "_s);
            if (at < 0) {
                // Lines starting with "-- " are the verbose chatter; every other line is kept for
                // the failure message.
                if (!line.startsWith(u"-- "_s))
                    messages += line.toUtf8() + '\n';
                continue;
            }
            // 37 is the length of the marker text, so the name starts right after it; the trailing
            // "..." is then dropped.
            QString name = line.mid(at + 37);
            name.remove(u"..."_s);
            ++number;
            // The divisor is never below number, so the value stays at most 100 even when the
            // table list came back empty or short. For example, table 3 of 12 gives 25, and table
            // 3 with an empty list gives 100.
            const int count = std::max<int>(static_cast<int>(tables.size()), number);
            progress->setCaption(u"Progress - "_s + QString::number(number) + u" / "_s + QString::number(count)
                                 + u" - Table name: "_s + name);
            progress->setValue(number * 100 / count);
        }
    };
    // Polls in 100 ms steps, reading progress and pumping events; a process that is not running
    // ends the loop even though waitForFinished returned false, as after a failed start.
    while (!process.waitForFinished(100)) {
        if (process.state() == QProcess::NotRunning)
            break;
        readProgress();
        io.pump();
    }
    // Picks up the lines written just before exit.
    readProgress();
    if (process.error() == QProcess::FailedToStart || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        QString why = processError(process, paths.dumpProgram);
        // The kept non-chatter lines are appended to the reason.
        if (!messages.trimmed().isEmpty())
            why += u": "_s + QString::fromUtf8(messages).trimmed();
        shell::Exception_Found(io, QString(), why);
        return false;
    }
    // A dump that ends without its closing line was cut short.
    QFile file(dumpFile);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
        shell::Exception_Found(io, QString(), u"The dump file is missing or empty: "_s + dumpFile);
        return false;
    }
    // Reads only the tail: the last 200 bytes, or the whole file when it is shorter.
    file.seek(std::max<qint64>(0, file.size() - 200));
    if (!QString::fromUtf8(file.readAll()).contains(dumpCompleteMark)) {
        shell::Exception_Found(io, QString(), u"The dump is incomplete: "_s + dumpFile);
        return false;
    }
    return true;
}

QString identifier(const QString& name)
{
    // Wraps a name in backticks and doubles any backtick inside it.
    return u'`' + QString(name).replace(u"`"_s, u"``"_s) + u'`';
}

// The base tables of a database on the server, by name.
std::optional<QStringList> baseTables(shell::Interaction& io, shell::Query& query, const QString& database)
{
    // Lists base tables only; restore counts views separately and refuses a copy that has any.
    const QString sql = u"SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA="_s
        + shell::sqlQuote(database) + u" AND TABLE_TYPE='BASE TABLE' ORDER BY TABLE_NAME;"_s;
    if (!shell::RunQuery(io, query, sql))
        return std::nullopt;
    QStringList tables;
    while (query.next())
        tables.append(query.text(0));
    return tables;
}

// Feeds the dump to the client tool, into database.
bool load(shell::Interaction& io, shell::Progress& progress, const QString& dumpFile, const QString& database,
          const OfflineCopyPaths& paths, const QString& optionFile)
{
    QFile dump(dumpFile);
    if (!dump.open(QIODevice::ReadOnly)) {
        shell::Exception_Found(io, QString(), dumpFile + u": "_s + dump.errorString());
        return false;
    }
    QProcess process;
    process.setProgram(paths.clientProgram);
    // Uses the same option-file rule as the dump, with the database to load into named on the
    // command line.
    process.setArguments({u"--defaults-file="_s + optionFile, u"--compress"_s,
                          u"--default-character-set=utf8mb4"_s, u"--batch"_s, u"--database="_s + database});
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start();
    if (!process.waitForStarted()) {
        shell::Exception_Found(io, QString(), processError(process, paths.clientProgram));
        return false;
    }
    // At least 1, so an empty dump does not divide by zero.
    const qint64 total = std::max<qint64>(1, dump.size());
    qint64 sent = 0;
    while (!dump.atEnd() && process.state() == QProcess::Running) {
        // The dump is sent 256 KiB at a time, and each chunk is fully written to the process
        // before the next is read, so at most one chunk is buffered. Progress follows the bytes
        // sent; for example, 512 KiB of 2 MiB gives 25.
        const QByteArray chunk = dump.read(256 * 1024);
        process.write(chunk);
        while (process.bytesToWrite() > 0 && process.state() == QProcess::Running)
            process.waitForBytesWritten(100);
        sent += chunk.size();
        progress.setValue(static_cast<int>(sent * 100 / total));
        io.pump();
    }
    // Closing the write channel gives the client the end of its input so it can finish.
    process.closeWriteChannel();
    while (!process.waitForFinished(100)) {
        if (process.state() == QProcess::NotRunning)
            break;
        io.pump();
    }
    // If sent is short of the file size, the client stopped before taking the whole dump.
    if (sent != dump.size() || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        shell::Exception_Found(io, QString(), processError(process, paths.clientProgram));
        return false;
    }
    return true;
}

// Restores into a fresh database and swaps its tables in only once it is complete:
// one RENAME TABLE moves the target's old tables aside and the new ones in, so the
// target holds either the previous copy or the new one, never a part.
bool restore(shell::Interaction& io, const shell::ConnectionSettings& target, const OfflineCopyPaths& paths,
             const QString& dumpFile, const QString& optionFile)
{
    const std::unique_ptr<shell::Progress> progress = io.progress(u"Progress Window -> Restore"_s);
    progress->setRange(0, 100);
    // Connects to the server with no database selected, since the target may not exist yet.
    shell::ConnectionSettings server = target;
    server.database.clear();
    shell::Connection connection;
    if (!connection.open(server)) {
        shell::Exception_Found(io, QString(), connection.errorText());
        return false;
    }
    shell::Query query(connection);
    // Names of this run only, so that two copies at once never share one.
    const QString tag = QString::number(QRandomGenerator::global()->generate64(), 16);
    const QString fresh = u"offline_copy_new_"_s + tag;
    const QString replaced = u"offline_copy_old_"_s + tag;
    // Runs on every return. On failure it drops the partly filled fresh database; after a
    // successful swap, fresh is empty and replaced holds the target's previous tables, so both are
    // dropped.
    const auto dropWork = qScopeGuard([&] {
        shell::Query cleanup(connection);
        cleanup.exec(u"DROP DATABASE IF EXISTS "_s + identifier(fresh) + u';');
        cleanup.exec(u"DROP DATABASE IF EXISTS "_s + identifier(replaced) + u';');
    });
    if (!shell::RunQuery(io, query, u"CREATE DATABASE "_s + identifier(fresh) + u" CHARACTER SET utf8mb4;"_s))
        return false;
    if (!load(io, *progress, dumpFile, fresh, paths, optionFile))
        return false;

    // Views, triggers and routines stay with their database: refused rather than lost.
    const QString schema = shell::sqlQuote(fresh);
    // Returns one row with the sum of views, triggers and routines in the fresh database; a
    // nonzero sum aborts before the target is touched.
    const QString others =
        u"SELECT (SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA="_s + schema
        + u" AND TABLE_TYPE<>'BASE TABLE') + (SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE "_s
          u"TRIGGER_SCHEMA="_s + schema + u") + (SELECT COUNT(*) FROM information_schema.ROUTINES WHERE "_s
          u"ROUTINE_SCHEMA="_s + schema + u");"_s;
    if (!shell::RunQuery(io, query, others) || !query.next())
        return false;
    if (query.value(0).toLongLong() != 0) {
        shell::Exception_Found(io, others, u"The copy holds views, triggers or routines, which cannot be moved into "_s
                                               + target.database + u"; the previous copy is kept."_s);
        return false;
    }
    const std::optional<QStringList> incoming = baseTables(io, query, fresh);
    if (!incoming)
        return false;
    // The target is created if absent so that tables can be renamed into it; replaced is created
    // new on each run.
    if (!shell::RunQuery(io, query, u"CREATE DATABASE IF NOT EXISTS "_s + identifier(target.database) + u" CHARACTER SET utf8mb4;"_s)
        || !shell::RunQuery(io, query, u"CREATE DATABASE "_s + identifier(replaced) + u" CHARACTER SET utf8mb4;"_s))
        return false;
    const std::optional<QStringList> previous = baseTables(io, query, target.database);
    if (!previous)
        return false;
    const auto in = [](const QString& database, const QString& table) -> QString {
        return identifier(database) + u'.' + identifier(table);
    };
    // The old tables move to replaced first and the new ones then take their names, all in one
    // statement. For example, target tables a and b with incoming a and c give target a and b to
    // replaced, then fresh a and c to the target.
    QStringList moves;
    for (const QString& table : *previous)
        moves.append(in(target.database, table) + u" TO "_s + in(replaced, table));
    for (const QString& table : *incoming)
        moves.append(in(fresh, table) + u" TO "_s + in(target.database, table));
    // Neither database holds any tables, so there is nothing to move.
    if (moves.isEmpty())
        return true;
    return shell::RunQuery(io, query, u"RENAME TABLE "_s + moves.join(u", "_s) + u';');
}

} // namespace

shell::ConnectionSettings offlineCopySettings()
{
    using namespace shell::deployment;
    // The fields are filled from the deployment constants in this order: server, port, user,
    // password, database.
    return {fromView(offlineCopyServer), offlineCopyPort, fromView(offlineCopyUser), fromView(offlineCopyPassword),
            fromView(offlineCopyDatabase)};
}

QString clientOptionText(const shell::ConnectionSettings& settings)
{
    // protocol=TCP stops the tools from using a local socket when the host is localhost.
    return u"[client]\nhost="_s + optionValue(settings.server) + u"\nport="_s + QString::number(settings.port)
           + u"\nuser="_s + optionValue(settings.user) + u"\npassword="_s + optionValue(settings.password)
           + u"\nprotocol=TCP\n"_s;
}

bool isPlainDatabaseName(const QString& name)
{
    // 64 is MySQL's limit on identifier length, and the pattern rejects every character that would
    // need quoting.
    static const QRegularExpression plain(u"^[A-Za-z0-9_]{1,64}$"_s);
    return plain.match(name).hasMatch();
}

bool MakeOfflineBackup(shell::Interaction& io, const shell::ConnectionSettings& source,
                       const shell::ConnectionSettings& target, const OfflineCopyPaths& paths)
{
    // The names reach statements and the tools' command lines.
    for (const QString& name : {source.database, target.database}) {
        if (!isPlainDatabaseName(name)) {
            shell::Exception_Found(io, QString(), u"'"_s + name
                                                      + u"' is not a database name the offline copy takes "
                                                        u"(letters, digits and _ only)"_s);
            return false;
        }
    }
    // A dump nobody can restore is not made.
    {
        // Only checks that the server can be reached, with no database selected.
        shell::ConnectionSettings server = target;
        server.database.clear();
        shell::Connection check;
        if (!check.open(server)) {
            shell::Exception_Found(io, QString(), check.errorText());
            return false;
        }
    }
    QTemporaryDir optionDir; // owner-only directory; removed with its files
    if (!optionDir.isValid()) {
        shell::Exception_Found(io, QString(), optionDir.errorString());
        return false;
    }
    QString error;
    const QString sourceOptions = optionDir.filePath(u"source.cnf"_s);
    const QString targetOptions = optionDir.filePath(u"target.cnf"_s);
    // error holds the message of whichever file failed; the second file is not written if the
    // first one fails.
    if (!createPrivateFile(sourceOptions, clientOptionText(source).toUtf8(), error)
        || !createPrivateFile(targetOptions, clientOptionText(target).toUtf8(), error)) {
        shell::Exception_Found(io, QString(), error);
        return false;
    }
    // The run's own file, owner-only from the start, removed with the object.
    const QString directory = paths.dumpDirectory.isEmpty() ? QDir::tempPath() : paths.dumpDirectory;
    QTemporaryFile dumpFile(QDir(directory).filePath(u"database_to_import-XXXXXX.sql"_s));
    if (!dumpFile.open() || !dumpFile.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        shell::Exception_Found(io, QString(), dumpFile.fileTemplate() + u": "_s + dumpFile.errorString());
        return false;
    }
    // Closed so the dump tool can write to the path; the object still removes the file when this
    // function returns, whether or not the copy succeeded.
    dumpFile.close();
    const QString dumpPath = dumpFile.fileName();
    // Restore only from a complete dump: a partial one would leave a partial copy.
    if (!dump(io, source, paths, dumpPath, sourceOptions))
        return false;
    // The restore connects through the target's option file, while the dump used the source's.
    return restore(io, target, paths, dumpPath, targetOptions);
}

} // namespace tools
