#include "cli/cli_app.h"

#include <cstdio>

#include "model/demo_catalogue.h"
#include "shell/app_state.h"
#include "shell/connection.h"
#include "shell/server_config.h"
#include "shell/startup.h"
#include "shell/terminal_interaction.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

const char* const usageText =
    "usage: varnoka-cli [--config FILE] [--override-db NAME] COMMAND [OPTIONS]\n"
    "\n"
    "Options:\n"
    "  --config FILE        connection file (default: server.conf next to the program)\n"
    "  --override-db NAME   use database NAME instead of the one in the connection file\n"
    "  --help               show this text\n"
    "\n"
    "Commands:\n"
    "  demo --products N    add N generated products with their side rows (for benchmarks)\n";

void printLine(std::FILE* out, const QString& text)
{
    std::fprintf(out, "%s\n", text.toUtf8().constData());
}

int usage(const QString& reason)
{
    printLine(stderr, u"varnoka-cli: "_s + reason);
    std::fputs(usageText, stderr);
    return UsageError;
}

int fail(ExitCode code, QString reason)
{
    reason.replace(u'\r', u' ');
    reason.replace(u'\n', u' ');
    printLine(stderr, u"varnoka-cli: "_s + reason.simplified());
    return code;
}

struct Options {
    QString config;
    bool overrideDb = false;
    QString overrideName;
    QString command;
    QStringList commandArguments;
};

// Takes the value of an option given as "--name VALUE" or "--name=VALUE".
bool takeValue(const QStringList& args, int& i, const QString& name, QString* value)
{
    const QString& arg = args.at(i);
    if (arg.startsWith(name + u'=')) {
        *value = arg.mid(name.size() + 1);
        return true;
    }
    if (arg == name && i + 1 < args.size()) {
        *value = args.at(++i);
        return true;
    }
    return false;
}

// Options of the demo command; nullopt after a usage error has been printed.
std::optional<int> parseDemo(const QStringList& args)
{
    int products = -1;
    for (int i = 0; i < args.size(); ++i) {
        QString value;
        if (takeValue(args, i, u"--products"_s, &value)) {
            const std::optional<int> n = shell::strictToInt(value);
            if (!n || *n < 1) {
                usage(u"--products needs a positive whole number, not \""_s + value + u"\""_s);
                return std::nullopt;
            }
            products = *n;
        } else {
            usage(u"unknown demo option \""_s + args.at(i) + u"\""_s);
            return std::nullopt;
        }
    }
    if (products < 0) {
        usage(u"demo needs --products N"_s);
        return std::nullopt;
    }
    return products;
}

int runDemo(int products, shell::Connection& connection, shell::Interaction& io)
{
    QString error;
    auto progress = io.progress(u"Generating %1 products"_s.arg(products));
    if (!model::generateDemoCatalogue(connection, products, progress.get(), &error))
        return fail(DatabaseError, error);
    printLine(stdout, u"%1 products added"_s.arg(products));
    return Success;
}

} // namespace

int run(const QStringList& arguments, const QString& executablePath)
{
    Options options;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        QString value;
        if (!options.command.isEmpty()) {
            options.commandArguments.append(arg);
        } else if (arg == u"--help"_s || arg == u"-h"_s) {
            std::fputs(usageText, stdout);
            return Success;
        } else if (takeValue(arguments, i, u"--config"_s, &value)) {
            options.config = value;
        } else if (takeValue(arguments, i, u"--override-db"_s, &value)) {
            options.overrideDb = true;
            options.overrideName = value;
        } else if (arg.startsWith(u'-')) {
            return usage(u"unknown option \""_s + arg + u"\""_s);
        } else {
            options.command = arg;
        }
    }
    if (options.command.isEmpty())
        return usage(u"no command given"_s);
    if (options.command != u"demo"_s)
        return usage(u"unknown command \""_s + options.command + u"\""_s);
    const std::optional<int> products = parseDemo(options.commandArguments);
    if (!products)
        return UsageError;

    shell::AppState& state = shell::appState();
    state.applicationpath = shell::applicationPathOf(executablePath);
    state.unique_id = shell::newUniqueId();
    state.override_db = options.overrideDb;
    state.override_db_name = options.overrideName;
    const QString confPath = options.config.isEmpty() ? state.applicationpath + u"server.conf"_s
                                                      : options.config;

    shell::Connection connection;
    const shell::ConnectOutcome outcome = shell::connectWithConfig(confPath, state, connection);
    if (outcome.kind == shell::ConnectOutcome::Kind::NoConfig)
        return fail(DatabaseError, u"no usable connection file at "_s + confPath
                                       + u" (it needs exactly five lines: server, port, user, password, database)"_s);
    if (outcome.kind == shell::ConnectOutcome::Kind::Failed)
        return fail(DatabaseError, u"cannot connect: "_s + outcome.error);

    shell::TerminalInteraction io;
    try {
        return runDemo(*products, connection, io);
    } catch (const shell::InteractionUnavailable& e) {
        return fail(UsageError, QString::fromStdString(e.what()));
    }
}

} // namespace cli
