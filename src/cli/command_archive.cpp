/*
 * Registers the archive command. It checks that each argument is a product id and keeps those the
 * database holds. It then moves them into the archive tables with a progress display, and reports
 * counts and failures through the exit code.
 */
#include "cli/command.h"
#include "cli/product_arguments.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "productlist/archive.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

struct ArchiveOptions {
    QStringList ids;
};

const CommandRegistration archive(Command{
    u"archive"_s,
    u"archive ID...           move the products and their side rows into the archive tables, then\n"
    u"                       archive and remove the categories no laptop uses"_s,
    true,
    parseThenRun<ArchiveOptions>(
        [](const QStringList& args, ArchiveOptions& options) -> QString {
            // Every id is checked before anything connects; the first malformed one ends parsing
            // with its error.
            if (args.isEmpty())
                return u"archive: at least one ID expected"_s;
            for (const QString& arg : args) {
                QString id;
                if (QString error = parseProductId(u"archive"_s, arg, id); !error.isEmpty())
                    return error;
                options.ids.append(id);
            }
            return {};
        },
        [](const ArchiveOptions& options, CommandContext& context) {
            model::LiveCatalogueReader reader(*context.connection, *context.io);
            ExistingProducts products;
            // existingProducts either returns a code to stop with, before anything is archived, or
            // fills products; only products.ids is archived.
            if (const std::optional<int> stop = existingProducts(reader, options.ids, products))
                return *stop;
            const QStringList& present = products.ids;
            const auto progress = context.io->progress(u"Progress (Arvhiving products...)"_s);
            const productlist::ArchiveOutcome outcome =
                productlist::archiveProducts(*context.io, *context.connection, present, *progress);
            // A refusal is reported on its own, without the summary line.
            if (!outcome.refused.isEmpty())
                return fail(DatabaseError, outcome.refused);
            printLine(stdout, u"archived "_s + QString::number(outcome.archived) + u" of "_s
                                  + QString::number(present.size()) + u" products and "_s
                                  + QString::number(outcome.categoriesArchived) + u" categories no product uses"_s);
            // The summary is printed first even when some products or statements failed; the
            // finished text then ends the command with exit 2.
            if (outcome.failedProducts > 0 || outcome.errors > 0)
                return fail(DatabaseError, productlist::archiveFinishedText(outcome));
            return products.exitCode();
        }),
});

} // namespace

} // namespace cli
