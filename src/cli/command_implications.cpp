/*
 * Parses the implications command and then either replaces one category's triggers or prints the
 * implication listing. parseImplications fills ImplicationOptions, and runImplications reads it
 * back. The set flag is the only switch between the two paths: when it is false, categoryId and
 * triggerIds stay empty and the listing is printed. The registration at the end pairs the parser
 * with the runner through parseThenRun.
 */
#include "categories/implications.h"
#include "cli/command.h"
#include "cli/product_arguments.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

struct ImplicationOptions {
    bool set = false;
    QString categoryId;
    // Trigger ids keep the order they were first given, and repeats are dropped. An empty list is
    // a valid set request.
    QStringList triggerIds;
};

QString parseImplications(const QStringList& args, ImplicationOptions& options)
{
    // With no arguments at all, value(0, ...) yields "list", so a bare "implications" prints the
    // listing.
    const QString action = args.value(0, u"list"_s);
    if (action == u"list"_s)
        return args.size() > 1 ? u"implications list takes no arguments"_s : QString();
    if (action != u"set"_s)
        return u"implications: list or set expected, not \""_s + action + u"\""_s;
    // Only the category id is required. Trigger ids may be absent, which replaces the triggers
    // with none.
    if (args.size() < 2)
        return u"implications set: CATEGORY_ID expected"_s;
    options.set = true;
    const QString kind = u"category id"_s;
    if (QString error = parseProductId(u"implications set"_s, args.at(1), options.categoryId, kind);
        !error.isEmpty())
        return error;
    // When only the category is given, mid(2) is empty and triggerIds stays empty.
    for (const QString& arg : args.mid(2)) {
        QString id;
        if (QString error = parseProductId(u"implications set"_s, arg, id, kind); !error.isEmpty())
            return error;
        // For example, "set 5 7 7 9" stores triggers [7, 9] when the two sevens parse to the same
        // id.
        if (!options.triggerIds.contains(id))
            options.triggerIds.append(id);
    }
    return {};
}

int runImplications(const ImplicationOptions& options, CommandContext& context)
{
    if (options.set) {
        const QString error =
            categories::setImplications(*context.connection, *context.io, options.categoryId, options.triggerIds);
        if (error.isEmpty())
            return Success;
        // The exit code depends on whether the interaction recorded a failed statement. If it did,
        // this is DatabaseError; otherwise the error counts as a usage error.
        return context.io->statementFailed() ? fail(DatabaseError, error) : fail(UsageError, error);
    }
    const std::optional<QList<QStringList>> rows = categories::implicationListing(*context.connection, *context.io);
    // A nullopt means the listing could not be read. The command stops before the header line is
    // printed.
    if (!rows)
        return DatabaseError; // reported
    // The header is printed before the rows, so an empty listing still outputs one header line.
    printLine(stdout, categories::implicationCaptions().join(u'\t'));
    for (const QStringList& row : *rows)
        printLine(stdout, row.join(u'\t'));
    return Success;
}

const CommandRegistration implications(Command{
    u"implications"_s,
    u"implications [list] | set CATEGORY_ID [TRIGGER_ID...]\n"
    u"                       list the implicated categories with their triggers as the Implication\n"
    u"                       Manager shows them (tab-separated, with a header row), or replace one\n"
    u"                       category's triggers (none: remove them) in one transaction; the themes\n"
    u"                       that read them follow with `fix --all --theme 8 --theme 9`"_s,
    true,
    parseThenRun<ImplicationOptions>(parseImplications, runImplications),
});

} // namespace

} // namespace cli
