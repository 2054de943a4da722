#include "tools/offline_copy.h"

#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include "shell/connection.h"
#include "shell/deployment.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace tools {

namespace {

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

const QString dumpCompleteMark = u"-- Dump completed"_s;

// A file only its owner may read; created empty before anything writes into it.
bool createPrivateFile(const QString& path, const QByteArray& bytes, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = file.errorString();
        return false;
    }
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        error = file.errorString();
        return false;
    }
    return true;
}

QString processError(QProcess& process, const QString& program)
{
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
          const QString& optionFile)
{
    const std::unique_ptr<shell::Progress> progress = io.progress(u"Progress Window -> Dump"_s);
    progress->setRange(0, 100);
    const QStringList tables = sourceTables(source);
    QString error;
    if (!createPrivateFile(paths.dumpFile, {}, error)) {
        shell::Exception_Found(io, QString(), paths.dumpFile + u": "_s + error);
        return false;
    }
    QProcess process;
    process.setProgram(paths.dumpProgram);
    process.setArguments({u"--defaults-file="_s + optionFile, u"--compress"_s, u"--single-transaction"_s,
                          u"--routines"_s, u"--triggers"_s, u"--hex-blob"_s, u"--default-character-set=utf8mb4"_s,
                          u"--verbose"_s,
                          u"--result-file="_s + paths.dumpFile, source.database});
    process.start();
    // Progress: the tool names each table on its error channel as it reaches it.
    QByteArray pending;
    QByteArray messages;
    int number = 0;
    const auto readProgress = [&] {
        pending += process.readAllStandardError();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const qsizetype at = line.indexOf(u"Retrieving table structure for table "_s);
            if (at < 0) {
                if (!line.startsWith(u"-- "_s))
                    messages += line.toUtf8() + '\n';
                continue;
            }
            QString name = line.mid(at + 37);
            name.remove(u"..."_s);
            ++number;
            const int count = std::max<int>(static_cast<int>(tables.size()), number);
            progress->setCaption(u"Progress - "_s + QString::number(number) + u" / "_s + QString::number(count)
                                 + u" - Table name: "_s + name);
            progress->setValue(number * 100 / count);
        }
    };
    while (!process.waitForFinished(100)) {
        if (process.state() == QProcess::NotRunning)
            break;
        readProgress();
        io.pump();
    }
    readProgress();
    if (process.error() == QProcess::FailedToStart || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        QString why = processError(process, paths.dumpProgram);
        if (!messages.trimmed().isEmpty())
            why += u": "_s + QString::fromUtf8(messages).trimmed();
        shell::Exception_Found(io, QString(), why);
        return false;
    }
    // A dump that ends without its closing line was cut short.
    QFile file(paths.dumpFile);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
        shell::Exception_Found(io, QString(), u"The dump file is missing or empty: "_s + paths.dumpFile);
        return false;
    }
    file.seek(std::max<qint64>(0, file.size() - 200));
    if (!QString::fromUtf8(file.readAll()).contains(dumpCompleteMark)) {
        shell::Exception_Found(io, QString(), u"The dump is incomplete: "_s + paths.dumpFile);
        return false;
    }
    return true;
}

bool restore(shell::Interaction& io, const shell::ConnectionSettings& target, const OfflineCopyPaths& paths,
             const QString& optionFile)
{
    const std::unique_ptr<shell::Progress> progress = io.progress(u"Progress Window -> Restore"_s);
    progress->setRange(0, 100);
    shell::ConnectionSettings server = target;
    server.database.clear();
    shell::Connection connection;
    if (!connection.open(server)) {
        shell::Exception_Found(io, QString(), connection.errorText());
        return false;
    }
    shell::Query query(connection);
    // The database name comes from the deployment or the caller, never from a user's text.
    const QString database = u'`' + QString(target.database).remove(u'`') + u'`';
    const QString create = u"CREATE DATABASE IF NOT EXISTS "_s + database + u" CHARACTER SET utf8mb4;"_s;
    if (!query.exec(create)) {
        shell::Exception_Found(io, create, query.errorText());
        return false;
    }
    // Old tables go first; a failing drop is left to the restore, which replaces them.
    if (query.exec(u"SHOW TABLES FROM "_s + database + u";"_s)) {
        QStringList tables;
        while (query.next())
            tables.append(query.text(0));
        query.exec(u"SET FOREIGN_KEY_CHECKS=0;"_s);
        for (const QString& table : std::as_const(tables))
            query.exec(u"DROP TABLE "_s + database + u".`"_s + QString(table).remove(u'`') + u"`;"_s);
    }
    connection.close();

    QFile dumpFile(paths.dumpFile);
    if (!dumpFile.open(QIODevice::ReadOnly)) {
        shell::Exception_Found(io, QString(), paths.dumpFile + u": "_s + dumpFile.errorString());
        return false;
    }
    QProcess process;
    process.setProgram(paths.clientProgram);
    process.setArguments({u"--defaults-file="_s + optionFile, u"--compress"_s,
                          u"--default-character-set=utf8mb4"_s, u"--batch"_s, target.database});
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start();
    if (!process.waitForStarted()) {
        shell::Exception_Found(io, QString(), processError(process, paths.clientProgram));
        return false;
    }
    const qint64 total = std::max<qint64>(1, dumpFile.size());
    qint64 sent = 0;
    while (!dumpFile.atEnd() && process.state() == QProcess::Running) {
        const QByteArray chunk = dumpFile.read(256 * 1024);
        process.write(chunk);
        while (process.bytesToWrite() > 0 && process.state() == QProcess::Running)
            process.waitForBytesWritten(100);
        sent += chunk.size();
        progress->setValue(static_cast<int>(sent * 100 / total));
        io.pump();
    }
    process.closeWriteChannel();
    while (!process.waitForFinished(100)) {
        if (process.state() == QProcess::NotRunning)
            break;
        io.pump();
    }
    if (sent != dumpFile.size() || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        shell::Exception_Found(io, QString(), processError(process, paths.clientProgram));
        return false;
    }
    return true;
}

} // namespace

shell::ConnectionSettings offlineCopySettings()
{
    using namespace shell::deployment;
    return {fromView(offlineCopyServer), offlineCopyPort, fromView(offlineCopyUser), fromView(offlineCopyPassword),
            fromView(offlineCopyDatabase)};
}

QString clientOptionText(const shell::ConnectionSettings& settings)
{
    return u"[client]\nhost="_s + optionValue(settings.server) + u"\nport="_s + QString::number(settings.port)
           + u"\nuser="_s + optionValue(settings.user) + u"\npassword="_s + optionValue(settings.password)
           + u"\nprotocol=TCP\n"_s;
}

bool MakeOfflineBackup(shell::Interaction& io, const shell::ConnectionSettings& source,
                       const shell::ConnectionSettings& target, const OfflineCopyPaths& paths)
{
    const auto removeDump = qScopeGuard([&paths] { QFile::remove(paths.dumpFile); });
    QTemporaryDir optionDir; // owner-only directory; removed with its files
    if (!optionDir.isValid()) {
        shell::Exception_Found(io, QString(), optionDir.errorString());
        return false;
    }
    QString error;
    const QString sourceOptions = optionDir.filePath(u"source.cnf"_s);
    const QString targetOptions = optionDir.filePath(u"target.cnf"_s);
    if (!createPrivateFile(sourceOptions, clientOptionText(source).toUtf8(), error)
        || !createPrivateFile(targetOptions, clientOptionText(target).toUtf8(), error)) {
        shell::Exception_Found(io, QString(), error);
        return false;
    }
    // Restore only from a complete dump: a partial one would leave a partial copy.
    if (!dump(io, source, paths, sourceOptions))
        return false;
    return restore(io, target, paths, targetOptions);
}

} // namespace tools
