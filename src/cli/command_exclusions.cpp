/*
 * Implements "exclusions list". It parses optional --site and --manufacturer filters, loads the
 * rows through tools::ExclusionManager with that filter, and prints a tab-separated header
 * followed by one line per row.
 */
#include "cli/command.h"
#include "tools/exclusion_manager.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

struct ExclusionOptions {
    // Both filters start at ExclusionManager::all, so a plain "exclusions list" shows every row.
    QString site = tools::ExclusionManager::all;
    QString manufacturer = tools::ExclusionManager::all;
};

QString parseExclusions(const QStringList& args, ExclusionOptions& options)
{
    // "list" must come first; it is the only subcommand.
    if (args.isEmpty() || args.first() != u"list"_s)
        return u"exclusions: list expected"_s;
    for (int i = 1; i < args.size(); ++i) {
        QString value;
        if (takeValue(args, i, u"--site"_s, &value)) {
            // The site is upper-cased before the check, so "hu" is accepted and stored as "HU".
            // The manufacturer is kept exactly as given.
            options.site = value.toUpper();
            if (!tools::ExclusionManager::siteEntries().contains(options.site))
                return u"exclusions: --site is HU, SK, CZ or ALL, not \""_s + value + u"\""_s;
        } else if (takeValue(args, i, u"--manufacturer"_s, &value)) {
            options.manufacturer = value;
        } else {
            return u"exclusions: unknown argument "_s + args.at(i);
        }
    }
    return {};
}

int runExclusions(const ExclusionOptions& options, CommandContext& context)
{
    tools::ExclusionManager manager(*context.connection, *context.io);
    manager.setFilter(options.site, options.manufacturer);
    // A failed load ends with DatabaseError and prints nothing to stdout.
    if (!manager.load())
        return DatabaseError;
    // The header's column order must match the fields joined for each row below.
    printLine(stdout, u"ex_wh_id\tsite\tmanufacturer\twarehouse id\twarehouse"_s);
    for (const tools::ExclusionRow& row : manager.model().rows())
        printLine(stdout, QStringList{row.id, row.site, row.manufacturer, row.warehouseId, row.warehouseName}.join(u'\t'));
    return Success;
}

const CommandRegistration exclusions(Command{
    u"exclusions"_s,
    u"exclusions list [--site HU|SK|CZ|ALL] [--manufacturer NAME]\n"
    u"                       print the warehouse exclusions as the Exclusion Manager lists them\n"
    u"                       (id, site, manufacturer, warehouse id and name, tab-separated)"_s,
    true,
    parseThenRun<ExclusionOptions>(parseExclusions, runExclusions),
});

} // namespace

} // namespace cli
