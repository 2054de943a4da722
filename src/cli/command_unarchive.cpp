/*
 * Registers the "unarchive" command, which moves archived products and their side rows back into
 * the catalogue. The parse lambda turns each argument into a product id and keeps duplicates once.
 * The run lambda calls productlist::unarchiveProducts with a progress display. It then reports ids
 * that are not archived, skipped products and the restored count. Failures, refusals, an empty
 * result and partial results each map to their own exit code.
 */
#include "cli/command.h"
#include "cli/product_arguments.h"
#include "productlist/unarchive.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

struct UnarchiveOptions {
    QStringList ids;
};

const CommandRegistration unarchive(Command{
    u"unarchive"_s,
    u"unarchive ID...         move archived products and their side rows back into the catalogue (each in\n"
    u"                       one transaction; an id or serial a product holds meanwhile is told and skipped)"_s,
    true,
    parseThenRun<UnarchiveOptions>(
        [](const QStringList& args, UnarchiveOptions& options) -> QString {
            if (args.isEmpty())
                return u"unarchive: at least one ID expected"_s;
            for (const QString& arg : args) {
                QString id;
                if (QString error = parseProductId(u"unarchive"_s, arg, id); !error.isEmpty())
                    return error;
                // Ids that come out equal from parseProductId are counted once, so the "of N
                // products" total counts distinct ids.
                if (!options.ids.contains(id))
                    options.ids.append(id);
            }
            return {};
        },
        [](const UnarchiveOptions& options, CommandContext& context) {
            // The progress object is owned here and passed by reference for the whole run.
            const auto progress = context.io->progress(productlist::texts::unarchiveCaption);
            const productlist::UnarchiveOutcome outcome =
                productlist::unarchiveProducts(*context.io, *context.connection, options.ids, *progress);
            // A refusal stops the command with DatabaseError before any per-id line is printed.
            if (!outcome.refused.isEmpty())
                return fail(DatabaseError, outcome.refused);
            for (const QString& id : outcome.notArchived)
                printLine(stderr, productlist::texts::notArchivedText(id));
            for (const QString& line : outcome.skipped)
                printLine(stderr, line);
            printLine(stdout, u"unarchived "_s + QString::number(outcome.restored.size()) + u" of "_s
                                  + QString::number(options.ids.size()) + u" products"_s);
            // Failed moves win over every other result; after that, 0 restored and 0 skipped gives
            // UsageError, while 3 ids with 1 restored and 2 not archived gives SomeLinesFailed.
            if (outcome.failedProducts > 0 || outcome.errors > 0)
                return fail(DatabaseError, QString::number(outcome.failedProducts)
                                               + u" product(s) could not be moved back and stay in the archive"_s);
            if (outcome.restored.isEmpty() && outcome.skipped.isEmpty())
                return int(UsageError); // no id names an archived product
            if (!outcome.notArchived.isEmpty() || !outcome.skipped.isEmpty())
                return int(SomeLinesFailed);
            return int(Success);
        }),
});

} // namespace

} // namespace cli
