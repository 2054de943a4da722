/*
 * Implements "refresh atc", which compares the ATC supplier's price list with the catalogue,
 * prints a report and can apply price and stock changes. parseRefresh validates the options
 * without touching the database. runRefresh reads the refresh settings and overlays any --columns.
 * It takes the list from --file or downloads it into a temporary folder, unpacks CSV members when
 * the file is a ZIP, and reads the price list. It then builds the report against the configured
 * warehouse and prints it. Changes are applied unless --dry-run; held-back products and rejected
 * lines make the exit code SomeLinesFailed.
 */
#include <algorithm>
#include <cstdio>
#include <utility>

#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "cli/command.h"
#include "common/text.h"
#include "common/text_ci.h"
#include "import/supplier_archive.h"
#include "import/price_jump.h"
#include "import/supplier_refresh.h"
#include "shell/app_state.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

// columns holds the option's raw text; it is validated while parsing and parsed again in
// runRefresh over the columns from the settings.
struct RefreshOptions {
    QString file;
    QString columns; // number=N,price=N,stock=N over the configured positions
    import::ApplyChoice apply;
    bool dryRun = false;
};

QString parseRefresh(const QStringList& args, RefreshOptions& options)
{
    // Only "atc" is accepted as supplier; options are read from index 1 on.
    if (args.isEmpty() || args.first() != u"atc"_s)
        return args.isEmpty() ? u"refresh: a supplier expected (atc)"_s
                              : u"refresh: only atc has a price list to read, not \""_s + args.first() + u"\""_s;
    for (int i = 1; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        QString value;
        if (arg == u"--dry-run"_s) {
            options.dryRun = true;
        } else if (takeValue(args, i, u"--file"_s, &value)) {
            options.file = value;
        } else if (takeValue(args, i, u"--columns"_s, &value)) {
            import::PriceListColumns columns;
            // The columns parsed here are thrown away; the call only validates the text early.
            if (QString error = import::parseColumns(value, columns); !error.isEmpty())
                return u"refresh: "_s + error;
            options.columns = value;
        } else if (takeValue(args, i, u"--apply"_s, &value)) {
            // Each part sets a flag, so "prices,stock" sets both and a repeated --apply adds to
            // the earlier one; an empty part, as in "prices,", is rejected.
            for (const QString& part : value.split(u',')) {
                if (part == u"prices"_s)
                    options.apply.prices = true;
                else if (part == u"stock"_s)
                    options.apply.stock = true;
                else
                    return u"refresh: --apply takes prices, stock or both, not \""_s + part + u"\""_s;
            }
        } else if (takeValue(args, i, u"--max-change"_s, &value)) {
            const std::optional<double> limit = import::parseMaxChange(value);
            if (!limit)
                return u"refresh: --max-change takes a per cent above 0 (30 or 30%), not \""_s + value + u"\""_s;
            // The parsed limit is kept as a per cent, so "30" and "30%" both give 30.
            options.apply.maxChangePercent = *limit;
        } else if (arg == u"--allow-jumps"_s) {
            options.apply.allowJumps = true;
        } else {
            return u"refresh: unknown argument "_s + arg;
        }
    }
    return {};
}

int runRefresh(const RefreshOptions& options, CommandContext& context)
{
    shell::TerminalInteraction& io = *context.io;
    const QString settingsPath = import::refreshSettingsPath(shell::appState().applicationpath);
    const import::RefreshSettings settings = import::readRefreshSettings(settingsPath);
    // Settings problems are shown but do not stop the run.
    for (const QString& problem : settings.problems)
        io.message(problem);
    import::PriceListColumns columns = settings.atcColumns;
    // The parse result is ignored because parseRefresh already accepted this text; the given
    // positions overlay settings.atcColumns.
    if (!options.columns.isEmpty())
        import::parseColumns(options.columns, columns);

    // QTemporaryDir removes its folder when it goes out of scope, taking the downloaded and
    // unpacked files with it.
    QTemporaryDir work;
    if (!work.isValid())
        return fail(SomeLinesFailed, u"no temporary folder: "_s + work.errorString());
    QString listPath = options.file;
    // Without --file the list must be downloaded, which needs a configured address.
    if (listPath.isEmpty()) {
        if (settings.atcAddress.isEmpty())
            return fail(UsageError, import::notConfiguredText(settingsPath) + u" Or give the list with --file."_s);
        listPath = work.filePath(u"atc.zip"_s);
        const import::DownloadOutcome download = import::downloadFile(settings.atcAddress, listPath);
        if (!download.ok)
            return fail(DatabaseError, u"can't download "_s + settings.atcAddress + u" ("_s
                                           + download.failures.join(u"; "_s) + u")"_s);
    }
    QFile probe(listPath);
    if (!probe.open(QIODevice::ReadOnly))
        return fail(UsageError, u"cannot read "_s + listPath + u": "_s + probe.errorString());
    // The file counts as packed when it starts with the ZIP local file header signature or its
    // path contains ".zip" in any case, so "list.ZIP" counts as packed whatever its content.
    const bool packed = probe.read(4) == QByteArray("PK\x03\x04", 4) || common::containsCI(listPath, u".zip");
    probe.close();
    // The source shown in the report is the address or the given file, refined below when a CSV
    // was unpacked from it.
    QString source = options.file.isEmpty() ? settings.atcAddress : options.file;
    if (packed) {
        const import::UnpackOutcome unpacked = import::unpackCsvMembers(listPath, work.path(), false);
        for (const QString& problem : unpacked.problems)
            printLine(stderr, u"varnoka-cli: "_s + problem);
        // Any unpack problem stops the run after all problems have been printed, even when a CSV
        // was found.
        if (!unpacked.problems.isEmpty())
            return SomeLinesFailed;
        if (unpacked.path.isEmpty())
            return fail(SomeLinesFailed, listPath + u" holds no CSV file"_s);
        listPath = unpacked.path;
        source = import::unpackedSourceText(source, unpacked.path, unpacked.extracted);
    }

    const std::optional<import::PriceList> list = import::readPriceListFile(io, listPath, columns);
    if (!list)
        return UsageError;
    // A list with no usable entry fails with a text that has its carriage returns turned into line
    // feeds for the terminal.
    if (list->entries.isEmpty())
        return fail(SomeLinesFailed, import::noUsableLineText(source, *list).replace(u'\r', u'\n'));
    std::optional<import::RefreshReport> report =
        import::buildRefreshReport(io, *context.connection, *list, settings.atcWarehouse);
    if (!report)
        return DatabaseError;
    report->supplier = u"ATC"_s;
    report->source = source;
    report->columns = columns;
    // The report's lines depend on the apply choice, so a dry run shows what --apply would do.
    QStringList lines = import::reportLines(*report, options.apply);
    // On a terminal the columns line up; a pipe keeps the tabs for the next program.
    if (::isatty(::fileno(stdout)))
        lines = common::alignColumns(lines);
    for (const QString& line : std::as_const(lines))
        printLine(stdout, line);

    // Applying happens only outside a dry run and when the report has a change for the chosen
    // parts; otherwise nothing is printed for this step unless it is a dry run.
    if (!options.dryRun && report->changeCount(options.apply) > 0) {
        const import::ApplyOutcome applied = import::applyRefresh(io, *context.connection, *report, options.apply);
        if (!applied.ok)
            return DatabaseError; // told
        printLine(stdout, u"Changed and marked A: %1 products"_s.arg(applied.products));
    } else if (options.dryRun) {
        printLine(stdout, u"Dry run: nothing was written"_s);
    }
    // A product held back is input not used, like a rejected line.
    const bool held = std::any_of(report->matched.cbegin(), report->matched.cend(),
                                  [&options](const import::MatchedProduct& m) { return m.heldBack(options.apply); });
    // Rejected lines or a held-back product give SomeLinesFailed even after a successful apply.
    return list->rejected.isEmpty() && !held ? Success : SomeLinesFailed;
}

const CommandRegistration refresh(Command{
    u"refresh"_s,
    u"refresh atc [--file CSV|ZIP] [--columns number=N,price=N,stock=N] [--apply prices,stock] [--dry-run]\n"
    u"            [--max-change P] [--allow-jumps]\n"
    u"                       compare the ATC price list (downloaded from the configured address, or the\n"
    u"                       file) with the catalogue and print the report (the unusable lines first;\n"
    u"                       tab-separated, in columns on a terminal); --apply writes the chosen\n"
    u"                       changes of the ATC warehouse's products in one transaction and marks them A;\n"
    u"                       a price change beyond ±P % (default 30) is marked, and with --apply prices\n"
    u"                       its product is left as it is and listed (exit 4) unless --allow-jumps"_s,
    true,
    parseThenRun<RefreshOptions>(parseRefresh, runRefresh),
});

} // namespace

} // namespace cli
