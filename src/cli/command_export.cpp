/*
 * Implements the "export" command and two helpers for other commands. parseExport turns the
 * arguments into ExportArguments, and prepareExport turns those into the driver's request and
 * options. runExport runs exporting::ExportDriver through an interaction that answers the marker
 * question itself and draws a bar. Meanwhile a MissingTranslationCollector wraps each loaded
 * reader, and StopSignals turns Ctrl-C or SIGTERM into a cancel between products. Afterwards the
 * summary goes to stderr, the written paths go to stdout, and the outcome is mapped to an exit
 * code in a fixed order. checkExportArguments only validates; exportPhrases makes a trial run into
 * a temporary folder, never commits it, and returns the missing phrases.
 */
#include <atomic>
#include <csignal>
#include <cstdio>

#include <signal.h>

#include <QSaveFile>
#include <QTemporaryDir>

#include "cli/command.h"
#include "cli/export_phrases.h"
#include "cli/list_options.h"
#include "cli/missing_translations.h"
#include "cli/terminal_bar.h"
#include "export/change_list.h"
#include "export/export_driver.h"
#include "export/export_texts.h"
#include "model/listing.h"
#include "model/marker_texts.h"
#include "shell/app_state.h"
#include "shell/connection.h"
#include "shell/site.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

struct ExportArguments {
    exporting::ExportCommand command = exporting::ExportCommand::Marked;
    // The default sites are hu and sk; "--sites" replaces them through parseSites.
    QStringList sites{shell::Site::hu.code(), shell::Site::sk.code()}; // the menu's initial ticks
    // withSheet and withoutSheet both start true, so a marked export writes both the data-sheet
    // part and the other part unless --sheet narrows it.
    bool withSheet = true;
    bool withoutSheet = true;
    QString out;
    bool deleteMarkers = false;
    // Products is the default file kind; "--files" replaces the whole list.
    QList<exporting::FileKind> files{exporting::FileKind::Products};
    QString converter;
    QString changes; // --changes FILE: the list of what the run changed
    ListOptions listing;
};

// Replaces the list with the comma-separated kinds, in lower case, with empty pieces skipped and
// duplicates ignored. For example, "Products,,filters,products" gives [Products, Filters]. An
// unknown name is answered with every known CLI name, and a known kind the standard registry does
// not offer is refused.
QString parseFiles(const QString& value, QList<exporting::FileKind>& files)
{
    files.clear();
    for (const QString& name : value.toLower().split(u',', Qt::SkipEmptyParts)) {
        const exporting::FileKindInfo* known = exporting::fileKindNamed(name);
        if (!known) {
            QStringList names;
            for (const exporting::FileKindInfo& info : exporting::fileKinds())
                names.append(info.cliName);
            return u"--files takes "_s + names.join(u","_s) + u", not \""_s + name + u"\""_s;
        }
        if (!exporting::ExporterRegistry::standard().offers(known->kind))
            return u"--files: the "_s + name + u" files cannot be written yet"_s;
        if (!files.contains(known->kind))
            files.append(known->kind);
    }
    // Reached for values such as "," that hold no name at all.
    if (files.isEmpty())
        return u"--files needs at least one file kind"_s;
    return {};
}

QString parseExport(const QStringList& args, ExportArguments& parsed)
{
    if (args.isEmpty())
        return u"export needs marked, listed or all"_s;
    const QString what = args.first();
    if (what == u"marked"_s)
        parsed.command = exporting::ExportCommand::Marked;
    else if (what == u"listed"_s)
        parsed.command = exporting::ExportCommand::Listed;
    else if (what == u"all"_s)
        parsed.command = exporting::ExportCommand::All;
    else
        return u"export needs marked, listed or all, not \""_s + what + u"\""_s;
    // Collects the arguments the export does not know; they are later parsed as list options,
    // which only "listed" accepts.
    QStringList rest;
    bool sheetGiven = false;
    for (int i = 1; i < args.size(); ++i) {
        QString value;
        if (takeValue(args, i, u"--sites"_s, &value)) {
            if (QString error = parseSites(value, parsed.sites); !error.isEmpty())
                return error;
        } else if (takeValue(args, i, u"--sheet"_s, &value)) {
            if (value != u"yes"_s && value != u"no"_s && value != u"both"_s)
                return u"--sheet needs yes, no or both, not \""_s + value + u"\""_s;
            // yes gives only the with-sheet part, no gives only the without-sheet part, and both
            // keeps the two.
            parsed.withSheet = value != u"no"_s;
            parsed.withoutSheet = value != u"yes"_s;
            sheetGiven = true;
        } else if (takeValue(args, i, u"--files"_s, &value)) {
            if (QString error = parseFiles(value, parsed.files); !error.isEmpty())
                return error;
        } else if (takeValue(args, i, u"--out"_s, &value)) {
            if (value.isEmpty())
                return u"--out needs a directory"_s;
            parsed.out = value;
        } else if (takeValue(args, i, u"--converter"_s, &value)) {
            if (value.isEmpty())
                return u"--converter needs a program"_s;
            parsed.converter = value;
        } else if (takeValue(args, i, u"--changes"_s, &value)) {
            if (value.isEmpty())
                return u"--changes needs a file"_s;
            parsed.changes = value;
        } else if (args.at(i) == u"--delete-markers"_s) {
            parsed.deleteMarkers = true;
        } else {
            rest.append(args.at(i));
        }
    }
    if (!rest.isEmpty()) {
        if (parsed.command != exporting::ExportCommand::Listed)
            return u"unknown export argument \""_s + rest.first() + u"\" (list options go with listed)"_s;
        // The leftovers must form valid list options, the same ones the "list" command takes.
        if (QString error = parseListing(rest, parsed.listing); !error.isEmpty())
            return error;
    }
    // Only the marked export splits by data sheet.
    if (sheetGiven && parsed.command != exporting::ExportCommand::Marked)
        return u"--sheet goes with marked only"_s;
    return {};
}

// The terminal, with the command line's own answers: the marker question is answered
// by --delete-markers, and progress is a bar.
class ExportTerminal final : public shell::ForwardingInteraction {
public:
    using ForwardingInteraction::ForwardingInteraction;

    // A question that starts with the marker-deletion text is answered yes without asking. Any
    // text after that prefix is passed on as a message. Every other question goes to the wrapped
    // interaction.
    bool confirm(const QString& text) override
    {
        if (text.startsWith(model::texts::confirmDeleteAMarkersAfterExport)) {
            if (text.size() > model::texts::confirmDeleteAMarkersAfterExport.size())
                inner().message(text.mid(model::texts::confirmDeleteAMarkersAfterExport.size()).trimmed());
            return true;
        }
        return inner().confirm(text);
    }
    // Each progress request gets a new TerminalBar, and the title is dropped.
    std::unique_ptr<shell::Progress> progress(const QString&) override
    {
        return std::make_unique<TerminalBar>(TerminalBar::onTerminal());
    }
    // Does nothing: there is no window event loop to keep alive while the export runs.
    void pump() override {}
};

// Set by SIGINT and SIGTERM while an export runs, read by the run between products. A
// lock-free atomic, unlike a mutex or Qt, may be set from a signal handler.
std::atomic<bool> stopAsked{false};
// Compilation fails on a platform where this flag would not be lock-free, because the handler
// depends on that.
static_assert(std::atomic<bool>::is_always_lock_free);

void askToStop(int)
{
    // A relaxed store is enough: only the flag itself is read later, and no other data is
    // published with it.
    stopAsked.store(true, std::memory_order_relaxed);
    // A second signal of either kind ends the program at once (signal() is safe here).
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
}

// Ctrl-C or a SIGTERM stops the run between products: its files are dropped and no
// previous file is replaced. A second one ends the program at once, as usual (the
// next export clears what that leaves). Interrupted system calls go on (SA_RESTART),
// so a statement under way is not cut.
class StopSignals {
public:
    // Clears any flag left over from an earlier run before installing the handler, and keeps the
    // previous actions for the destructor. An empty mask blocks no other signals while the handler
    // runs.
    StopSignals()
    {
        stopAsked.store(false);
        struct sigaction action {};
        action.sa_handler = askToStop;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGINT, &action, &m_interrupt);
        sigaction(SIGTERM, &action, &m_terminate);
    }
    // Puts back the previous actions, so stop requests are caught only while this object is alive.
    ~StopSignals()
    {
        sigaction(SIGINT, &m_interrupt, nullptr);
        sigaction(SIGTERM, &m_terminate, nullptr);
    }
    // Copying is deleted because two copies would restore the saved actions twice.
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    static bool asked() { return stopAsked.load(std::memory_order_relaxed); }

private:
    struct sigaction m_interrupt {};
    struct sigaction m_terminate {};
};

// Per file that lists products the products added, removed and changed against the
// file it replaced; with --changes, the list itself. nullopt to go on.
std::optional<int> reportChanges(exporting::ChangeList changes, const QString& changesFile, CommandContext& context)
{
    for (const QString& line : exporting::changeSummary(changes))
        printLine(stderr, line);
    if (changesFile.isEmpty() || changes.files.isEmpty())
        return std::nullopt;
    // The run's session belongs to the run; the look-up takes one of its own.
    const std::unique_ptr<shell::Connection> session = context.connection->openWorkingConnection();
    // Fills in the product ids of the changes; a failure here is already told and ends with
    // DatabaseError.
    if (!exporting::resolveProductIds(*context.io, *session, changes.changes))
        return int(DatabaseError);
    // QSaveFile writes to a temporary file and replaces changesFile only on commit, so a failed
    // write leaves any earlier file in place.
    QSaveFile out(changesFile);
    const QByteArray bytes = exporting::changeListCsv(changes.changes);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) < 0 || !out.commit())
        return fail(DatabaseError, u"cannot write "_s + changesFile + u": "_s + out.errorString());
    return std::nullopt;
}

struct PreparedExport {
    exporting::ExportRequest request;
    exporting::ExportOptions options;
    std::optional<int> exitCode; // the listing failed (told)
};

// For listed exports the ids come from listedProductIds with the same options "list" takes, and a
// failure there is kept in exitCode. The site codes become three booleans. Each file kind becomes
// a boolean, or an entry in the feed set when its kind is a feed. keepChanges is on only when
// --changes was given.
PreparedExport prepareExport(const ExportArguments& arguments, CommandContext& context)
{
    PreparedExport prepared;
    exporting::ExportRequest& request = prepared.request;
    request.command = arguments.command;
    request.withSheet = arguments.withSheet;
    request.withoutSheet = arguments.withoutSheet;
    if (arguments.command == exporting::ExportCommand::Listed) {
        if (const std::optional<int> failed = listedProductIds(arguments.listing, context, request.listedIds))
            prepared.exitCode = *failed;
    }

    exporting::ExportOptions& options = prepared.options;
    options.hu = arguments.sites.contains(shell::Site::hu.code());
    options.sk = arguments.sites.contains(shell::Site::sk.code());
    options.cz = arguments.sites.contains(shell::Site::cz.code());
    options.deleteMarkers = arguments.deleteMarkers;
    options.converter = arguments.converter;
    options.keepChanges = !arguments.changes.isEmpty();
    options.products = arguments.files.contains(exporting::FileKind::Products);
    options.filters = arguments.files.contains(exporting::FileKind::Filters);
    options.relatedProducts = arguments.files.contains(exporting::FileKind::RelatedProducts);
    options.customFields = arguments.files.contains(exporting::FileKind::CustomFields);
    // The feed set is cleared first, so it holds only the chosen feeds, whatever the options start
    // with.
    options.feeds.clear();
    for (const exporting::FileKind kind : arguments.files) {
        if (exporting::fileKind(kind).feed)
            options.feeds.insert(kind);
    }
    return prepared;
}

int runExport(const ExportArguments& arguments, CommandContext& context)
{
    const PreparedExport prepared = prepareExport(arguments, context);
    if (prepared.exitCode)
        return *prepared.exitCode;
    const exporting::ExportRequest& request = prepared.request;
    const exporting::ExportOptions& options = prepared.options;
    // applicationpath and "export" are joined with no separator added.
    const QString root =
        arguments.out.isEmpty() ? shell::appState().applicationpath + u"export"_s : arguments.out;

    ExportTerminal io(*context.io);
    exporting::ExportDriver driver(*context.connection, io, options, root);
    // Prints a header such as "Site HU:" on stderr before each site's work.
    driver.setSiteStarted([](const QString& site) { printLine(stderr, u"Site "_s + site.toUpper() + u':'); });
    std::unique_ptr<MissingTranslationCollector> collector;
    // The driver passes each loaded reader through this wrapper and uses what it returns. Each
    // call replaces the collector, so afterwards it holds the phrases of the last reader wrapped.
    driver.setReaderWrapper([&](model::CatalogueReader& loaded) -> model::CatalogueReader& {
        collector = std::make_unique<MissingTranslationCollector>(loaded, *context.io);
        return *collector;
    });
    // Files with holes where phrases belong are not written at all.
    driver.setBeforeCommit([&] { return !collector || collector->missing().isEmpty(); });
    driver.setWaiting([&root] { printLine(stderr, exporting::texts::waitingForOtherRun + root); });
    // Must exist before driver.run and outlive it. It is destroyed on every return below, which
    // restores the earlier signal handling.
    const StopSignals stopSignals;
    driver.setCancelCheck([] { return StopSignals::asked(); });

    exporting::ExportOutcome outcome;
    // InteractionUnavailable ends the run when a question cannot be asked. The newline finishes
    // the bar's line, the collector lists what it gathered, and the exit code is
    // MissingTranslation.
    try {
        outcome = driver.run(request);
    } catch (const shell::InteractionUnavailable&) {
        std::fputs("\n", stderr);
        if (collector)
            collector->report();
        return int(MissingTranslation);
    }
    // The outcome is checked in a fixed order, from a cancel through hard failures to partial
    // ones, and the first match decides the exit code.
    if (outcome.cancelled)
        return int(Cancelled); // told: no file was replaced
    // A run stopped by missing phrases reports them, and report's own code wins when it gives one.
    if (outcome.stopped && collector)
        return collector->report().value_or(int(MissingTranslation));
    // Standard error tells what happened (the id lists only with --verbose); standard
    // output carries the written paths alone, for scripts.
    for (const QString& line : exporting::exportSummary(outcome, context.io->verbose()))
        printLine(stderr, line);
    for (const QString& problem : outcome.report.problems)
        printLine(stderr, problem);
    // Runs before the paths are printed, so a failure to write the change list leaves stdout
    // empty.
    if (const std::optional<int> failed = reportChanges(std::move(outcome.changes), arguments.changes, context))
        return *failed;
    for (const QString& path : outcome.written)
        printLine(stdout, path);
    if (!outcome.failure.isEmpty())
        return int(DatabaseError); // told: nothing was written
    // A run that never started is a database error when a statement failed, otherwise a usage
    // error.
    if (!outcome.started)
        return context.io->statementFailed() ? int(DatabaseError) : fail(UsageError, u"nothing was exported"_s);
    if (!outcome.filesOk)
        return fail(DatabaseError, u"the export files were not written"_s); // a disk or folder that refused them
    // Files were written, but a failed statement or a marker that could not be removed still
    // counts as a database error.
    if (context.io->statementFailed() || outcome.markerErrors > 0)
        return int(DatabaseError);
    // Products that were left out or feeds that failed their check give SomeLinesFailed.
    if (!outcome.report.failedIds.isEmpty() || !outcome.report.feedFailures.isEmpty())
        return int(SomeLinesFailed);
    // The run started but produced no file, for example because no product qualified.
    if (outcome.written.isEmpty())
        return fail(UsageError, u"nothing was exported"_s);
    return int(Success);
}

} // namespace

// Parses into a throwaway value and returns only the error, empty when the arguments are valid.
QString checkExportArguments(const QStringList& args)
{
    ExportArguments parsed;
    return parseExport(args, parsed);
}

// Returns an exit code when the trial cannot be made, or nullopt with missing filled from the
// collector. deleteMarkers is forced off so that the trial never touches markers. The files go
// into a temporary folder that is removed when scratch goes out of scope.
std::optional<int> exportPhrases(const QStringList& args, CommandContext& context,
                                 QList<std::pair<QString, QString>>& missing)
{
    ExportArguments arguments;
    if (QString error = parseExport(args, arguments); !error.isEmpty())
        return fail(UsageError, error);
    arguments.deleteMarkers = false;
    const QTemporaryDir scratch;
    if (!scratch.isValid())
        return fail(DatabaseError, u"no temporary folder for the trial run: "_s + scratch.errorString());
    arguments.out = scratch.path();
    const PreparedExport prepared = prepareExport(arguments, context);
    if (prepared.exitCode)
        return prepared.exitCode;
    ExportTerminal io(*context.io);
    exporting::ExportDriver driver(*context.connection, io, prepared.options, arguments.out);
    std::unique_ptr<MissingTranslationCollector> collector;
    driver.setReaderWrapper([&](model::CatalogueReader& loaded) -> model::CatalogueReader& {
        collector = std::make_unique<MissingTranslationCollector>(loaded, *context.io, false);
        return *collector;
    });
    // Refusing the commit makes sure no trial file replaces a real one.
    driver.setBeforeCommit([] { return false; }); // a trial: nothing goes into place
    exporting::ExportOutcome outcome;
    try {
        outcome = driver.run(prepared.request);
    } catch (const shell::InteractionUnavailable& e) {
        // The exception text is converted from UTF-8 and reported as a usage error.
        return fail(UsageError, QString::fromUtf8(e.what()));
    }
    if (!outcome.failure.isEmpty())
        return int(DatabaseError); // told
    if (!outcome.started)
        return context.io->statementFailed() ? int(DatabaseError) : fail(UsageError, u"nothing to export"_s);
    if (collector)
        missing = collector->missing();
    return std::nullopt;
}

namespace {

const CommandRegistration exportCommand(Command{
    u"export"_s,
    u"export marked|listed|all [--sites hu,sk,cz] [--files KINDS] [--sheet yes|no|both] [--out DIR]\n"
    u"       [--delete-markers] [--converter PROGRAM] [--changes FILE] [list options]\n"
    u"                       write the shops' products.csv and pictures01..04.csv per site (marked: the\n"
    u"                       B set, split by data sheet; listed: the rows `list` prints with the same\n"
    u"                       options; all: every product); sites hu,sk by default, files under\n"
    u"                       DIR/<site>/ (default: export/ beside the program); the written paths on\n"
    u"                       standard output, a summary per site on standard error (--verbose: with\n"
    u"                       every left-out id and the data-sheet lists); exit 0 only when every\n"
    u"                       file was written; without a terminal a missing translation writes nothing,\n"
    u"                       lists every missing phrase and exits 3; --files picks the file kinds\n"
    u"                       (products, filters, related, custom-fields, arukereso, argep, shopmania,\n"
    u"                       olcsobbat, grando, vatera, heureka; default products) as the EXPORT menu's\n"
    u"                       ticks do; feeds are read back and checked (a failed check keeps the\n"
    u"                       previous feed and exits 4); --converter names the program that converts\n"
    u"                       olcsobbat.xlsx (default: VARNOKA_CONVERTER, else beside the program);\n"
    u"                       the summary ends with the products each product file and feed added,\n"
    u"                       removed and changed against the file it replaced; --changes writes that\n"
    u"                       list as CSV (product id, key, file, change, fields)"_s,
    true,
    parseThenRun<ExportArguments>(parseExport, runExport),
});

} // namespace

} // namespace cli
