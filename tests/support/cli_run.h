#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace testing_support {

// What one run of the real varnoka-cli left behind.
struct CliRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs varnoka-cli with these arguments; input is all of its standard input (none by
// default, so nothing waits for a terminal).
CliRun runCli(const QStringList& args, const QByteArray& input = {});

} // namespace testing_support
