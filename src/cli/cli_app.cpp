/*
 * Reads the headless program's global options, finds the named command among those registered at
 * start-up, and lets it read its own arguments. It then connects to the database if the command
 * needs one, runs it, and turns usage and database problems into exit codes. Commands add
 * themselves to a shared list through CommandRegistration, and run only reads that list. All help
 * comes from each command's usage text: helpEntries splits it into synopsis and description, and
 * helpLines or synopsisLines lay these out for the full listing, a command's own help or a short
 * reminder after a wrong argument.
 */
#include "cli/cli_app.h"

#include <new>

#include <cstdio>

#include "cli/command.h"
#include "common/numbers.h"
#include "shell/app_state.h"
#include "shell/site.h"
#include "shell/startup.h"
#include "shell/terminal_interaction.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

// Matches the default that the help text states for --timeout.
constexpr int defaultTimeoutSeconds = 300;

// A function-local static is built on first use, so registrations made by other files'
// namespace-scope objects find it constructed, whatever order those files are initialised in.
QList<Command>& registry()
{
    static QList<Command> list;
    return list;
}

// Where every description of the help starts, the options' as much as the commands'.
constexpr qsizetype descriptionColumn = 23;

// One use of a command as its help text gives it: the synopsis (the first line at the
// left, continuations indented less than a description) and the description.
struct HelpEntry {
    QStringList synopsis;
    QStringList description;
};

// A command's help text read as its entries. A description follows its synopsis line
// after a gap of two blanks or more, or on lines indented ten blanks or more.
QList<HelpEntry> helpEntries(const QString& usage)
{
    QList<HelpEntry> entries;
    for (const QString& raw : usage.split(u'\n')) {
        qsizetype indent = 0;
        // Only leading blanks count as indent; any other whitespace is left at the front of the
        // text.
        while (indent < raw.size() && raw.at(indent) == u' ')
            ++indent;
        const QString text = raw.mid(indent).trimmed();
        if (text.isEmpty())
            continue;
        // For example, the second line of archive's usage, indented 23, joins the description of
        // the entry above it; a deep line that comes before any synopsis opens an entry of its
        // own.
        if (indent >= 10) {
            if (entries.isEmpty())
                entries.emplaceBack();
            entries.last().description.append(text);
            continue;
        }
        // The first double blank ends the synopsis: "archive ID...           move the" gives the
        // synopsis "archive ID..." and the description "move the".
        const qsizetype gap = text.indexOf(u"  "_s);
        // A line at the left after a description begins the next use.
        if (entries.isEmpty() || (indent == 0 && !entries.last().description.isEmpty()))
            entries.emplaceBack();
        // Continuation lines keep their indent, so helpLines can show them under the first line.
        entries.last().synopsis.append(QString(indent, u' ') + (gap < 0 ? text : text.left(gap)));
        if (gap >= 0)
            entries.last().description.append(text.mid(gap).trimmed());
    }
    return entries;
}

// An entry's lines: the synopsis after lead (its continuations under it), the
// description from descriptionColumn on, beside the last synopsis line where it fits.
QStringList helpLines(const HelpEntry& entry, const QString& lead)
{
    QStringList lines;
    for (qsizetype i = 0; i < entry.synopsis.size(); ++i)
        lines.append((i == 0 ? lead : QString(lead.size(), u' ')) + entry.synopsis.at(i));
    qsizetype next = 0;
    // With the lead "  ", "  archive ID..." is 15 wide, and 15 + 2 fits in 23, so the first
    // description line is padded onto it; "usage: varnoka-cli category-url MAKER CATEGORY" is past
    // 23, so its description starts on the next line.
    if (!lines.isEmpty() && !entry.description.isEmpty() && lines.last().size() + 2 <= descriptionColumn) {
        lines.last() = lines.last().leftJustified(descriptionColumn, u' ') + entry.description.first();
        next = 1;
    }
    for (qsizetype i = next; i < entry.description.size(); ++i)
        lines.append(QString(descriptionColumn, u' ') + entry.description.at(i));
    return lines;
}

// "usage: varnoka-cli SYNOPSIS", one line per use of the command.
QStringList synopsisLines(const Command& command)
{
    QStringList lines;
    // Each use becomes one line, with its synopsis continuations joined by single blanks.
    for (const HelpEntry& entry : helpEntries(command.usage)) {
        QStringList words;
        for (const QString& line : entry.synopsis)
            words.append(line.trimmed());
        lines.append((lines.isEmpty() ? u"usage: varnoka-cli "_s : u"       varnoka-cli "_s) + words.join(u' '));
    }
    return lines;
}

QString usageText()
{
    // The option part is fixed text, laid out by hand to descriptionColumn; only the commands
    // below are built from their usage strings.
    QString text = u"usage: varnoka-cli [--config FILE] [--override-db NAME] [--timeout SECONDS] [--verbose]\n"
                   u"                   COMMAND [OPTIONS]\n"
                   u"\n"
                   u"Options:\n"
                   u"  --config FILE        connection file (default: server.conf next to the program)\n"
                   u"  --override-db NAME   use database NAME instead of the one in the connection file\n"
                   u"  --timeout SECONDS    give up a statement the server does not answer within SECONDS\n"
                   u"                       (default 300; 0: wait as long as it takes)\n"
                   u"  --verbose            show a failed statement whole, and the statements progress\n"
                   u"                       lines list (otherwise one line each, statements left out),\n"
                   u"                       and every product an export leaves out\n"
                   u"  --help               show this text\n"
                   u"\n"
                   u"Commands:\n"_s;
    // A copy is sorted, so the listing is alphabetical while the registry keeps its registration
    // order.
    QList<Command> sorted = commands();
    std::sort(sorted.begin(), sorted.end(),
              [](const Command& a, const Command& b) { return a.name < b.name; });
    for (const Command& c : sorted) {
        for (const HelpEntry& entry : helpEntries(c.usage))
            text += helpLines(entry, u"  "_s).join(u'\n') + u'\n';
    }
    return text;
}

// A command's own help: its uses, each with its description.
QString commandHelpText(const Command& command)
{
    QStringList lines;
    const QList<HelpEntry> entries = helpEntries(command.usage);
    // The first use gets the usage prefix; later uses get a blank lead of the same width, so their
    // synopses line up.
    for (qsizetype i = 0; i < entries.size(); ++i)
        lines += helpLines(entries.at(i), i == 0 ? u"usage: varnoka-cli "_s : u"       varnoka-cli "_s);
    return lines.join(u'\n') + u'\n';
}

int usage(const QString& reason)
{
    // Reports a fault in the global options or the command name: the reason, then the whole help,
    // ending with exit code 1.
    printLine(stderr, u"varnoka-cli: "_s + reason);
    std::fputs(usageText().toUtf8().constData(), stderr);
    return UsageError;
}

// A command's own arguments were wrong: its usage, not the whole list.
int commandUsage(const Command& command, const QString& reason)
{
    printLine(stderr, u"varnoka-cli: "_s + reason);
    for (const QString& line : synopsisLines(command))
        printLine(stderr, line);
    printLine(stderr, u"(varnoka-cli --help lists every command)"_s);
    return UsageError;
}

} // namespace

CommandRegistration::CommandRegistration(Command command)
{
    // Each command file's namespace-scope registration object appends its command here when that
    // object is initialised.
    registry().append(std::move(command));
}

const QList<Command>& commands()
{
    return registry();
}

void printLine(std::FILE* out, const QString& text)
{
    // By length: a NUL inside a stored text must not end the line early.
    QByteArray bytes = text.toUtf8();
    bytes.append('\n');
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
}

int fail(ExitCode code, QString reason)
{
    // Line breaks become blanks and simplified() squeezes runs of whitespace, so a multi-line
    // message prints as one stderr line; returning the code lets callers write return fail(...).
    reason.replace(u'\r', u' ');
    reason.replace(u'\n', u' ');
    printLine(stderr, u"varnoka-cli: "_s + reason.simplified());
    return code;
}

QString parseSites(const QString& value, QStringList& sites)
{
    // Cleared first, so nothing from an earlier call stays in the list.
    sites.clear();
    // The value is lowercased and empty parts are skipped: "HU,,sk,hu" gives hu, sk, and a
    // repeated site is dropped rather than refused.
    for (const QString& site : value.toLower().split(u',', Qt::SkipEmptyParts)) {
        if (!shell::Site::fromCode(site))
            return u"--sites takes hu, sk and cz, not \""_s + site + u"\""_s;
        if (!sites.contains(site))
            sites.append(site);
    }
    // A value of "," or "" splits into nothing and lands here.
    if (sites.isEmpty())
        return u"--sites needs at least one of hu, sk, cz"_s;
    return {};
}

bool takeValue(const QStringList& args, int& i, const QString& name, QString* value)
{
    const QString& arg = args.at(i);
    // "--config=a.conf" yields "a.conf" without moving i; "--config=" yields an empty value.
    if (arg.startsWith(name + u'=')) {
        *value = arg.mid(name.size() + 1);
        return true;
    }
    if (arg == name) {
        if (i + 1 >= args.size())
            throw MissingValue(QString(name + u" needs a value"_s).toStdString());
        *value = args.at(++i);
        return true;
    }
    return false;
}

int run(const QStringList& arguments, const QString& executablePath)
{
    QString config;
    bool overrideDb = false;
    QString overrideName;
    int timeoutSeconds = defaultTimeoutSeconds;
    bool verbose = false;
    QString commandName;
    QStringList commandArguments;
    try {
        // Options are read only before the command name. The first argument not starting with "-"
        // becomes the name, and every later argument, options included, goes to the command.
        for (int i = 0; i < arguments.size(); ++i) {
            const QString& arg = arguments.at(i);
            QString value;
            if (!commandName.isEmpty()) {
                commandArguments.append(arg);
            } else if (arg == u"--help"_s || arg == u"-h"_s) {
                std::fputs(usageText().toUtf8().constData(), stdout);
                return Success;
            } else if (takeValue(arguments, i, u"--config"_s, &value)) {
                config = value;
            } else if (takeValue(arguments, i, u"--override-db"_s, &value)) {
                // An empty name would connect to no database at all.
                if (value.trimmed().isEmpty())
                    return usage(u"--override-db needs a database name"_s);
                overrideDb = true;
                overrideName = value;
            } else if (arg == u"--verbose"_s) {
                verbose = true;
            } else if (takeValue(arguments, i, u"--timeout"_s, &value)) {
                // strictToInt gives nothing for a malformed number; 0 passes, which the help text
                // says means waiting as long as it takes.
                const std::optional<int> seconds = common::strictToInt(value);
                if (!seconds || *seconds < 0)
                    return usage(u"--timeout needs a whole number of seconds, not \""_s + value + u"\""_s);
                timeoutSeconds = *seconds;
            } else if (arg.startsWith(u'-')) {
                return usage(u"unknown option \""_s + arg + u"\""_s);
            } else {
                commandName = arg;
            }
        }
    } catch (const MissingValue& e) {
        return usage(QString::fromStdString(e.what()));
    }
    if (commandName.isEmpty())
        return usage(u"no command given"_s);
    const auto found = std::find_if(commands().begin(), commands().end(),
                                    [&](const Command& c) { return c.name == commandName; });
    if (found == commands().end())
        return usage(u"unknown command \""_s + commandName + u"\""_s);
    const Command& command = *found;
    // --help anywhere among the command's arguments wins over parsing them, so wrong arguments
    // next to it still print the help.
    if (commandArguments.contains(u"--help"_s) || commandArguments.contains(u"-h"_s)) {
        std::fputs(commandHelpText(command).toUtf8().constData(), stdout);
        return Success;
    }
    Invocation invocation;
    try {
        // parse only reads the arguments; nothing has connected yet, so a wrong argument exits
        // with 1 without reaching the server.
        invocation = command.parse(commandArguments);
    } catch (const MissingValue& e) {
        return commandUsage(command, QString::fromStdString(e.what()));
    }
    if (!invocation.error.isEmpty())
        return commandUsage(command, invocation.error);

    shell::AppState& state = shell::appState();
    state.applicationpath = shell::applicationPathOf(executablePath);
    state.override_db = overrideDb;
    state.override_db_name = overrideName;

    shell::TerminalInteraction io;
    io.setVerbose(verbose);
    shell::Connection connection;
    // A frozen server must not hold a command for as long as it stays frozen.
    connection.setLimits({0, timeoutSeconds, timeoutSeconds});
    CommandContext context{&connection, &io};
    // Commands registered with needsDatabase false, such as check-feed and category-url, run with
    // a connection that was never opened.
    if (command.needsDatabase) {
        // Without --config, the connection file is server.conf joined onto the program's
        // application path.
        const QString confPath = config.isEmpty() ? state.applicationpath + u"server.conf"_s : config;
        // The exposure warning is only printed; it does not stop the connection.
        if (const QString warning = shell::serverConfExposureWarning(confPath); !warning.isEmpty())
            printLine(stderr, u"varnoka-cli: warning: "_s + warning);
        const shell::ConnectOutcome outcome = shell::connectWithConfig(confPath, state, connection);
        // The two NoConfig cases differ in whether connectWithConfig gave an error text: if it
        // did, that text is shown with the path; if not, the expected file layout is described.
        if (outcome.kind == shell::ConnectOutcome::Kind::NoConfig && !outcome.error.isEmpty())
            return fail(DatabaseError, confPath + u": "_s + outcome.error);
        if (outcome.kind == shell::ConnectOutcome::Kind::NoConfig)
            return fail(DatabaseError, u"no usable connection file at "_s + confPath
                                           + u" (it needs exactly five lines: server, port, user, password, database)"_s);
        if (outcome.kind == shell::ConnectOutcome::Kind::Failed)
            return fail(DatabaseError, u"cannot connect: "_s + outcome.error);
    }
    try {
        return invocation.run(context);
    } catch (const shell::InteractionUnavailable& e) {
        return fail(UsageError, QString::fromStdString(e.what()));
    } catch (const std::bad_alloc&) {
        // Unwinding has ended the open transaction: nothing of the command was committed
        // since its last finished step.
        return fail(DatabaseError, u"out of memory: the command was stopped, and what it had not yet "
                                   u"committed was not written"_s);
    }
}

} // namespace cli
