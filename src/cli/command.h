#pragma once

#include <functional>
#include <optional>
#include <stdexcept>

#include <QString>
#include <QStringList>

#include "shell/connection.h"
#include "shell/terminal_interaction.h"

// The headless program's commands. Each command lives in its own file and registers
// itself with a CommandRegistration at namespace scope.
namespace cli {

// Cancelled: stopped by SIGINT or SIGTERM before anything was changed (128 + SIGINT, as
// shells report a program Ctrl-C ended).
enum ExitCode {
    Success = 0,
    UsageError = 1,
    DatabaseError = 2,
    MissingTranslation = 3,
    SomeLinesFailed = 4,
    Cancelled = 130,
};

struct CommandContext {
    shell::Connection* connection = nullptr; // connected, unless the command needs none
    shell::TerminalInteraction* io = nullptr;
};

// A command's arguments, read once: why they are wrong, or the work they ask for.
struct Invocation {
    QString error;
    std::function<int(CommandContext& context)> run;
};

struct Command {
    QString name;
    QString usage;        // one or more help lines, e.g. "demo --products N    ..."
    bool needsDatabase = true;
    // Reads the arguments before anything connects.
    std::function<Invocation(const QStringList& args)> parse;
};

// The usual parse: parse(args, options) fills an Options and returns an error text or
// empty; run(options, context) then does the work with what was read.
template <typename Options, typename Parse, typename Run>
std::function<Invocation(const QStringList&)> parseThenRun(Parse parse, Run run)
{
    return [parse, run](const QStringList& args) -> Invocation {
        Options options;
        QString error = parse(args, options);
        if (!error.isEmpty())
            return {std::move(error), {}};
        return {{}, [run, options](CommandContext& context) { return run(options, context); }};
    };
}

struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

const QList<Command>& commands();

// Helpers for commands.
void printLine(std::FILE* out, const QString& text);
int fail(ExitCode code, QString reason);
// The value of "--name VALUE" or "--name=VALUE" at args[i]; advances i past it. An
// option that ends the arguments without its value raises MissingValue.
bool takeValue(const QStringList& args, int& i, const QString& name, QString* value);

// The value of --sites: hu, sk and cz in any case, comma-separated, each once, in the
// order given; an error text when one is something else or none is given.
QString parseSites(const QString& value, QStringList& sites);

class MissingValue : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace cli
