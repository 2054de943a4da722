/*
 * Handles the markers command for the a_betu and b_betu marker tables. parseMarkers checks the
 * action and turns the letter a or b into a table name. It collects product ids for add.
 * runMarkers chooses by action: list prints model::markerIds, clear calls Truncate_AB_Betu,
 * copy-to-b calls Copy_to_B, and add checks the ids against the catalogue before calling
 * AddToABetu for each existing one. A single Query object is shared by clear and add.
 */
#include "cli/command.h"
#include "cli/product_arguments.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "model/markers.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

struct MarkerOptions {
    QString action;
    QString table; // a_betu or b_betu
    // Only filled by add, in the order given. Repeats are kept.
    QStringList ids;
};

QString markerTable(const QString& letter, QString& table)
{
    // The comparison is exact, so "A" is rejected. For example, "b" becomes table "b_betu".
    if (letter == u"a"_s || letter == u"b"_s) {
        table = letter + u"_betu"_s;
        return {};
    }
    return u"markers: the marker is a or b, not \""_s + letter + u"\""_s;
}

QString parseMarkers(const QStringList& args, MarkerOptions& options)
{
    if (args.isEmpty())
        return u"markers: list, add, copy-to-b or clear expected"_s;
    options.action = args.first();
    const QStringList rest = args.mid(1);
    if (options.action == u"list"_s) {
        if (rest.size() > 1)
            return u"markers list: at most one marker (a or b)"_s;
        // With no letter, list shows the a set.
        return markerTable(rest.isEmpty() ? u"a"_s : rest.first(), options.table);
    }
    if (options.action == u"clear"_s) {
        // Unlike list, clear has no default letter and needs exactly one.
        if (rest.size() != 1)
            return u"markers clear: a or b expected"_s;
        return markerTable(rest.first(), options.table);
    }
    if (options.action == u"copy-to-b"_s)
        return rest.isEmpty() ? QString() : u"markers copy-to-b takes no arguments"_s;
    if (options.action == u"add"_s) {
        if (rest.isEmpty())
            return u"markers add: at least one ID expected"_s;
        for (const QString& arg : rest) {
            QString id;
            if (QString error = parseProductId(u"markers add"_s, arg, id); !error.isEmpty())
                return error;
            options.ids.append(id);
        }
        return {};
    }
    return u"markers: unknown action \""_s + options.action + u"\""_s;
}

int runMarkers(const MarkerOptions& options, CommandContext& context)
{
    shell::Interaction& io = *context.io;
    shell::Connection& connection = *context.connection;
    shell::Query query(connection);
    if (options.action == u"list"_s) {
        const QStringList ids = model::markerIds(io, connection, options.table);
        // The failure of markerIds is read from the interaction, not from its return value. It is
        // checked before printing, so a failed read prints no ids.
        if (context.io->statementFailed())
            return DatabaseError; // reported
        for (const QString& id : ids)
            printLine(stdout, id);
        return Success;
    }
    if (options.action == u"clear"_s)
        return model::Truncate_AB_Betu(io, query, options.table) ? Success : DatabaseError;
    if (options.action == u"copy-to-b"_s) {
        const model::CopyOutcome outcome = model::Copy_to_B(io, connection);
        // The outcomes are checked in order: first a refusal message, then an empty A set, which
        // leaves B untouched and succeeds, then a general failure.
        if (!outcome.refused.isEmpty())
            return fail(DatabaseError, outcome.refused);
        if (outcome.nothingToCopy) {
            printLine(stdout, u"nothing to copy: the A set is empty; B is left as it is"_s);
            return Success;
        }
        if (!outcome.ok)
            return fail(DatabaseError, u"nothing copied; the A markers are kept"_s);
        printLine(stdout, u"copied "_s + QString::number(outcome.copied) + u" markers to B"_s);
        return Success;
    }
    model::LiveCatalogueReader reader(connection, io);
    ExistingProducts products;
    // existingProducts returns an exit code when the command has to stop. Otherwise products.ids
    // holds the ids that name a product.
    if (const std::optional<int> stop = existingProducts(reader, options.ids, products))
        return *stop;
    // The ids that name a product are marked, also beside ones that do not.
    for (const QString& id : products.ids) {
        // The first marking that fails ends the command with DatabaseError.
        if (!model::AddToABetu(io, query, id))
            return DatabaseError;
    }
    // The exit code comes from products, so ids that named no product can still set it after the
    // others were marked.
    return products.exitCode();
}

const CommandRegistration markers(Command{
    u"markers"_s,
    u"markers list [a|b] | add ID... | copy-to-b | clear a|b\n"
    u"                       the export markers: print a set's product ids in marking order, mark\n"
    u"                       products as changed (A), move the A set into B, or empty a set"_s,
    true,
    parseThenRun<MarkerOptions>(parseMarkers, runMarkers),
});

} // namespace

} // namespace cli
