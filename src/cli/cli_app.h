#pragma once

#include <QStringList>

namespace cli {

// Runs the headless program on its arguments (without the program name).
int run(const QStringList& arguments, const QString& executablePath);

} // namespace cli
