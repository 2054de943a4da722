/*
 * Shared steps of the benchmark programs: connecting with the configuration file named on the
 * command line, listing every product id, and reading the session's statement counter so a program
 * can take two readings around a piece of work and subtract them.
 */
#include "bench_support.h"

#include <cstdio>

#include "shell/app_state.h"
#include "shell/connection.h"
#include "shell/startup.h"

using namespace Qt::StringLiterals;

namespace bench {

int connectToArgument(int argc, char* argv[], const char* usage, shell::Connection& connection)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s\n", usage);
        return 1;
    }
    const shell::ConnectOutcome outcome =
        shell::connectWithConfig(QString::fromLocal8Bit(argv[1]), shell::appState(), connection);
    if (outcome.kind != shell::ConnectOutcome::Kind::Connected) {
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(outcome.error));
        return 2;
    }
    return 0;
}

QStringList productIds(shell::Connection& connection)
{
    QStringList ids;
    shell::Query q(connection);
    q.exec(u"SELECT id FROM laptop_adatbazis ORDER BY id;"_s);
    while (q.next())
        ids.append(q.text(0));
    return ids;
}

qint64 sessionStatements(shell::Connection& connection)
{
    shell::Query q(connection);
    if (!q.exec(u"SHOW SESSION STATUS LIKE 'Questions';"_s) || !q.next())
        return -1;
    // Column 1 of the status row holds the counter. The SHOW itself is counted, so a caller
    // subtracts one from the difference of two readings.
    return q.value(1).toLongLong();
}

} // namespace bench
