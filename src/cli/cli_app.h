#pragma once

#include <QStringList>

namespace cli {

enum ExitCode { Success = 0, UsageError = 1, DatabaseError = 2, MissingTranslation = 3 };

// Runs the headless program on its arguments (without the program name).
int run(const QStringList& arguments, const QString& executablePath);

} // namespace cli
