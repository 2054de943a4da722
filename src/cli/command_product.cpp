/*
 * Registers "product show" and "product clone". parseProduct takes the action word and parses the
 * rest as product arguments. runProduct rejects an unknown product and then dispatches.
 * showProduct prints the record's fields and categories as readable lines. cloneProduct takes a
 * new serial, clones the record, checks for refused values and missing translations, and saves the
 * clone in Add mode with the source's side rows copied. It then prints the new id.
 */
#include <cstdio>

#include "cli/command.h"
#include "cli/missing_translations.h"
#include "cli/product_arguments.h"
#include "editing/product_record_io.h"
#include "editing/record_save.h"
#include "editing/serial_numbers.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

struct ProductCommand {
    QString action; // show, clone
    ProductArguments product;
};

QString parseProduct(const QStringList& args, ProductCommand& options)
{
    // The action must be the first argument; everything after it goes to parseProductArguments
    // through args.mid(1).
    if (args.isEmpty() || (args.first() != u"show"_s && args.first() != u"clone"_s))
        return u"product: show or clone expected"_s;
    options.action = args.first();
    return parseProductArguments(u"product "_s + options.action, false, {}, args.mid(1), options.product);
}

int showProduct(const QString& id, CommandContext& context)
{
    shell::Query query(*context.connection);
    editing::ProductRecord record;
    // Any read result other than Loaded counts as a failure.
    if (editing::EditRecord(query, *context.io, id, record) != editing::RecordRead::Loaded)
        return fail(DatabaseError, u"the product could not be read"_s);
    const editing::CategoryChoice categories = editing::productCategoryChoice(*context.connection, *context.io, id);
    for (const QString& line : editing::recordShowLines(editing::readableRecord(record, true), categories))
        printLine(stdout, line);
    return int(Success);
}

int cloneProduct(const QString& sourceId, CommandContext& context)
{
    shell::Connection& connection = *context.connection;
    shell::TerminalInteraction& io = *context.io;
    // The serial is taken before the source is read; an absent or empty one stops the clone before
    // anything is read or written.
    const std::optional<QString> serial = editing::GetNextSorszam(connection, io);
    if (!serial || serial->isEmpty())
        return fail(DatabaseError, u"no serial number could be handed out"_s);

    shell::Query query(connection);
    editing::ProductRecord record;
    if (editing::CloneRecord(query, io, sourceId, QString(), *serial, record) != editing::RecordRead::Loaded)
        return fail(DatabaseError, u"the product could not be read"_s);
    // A value refusedValue objects to stops the clone with SomeLinesFailed before any write.
    if (const QString refusal = editing::refusedValue(record); !refusal.isEmpty())
        return fail(SomeLinesFailed, refusal + u" Nothing was written."_s);

    model::LiveCatalogueReader live(connection, io);
    // The collector wraps the live reader so that translation lookups done by
    // checkFreeTextTranslations are gathered; report() returns an exit code when any were missing,
    // and the clone is then not saved.
    MissingTranslationCollector reader(live, io);
    editing::checkFreeTextTranslations(reader, record);
    if (const std::optional<int> code = reader.report())
        return *code;

    // One transaction writes the product and the copies of its side rows: a run that
    // stops half-way leaves nothing, and nothing waits under a temporary id.
    editing::SaveRequest request;
    request.mode = editing::RecordMode::Add;
    // The stored component records go back as they are: a round trip through the
    // readable form could only lose what a builder does not understand.
    request.form = record;
    request.conversionOn = false;
    // The source id lets the same save copy the source's side rows onto the new product.
    request.copySideRowsFrom = sourceId;
    const editing::SaveOutcome outcome = editing::writeProductRecord(connection, io, request, {});
    if (!outcome.saved)
        return fail(DatabaseError, u"the clone could not be saved; nothing was written"_s);
    // The id comes from the save outcome, so it is the id the new row was stored under.
    printLine(stdout, outcome.id);
    return int(Success);
}

int runProduct(const ProductCommand& options, CommandContext& context)
{
    model::LiveCatalogueReader reader(*context.connection, *context.io);
    // Both actions stop here for an id that names no product.
    if (const std::optional<int> code = missingProduct(reader, options.product.id))
        return *code;
    return options.action == u"show"_s ? showProduct(options.product.id, context)
                                       : cloneProduct(options.product.id, context);
}

const CommandRegistration product(Command{
    u"product"_s,
    u"product show ID       print the product as the record window shows it in Edit mode: one\n"
    u"                       \"caption<TAB>value\" line per field, components as readable text\n"
    u"product clone ID      clone the product as the record window's Clone and Save do (new serial,\n"
    u"                       side rows copied, category FIX) and print the new id"_s,
    true,
    parseThenRun<ProductCommand>(parseProduct, runProduct),
});

} // namespace

} // namespace cli
