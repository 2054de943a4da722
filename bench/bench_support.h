#pragma once

#include <QStringList>
#include <QtGlobal>

namespace shell {
class Connection;
}

// What every benchmark program starts with.
namespace bench {

// Opens connection with the server.conf named by the first argument. Prints the usage
// line (without an argument) or the failure to standard error; the exit code to
// return then, or 0 when connected.
int connectToArgument(int argc, char* argv[], const char* usage, shell::Connection& connection);

// Every product id in id order.
QStringList productIds(shell::Connection& connection);

// Statements this session has sent so far (the status query itself included), or -1.
qint64 sessionStatements(shell::Connection& connection);

} // namespace bench
