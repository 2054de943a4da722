/*
 * Loads a catalogue workbook into the database. parseImport collects one file and the flags into
 * ImportArguments. runImport opens the sheet, then builds a CatalogueUpdater that prints each
 * changed field of a product. It passes everything to import::importSheet together with a terminal
 * progress bar. With --update, the updater is prepared first and installed as options.existing, so
 * the import consults it for every row. The exit code comes from the outcome in order: an overall
 * failure, then an empty workbook, then refused rows.
 */
#include <QFileInfo>

#include "cli/command.h"
#include "cli/terminal_bar.h"
#include "import/catalogue_import.h"
#include "import/catalogue_update.h"
#include "workbook/workbook_reader.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

struct ImportArguments {
    QString file;
    import::ImportOptions options;
    bool update = false;
};

QString parseImport(const QStringList& args, ImportArguments& parsed)
{
    // Flags and the file may come in any order. A word starting with "--" that is no known flag is
    // rejected, so it can never be taken as the file name.
    for (const QString& arg : args) {
        if (arg == u"--clean"_s)
            parsed.options.clean = true;
        else if (arg == u"--empty-dictionary"_s)
            parsed.options.emptyDictionary = true;
        else if (arg == u"--dry-run"_s)
            parsed.options.dryRun = true;
        else if (arg == u"--update"_s)
            parsed.update = true;
        else if (arg.startsWith(u"--"_s))
            return u"import: unknown option "_s + arg;
        else if (parsed.file.isEmpty())
            parsed.file = arg;
        else
            return u"import: one workbook expected"_s;
    }
    // The combination rules are checked after the loop, so they hold whatever order the flags were
    // given in.
    if (parsed.file.isEmpty())
        return u"import: the workbook (FILE) expected"_s;
    if (parsed.options.emptyDictionary && !parsed.options.clean)
        return u"import: --empty-dictionary goes with --clean"_s;
    if (parsed.update && parsed.options.clean)
        return u"import: --update and --clean do not go together"_s;
    return {};
}

int runImport(const ImportArguments& arguments, CommandContext& context)
{
    // The file's existence is checked before the sheet reader is opened.
    if (!QFileInfo::exists(arguments.file))
        return fail(DatabaseError, u"import: "_s + arguments.file + u" does not exist"_s);
    QString error;
    // When open returns null, it has filled error, and that message is used as the failure text.
    const std::unique_ptr<workbook::SheetReader> sheet = workbook::SheetReader::open(arguments.file, &error);
    if (!sheet)
        return fail(SomeLinesFailed, error);
    // The options are copied because arguments is const and the copy may receive the existing
    // callback below.
    const std::unique_ptr<shell::Progress> progress = terminalBar();
    import::ImportOptions options = arguments.options;
    // Each product the workbook changes, field by field, as it is met.
    import::CatalogueUpdater updater(
        *context.io, *context.connection, options.dryRun,
        [](const import::ImportRow& row, const QString& id, const QList<import::FieldChange>& changes) {
            // One output line is printed per changed field of a row, each showing the old and the
            // new value.
            for (const import::FieldChange& c : changes)
                printLine(stdout, u"row %1, serial %2, product %3: %4: %5 -> %6"_s.arg(row.sheetRow)
                                      .arg(row.serial, id, c.field, c.before, c.after));
        });
    if (arguments.update) {
        // If prepare fails, the command returns before importSheet runs, so nothing is written.
        if (!updater.prepare())
            return fail(DatabaseError, u"import: the category tree could not be read; nothing was imported"_s);
        // The lambda holds the updater by reference. This is valid because the updater lives in
        // this scope until importSheet returns.
        options.existing = [&updater](const import::ImportRow& row) { return updater(row); };
    }
    const import::ImportOutcome outcome =
        import::importSheet(*context.io, *context.connection, *sheet, options, *progress);
    // arguments.options.dryRun equals options.dryRun, since only options.existing was changed on
    // the copy.
    const QString summary = import::summaryText(outcome, arguments.options.dryRun);
    // The server or the lock undid it: 2; a sheet that is not a catalogue workbook, or
    // turned out damaged: 4.
    if (!outcome.failure.isEmpty())
        return fail(outcome.databaseFailure ? DatabaseError : SomeLinesFailed, summary);
    // The summary is printed even when no row was read, just before that case is reported as a
    // usage error.
    printLine(stdout, summary);
    if (outcome.rowsRead == 0)
        return fail(UsageError, u"import: the workbook holds no product (row 2 has no serial in column 1)"_s);
    // Refused rows do not stop the command. They only turn the exit code into SomeLinesFailed
    // after the summary is printed.
    return int(outcome.refused.isEmpty() ? Success : SomeLinesFailed);
}

const CommandRegistration import(Command{
    u"import"_s,
    u"import FILE [--clean [--empty-dictionary] | --update] [--dry-run]\n"
    u"                       load the catalogue workbook's rows (.xlsx, .xlsm) as laptops with their\n"
    u"                       prices, currency, stock, translations and categories, all or nothing;\n"
    u"                       --clean first empties the laptops and their side rows (the dictionary\n"
    u"                       only with --empty-dictionary); --update changes the products whose\n"
    u"                       serial a row names (each changed field printed: old -> new) and adds\n"
    u"                       the rest; --dry-run writes nothing"_s,
    true,
    parseThenRun<ImportArguments>(parseImport, runImport),
});

} // namespace

} // namespace cli
