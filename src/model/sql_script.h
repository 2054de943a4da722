#pragma once

#include <QString>
#include <QStringList>

namespace shell { class Connection; }

namespace model {

// Splits an SQL script at the semicolons that end statements (not those inside
// quotes or comments); comments are dropped.
QStringList splitSqlScript(const QString& script);

// Runs every statement of the file on the connection; false with the failing
// statement and the server's message in *error.
bool runSqlFile(shell::Connection& connection, const QString& path, QString* error);

} // namespace model
