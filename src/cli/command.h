#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "shell/connection.h"
#include "shell/terminal_interaction.h"

// The headless program's commands. Each command lives in its own file and registers
// itself with a CommandRegistration at namespace scope.
namespace cli {

enum ExitCode { Success = 0, UsageError = 1, DatabaseError = 2, MissingTranslation = 3, SomeLinesFailed = 4 };

struct CommandContext {
    shell::Connection* connection = nullptr; // connected, unless the command needs none
    shell::TerminalInteraction* io = nullptr;
};

struct Command {
    QString name;
    QString usage;        // one or more help lines, e.g. "demo --products N    ..."
    bool needsDatabase = true;
    // Checks the arguments before anything connects; returns an error text or empty.
    std::function<QString(const QStringList& args)> check;
    std::function<int(const QStringList& args, CommandContext& context)> run;
};

struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

const QList<Command>& commands();

// Helpers for commands.
void printLine(std::FILE* out, const QString& text);
int fail(ExitCode code, QString reason);
// The value of "--name VALUE" or "--name=VALUE" at args[i]; advances i past it.
bool takeValue(const QStringList& args, int& i, const QString& name, QString* value);

} // namespace cli
