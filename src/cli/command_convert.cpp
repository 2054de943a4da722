/*
 * Registers two commands, "convert" and "build", that share one parser and one runner and differ
 * only by the Direction passed to them. Convert turns readable component text into its stored
 * record through the column's convert function. Build turns a stored record back into text through
 * the column's build function. Both take a column name and either one value or, without it, read
 * standard input line by line, writing exactly one output line per input line. Values that fail
 * print their raw or converted text anyway, with a message on stderr, and make the exit code
 * NotARecord.
 */
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include <QByteArray>

#include "cli/command.h"
#include "components/component_records.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

// Exit code of "build" when a value is not a record of its column (the others still print).
constexpr int NotARecord = SomeLinesFailed;

// Chooses which column function runs and which columns may be named; Build allows only columns
// that carry a build function.
enum class Direction { Convert, Build };

// Joins the column names offered for the direction, for the error messages of parseConvert.
QString knownColumns(Direction direction)
{
    QStringList names;
    for (const components::ComponentColumn& column : components::componentColumns()) {
        if (direction == Direction::Convert || column.build)
            names.append(column.name);
    }
    return names.join(u", "_s);
}

struct ConvertArguments {
    // Points into the table from components::componentColumns and stays null until parseConvert
    // succeeds; runDirection dereferences it without a check.
    const components::ComponentColumn* column = nullptr;
    std::optional<QString> value; // none: one per line of standard input
};

// Returns an error message, or an empty string when the arguments are usable. For example, "build
// X", where X is a column without a build function, gets the same "no component column" message as
// an unknown name, listing only the buildable columns.
QString parseConvert(Direction direction, const QStringList& args, ConvertArguments& parsed)
{
    const QString command = direction == Direction::Convert ? u"convert"_s : u"build"_s;
    if (args.isEmpty())
        return command + u" needs a column name ("_s + knownColumns(direction) + u")"_s;
    // A third argument usually means an unquoted value with blanks was split by the shell.
    if (args.size() > 2)
        return command + u" takes one value; quote it when it has blanks"_s;
    parsed.column = components::componentColumn(args.at(0));
    if (!parsed.column || (direction == Direction::Build && !parsed.column->build))
        return u"no component column \""_s + args.at(0) + u"\" to "_s + command + u" (one of: "_s
               + knownColumns(direction) + u")"_s;
    if (args.size() == 2)
        parsed.value = args.at(1);
    return {};
}

// Writes the whole text, NUL characters and all, and a line feed.
void writeLine(const QString& text)
{
    // toUtf8 keeps embedded NULs, and fwrite is given the byte count, so the output is not cut at
    // the first NUL as a C-string print would cut it.
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

// One value; false when it could not be built (the raw value is printed instead).
bool processValue(Direction direction, const components::ComponentColumn& column, const QString& value,
                  const QString& where)
{
    // Convert prints its result before the warehouse check, so even a failed value still yields
    // its output line and the line count stays aligned with the input.
    if (direction == Direction::Convert) {
        writeLine(column.convert(value));
        // A supplier that matches no warehouse would be stored as no warehouse at all.
        if (column.name == u"nagyraktar"_s) {
            // A non-empty result is the warning text for a supplier that matched no warehouse; an
            // empty one means the value is fine.
            if (const QString unknown = components::unknownWarehouseText(value); !unknown.isEmpty()) {
                printLine(stderr, u"varnoka-cli: "_s + where + unknown);
                return false;
            }
        }
        return true;
    }
    const components::BuildResult result = column.build(value);
    if (!result.ok()) {
        QString reason = result.error;
        // Line breaks inside the error become spaces, so each failure takes exactly one stderr
        // line after its "line N: " prefix.
        reason.replace(u'\r', u' ').replace(u'\n', u' ');
        printLine(stderr, u"varnoka-cli: "_s + where + reason);
    }
    // Prints the built text, or the raw value when building failed, keeping one output line per
    // input line.
    writeLine(result.textOr(value));
    return result.ok();
}

int runDirection(Direction direction, const ConvertArguments& parsed)
{
    const components::ComponentColumn& column = *parsed.column;
    // With a single value on the command line, no "line N: " prefix is given to the messages.
    if (parsed.value)
        return processValue(direction, column, *parsed.value, {}) ? int(Success) : NotARecord;

    bool allOk = true;
    std::string line;
    for (qint64 number = 1; std::getline(std::cin, line); ++number) {
        QByteArray bytes = QByteArray::fromStdString(line);
        // Drops the carriage return of CRLF input so it does not become part of the value.
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        // processValue is called before "&& allOk" so that every line is still processed after a
        // failure; the other order would short-circuit and skip the remaining lines.
        allOk = processValue(direction, column, QString::fromUtf8(bytes), u"line %1: "_s.arg(number)) && allOk;
        // Flushes after every line, so a program feeding lines through a pipe gets each answer
        // before it sends the next one.
        std::fflush(stdout);
    }
    return allOk ? int(Success) : NotARecord;
}

Command command(Direction direction)
{
    const bool convert = direction == Direction::Convert;
    return Command{
        convert ? u"convert"_s : u"build"_s,
        convert ? u"convert COLUMN [TEXT]\n"
                  u"                       the stored record of a readable component text (COLUMN: processzor,\n"
                  u"                       merevlemez, usb, ...); without TEXT, one text per line of standard input\n"
                  u"                       and one record per line out"_s
                : u"build COLUMN [RECORD]\n"
                  u"                       the readable text of a stored component record; without RECORD, one per\n"
                  u"                       line of standard input; a value that is not a record of COLUMN is printed\n"
                  u"                       as it is with its error on stderr, and the exit code is then 4"_s,
        false,
        parseThenRun<ConvertArguments>(
            [direction](const QStringList& args, ConvertArguments& parsed) {
                return parseConvert(direction, args, parsed);
            },
            [direction](const ConvertArguments& parsed, CommandContext&) { return runDirection(direction, parsed); }),
    };
}

// The two registrations are built during static initialisation, one per direction, from the same
// factory.
const CommandRegistration convertCommand(command(Direction::Convert));
const CommandRegistration buildCommand(command(Direction::Build));

} // namespace

} // namespace cli
