/*
 * Starts the built varnoka-cli with the arguments and writes it the whole input. It waits up to
 * two minutes, then returns its exit code and its output and errors decoded as UTF-8.
 */
#include "support/cli_run.h"

#include <QProcess>

namespace testing_support {

CliRun runCli(const QStringList& args, const QByteArray& input)
{
    QProcess process;
    process.setProgram(QStringLiteral(VARNOKA_CLI_PATH));
    process.setArguments(args);
    process.start();
    process.write(input);
    // Closing standard input gives the program end of file, so a prompt with no input ends instead
    // of waiting.
    process.closeWriteChannel();
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

} // namespace testing_support
