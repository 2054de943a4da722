/*
 * Runs cli::run on the arguments after the program name; its result is the exit status.
 */
#include <QCoreApplication>

#include "cli/cli_app.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("varnoka-cli"));
    return cli::run(QCoreApplication::arguments().mid(1), QCoreApplication::applicationFilePath());
}
