/*
 * Registers the "pictures" command, which asks the shops whether each product's pictures exist and
 * prints one line per missing picture or unanswered request. parsePictures fills a
 * PicturesArguments, taking either explicit product ids or --listed with list options, plus
 * optional sites and a report file. runPictures opens the report before any request is made and
 * loads every product through one caching reader. It then takes the ids from the listing statement
 * or from the given ids that exist, and runs tools::checkListedPictures. Finally it prints the
 * lines, commits the report and maps the outcome to an exit code.
 */
#include <cstdio>
#include <memory>

#include "cli/command.h"
#include "cli/list_options.h"
#include "cli/product_arguments.h"
#include "model/caching_catalogue_reader.h"
#include "model/listing.h"
#include "tools/picture_check.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

// Parsed form of the command line: ids and listed exclude each other, and sites starts from
// tools::pictureSites() until --sites replaces it.
struct PicturesArguments {
    QStringList ids;
    bool listed = false;
    ListOptions listing;
    QStringList sites = tools::pictureSites();
    QString report;
};

// A bare word becomes an id only before --listed and before anything else has gone to rest, so in
// "pictures --listed marked" the word "marked" lands in rest and is handed to parseListing.
QString parsePictures(const QStringList& args, PicturesArguments& parsed)
{
    QStringList rest;
    for (int i = 0; i < args.size(); ++i) {
        QString value;
        if (takeValue(args, i, u"--sites"_s, &value)) {
            if (QString error = parseSites(value, parsed.sites); !error.isEmpty())
                return error;
        } else if (takeValue(args, i, u"--report"_s, &value)) {
            if (value.isEmpty())
                return u"--report needs a file name"_s;
            parsed.report = value;
        } else if (args.at(i) == u"--listed"_s) {
            parsed.listed = true;
        } else if (!args.at(i).startsWith(u"--"_s) && !parsed.listed && rest.isEmpty()) {
            QString id;
            if (QString error = parseProductId(u"pictures"_s, args.at(i), id); !error.isEmpty())
                return error;
            // Ids that come out equal from parseProductId are kept once, so "pictures 12 12"
            // checks 12 a single time.
            if (!parsed.ids.contains(id))
                parsed.ids.append(id);
        } else {
            rest.append(args.at(i));
        }
    }
    if (parsed.listed && !parsed.ids.isEmpty())
        return u"pictures needs product ids or --listed, not both"_s;
    if (!parsed.listed && parsed.ids.isEmpty())
        return u"pictures needs product ids or --listed"_s;
    // Leftover arguments are only accepted as list options, which need --listed.
    if (!rest.isEmpty()) {
        if (!parsed.listed)
            return u"unknown pictures argument \""_s + rest.first() + u"\" (list options go with --listed)"_s;
        if (QString error = parseListing(rest, parsed.listing); !error.isEmpty())
            return error;
    }
    return {};
}

int runPictures(const PicturesArguments& arguments, CommandContext& context)
{
    // A report that cannot be written is told before a single picture is asked for.
    std::unique_ptr<tools::PictureReportFile> report;
    if (!arguments.report.isEmpty()) {
        report = std::make_unique<tools::PictureReportFile>(arguments.report);
        if (const QString error = report->open(); !error.isEmpty())
            return fail(DatabaseError, error);
    }
    // The caching reader is loaded once here and then serves both existingProducts and the picture
    // check.
    model::CachingCatalogueReader reader(*context.connection, *context.io);
    // The SKUs and picture names of every product come from one read.
    if (!reader.loadProducts())
        return int(DatabaseError);
    tools::ListedPictureRequest request;
    request.sites = arguments.sites;
    bool someMissing = false;
    if (arguments.listed) {
        QString sql;
        // listingStatement either fills sql or returns the exit code to stop with.
        if (const std::optional<int> failed = listingStatement(arguments.listing, context, sql))
            return *failed;
        QString error;
        const std::optional<QStringList> ids = model::listedIds(*context.connection, sql, &error);
        if (!ids)
            return fail(DatabaseError, error + u" ("_s + sql + u")"_s);
        // A listing that selects nothing is a usage error, not an empty success.
        if (ids->isEmpty())
            return fail(UsageError, u"No items listed"_s);
        request.ids = *ids;
    } else {
        ExistingProducts products;
        // Ids not in the catalogue are dropped and flagged through someMissing, which later turns
        // a clean check into SomeLinesFailed.
        if (const std::optional<int> stop = existingProducts(reader, arguments.ids, products))
            return *stop;
        request.ids = products.ids;
        someMissing = products.someMissing;
    }

    const tools::ListedPictureOutcome outcome = tools::checkListedPictures(*context.io, reader, request);
    const QStringList lines = outcome.lines();
    for (const QString& line : lines)
        printLine(stdout, line);
    if (report) {
        // The report is committed only after the lines went to stdout; a commit failure still
        // returns DatabaseError although the lines were printed.
        if (const QString error = report->commit(lines); !error.isEmpty())
            return fail(DatabaseError, error);
    }
    // Unanswered requests count as checked pictures in the summary: 10 answered plus 2 unanswered
    // prints "12 picture(s) checked".
    printLine(stderr, u"%1 product(s), %2 picture(s) checked: %3 not found, %4 could not be checked"_s
                          .arg(outcome.products)
                          .arg(outcome.checked + outcome.couldNotCheck.size())
                          .arg(outcome.notFound.size())
                          .arg(outcome.couldNotCheck.size()));
    // A check that could not be made leaves the answer open: run again.
    if (!outcome.couldNotCheck.isEmpty() || context.io->statementFailed())
        return int(DatabaseError);
    // Reached only when every request was answered, so a missing picture or a missing id gives
    // SomeLinesFailed rather than DatabaseError.
    if (!outcome.notFound.isEmpty() || someMissing)
        return int(SomeLinesFailed);
    return int(Success);
}

const CommandRegistration picturesCommand(Command{
    u"pictures"_s,
    u"pictures ID...|--listed [list options] [--sites hu,sk,cz] [--report FILE]\n"
    u"                       ask the shops (HEAD requests) whether the products' four pictures exist;\n"
    u"                       prints \"Not Found: SKU - Picture 0n (SITE)\" per missing picture and \"Could\n"
    u"                       not check: ...\" per request that got no answer; --report saves those lines;\n"
    u"                       exit 4 when a picture is missing, 2 when some checks could not be made"_s,
    true,
    parseThenRun<PicturesArguments>(parsePictures, runPictures),
});

} // namespace

} // namespace cli
