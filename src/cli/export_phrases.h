#pragma once

#include <optional>
#include <utility>

#include <QList>
#include <QString>
#include <QStringList>

#include "cli/command.h"

namespace cli {

// The arguments of `export` (marked|listed|all and its options): an error text, or empty.
QString checkExportArguments(const QStringList& args);

// Runs the export those arguments describe into a folder of its own that is thrown away,
// asking nothing and writing no file, and collects every phrase the dictionary lacks for
// it (phrase and language, first met first). nullopt when the run went through; else the
// exit code (told).
std::optional<int> exportPhrases(const QStringList& args, CommandContext& context,
                                 QList<std::pair<QString, QString>>& missing);

} // namespace cli
