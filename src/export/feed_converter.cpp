/*
 * Finds the external converter program, runs it, and waits for it while keeping the window
 * responsive. The result becomes a ConverterOutcome that tells a missing program, a failed start,
 * a stop on closing, and an abnormal end or nonzero exit apart.
 */
#include "export/feed_converter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include "shell/app_state.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace exporting {

QString converterProgramName()
{
#ifdef Q_OS_WIN
    return u"xls2xml_converter.exe"_s;
#else
    return u"xls2xml_converter"_s;
#endif
}

QString defaultConverterPath()
{
    // The environment variable, when set, takes precedence over the copy beside the application.
    const QString configured = qEnvironmentVariable("VARNOKA_CONVERTER");
    if (!configured.isEmpty())
        return configured;
    return shell::appState().applicationpath + converterProgramName();
}

ConverterOutcome runConverter(const QString& program, const QStringList& arguments, shell::Interaction& io)
{
    // Checked before starting, so a missing file is told as Missing rather than as NotStarted.
    if (!QFileInfo(program).isFile())
        return {ConverterOutcome::Missing, u"No converter at "_s + program};
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The converter's errors go to this program's stderr and its output is discarded, so no unread
    // pipe can fill and stall it.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start();
    // Allows 30 seconds for the start.
    if (!process.waitForStarted(30000)) {
        const QString reason = process.errorString();
        process.kill();
        return {ConverterOutcome::NotStarted, u"The converter "_s + program + u" could not be started: "_s + reason};
    }
    // Short waits with the window's messages between them: the program stays usable.
    while (!process.waitForFinished(50)) {
        // waitForFinished also returns false once the process is no longer running, so without
        // this check the loop would never end.
        if (process.state() == QProcess::NotRunning)
            break;
        io.pump();
        if (QCoreApplication::closingDown()) {
            process.kill();
            process.waitForFinished(1000);
            // The process is killed and given up to a second to end before the outcome is
            // returned.
            return {ConverterOutcome::Abandoned, u"The converter "_s + program + u" was stopped: the program is closing"_s};
        }
    }
    // A crash is tested first, since the exit code means nothing after one.
    if (process.exitStatus() != QProcess::NormalExit)
        return {ConverterOutcome::Failed, u"The converter "_s + program + u" stopped abnormally: "_s + process.errorString()};
    if (process.exitCode() != 0)
        return {ConverterOutcome::Failed,
                u"The converter "_s + program + u" ended with exit code "_s + QString::number(process.exitCode())};
    return {};
}

} // namespace exporting
