/*
 * Implements the "counts" command. It checks that the product exists, counts the product's rows in
 * each side table through editing::countSideRecords and prints one line per function: the
 * function's name, a tab, the count. When some table could not be read, the counts are still
 * printed (those tables show 0), and the exit code becomes DatabaseError.
 */
#include <cstdio>

#include "cli/command.h"
#include "cli/product_arguments.h"
#include "editing/side_records.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

int printCounts(const ProductArguments& options, CommandContext& context)
{
    model::LiveCatalogueReader reader(*context.connection, *context.io);
    // missingProduct yields an exit code when the product cannot be used, and nullopt when it can.
    if (const std::optional<int> code = missingProduct(reader, options.id))
        return *code;
    const editing::SideRecordCounts counts = editing::countSideRecords(*context.connection, options.id);
    for (const editing::SideRecordCount& count : counts.counts)
        printLine(stdout, count.function + u'\t' + count.count);
    // The window shows a count it could not make as 0; here that is no success.
    if (!counts.complete)
        return fail(DatabaseError, u"some side tables could not be read; their rows are counted as 0"_s);
    // Success is reached only when every side table was read.
    return int(Success);
}

const CommandRegistration counts(Command{
    u"counts"_s,
    u"counts ID            print how many rows the product has in each side table, as the record\n"
    u"                       window's sub-record buttons show them: the function's name, a tab, the count"_s,
    true,
    parseThenRun<ProductArguments>(
        [](const QStringList& args, ProductArguments& options) {
            // Passes an empty list of extra switches, so the command takes only what
            // parseProductArguments accepts by itself.
            return parseProductArguments(u"counts"_s, false, {}, args, options);
        },
        printCounts),
});

} // namespace

} // namespace cli
