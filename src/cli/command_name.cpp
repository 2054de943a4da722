#include <cstdio>

#include "cli/command.h"
#include "common/numbers.h"
#include "model/catalogue_reader.h"
#include "textgen/naming.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

struct NameOptions {
    QString id;
    QString site;
};

QString parseName(const QString& command, bool needsSite, const QStringList& args, NameOptions* options)
{
    for (int i = 0; i < args.size(); ++i) {
        QString value;
        if (needsSite && takeValue(args, i, u"--site"_s, &value)) {
            options->site = value.toLower();
            if (options->site != u"hu"_s && options->site != u"sk"_s && options->site != u"cz"_s)
                return u"--site needs hu, sk or cz, not \""_s + value + u"\""_s;
        } else if (!args.at(i).startsWith(u"--"_s) && options->id.isEmpty()) {
            // The server would read "12abc" as 12: only plain ids name a product.
            if (!common::strictToInt64(args.at(i)))
                return command + u" needs a product id (a whole number), not \""_s + args.at(i) + u"\""_s;
            options->id = args.at(i);
        } else {
            return u"unknown "_s + command + u" argument \""_s + args.at(i) + u"\""_s;
        }
    }
    if (options->id.isEmpty() || (needsSite && options->site.isEmpty()))
        return command + (needsSite ? u" needs a product id and --site hu|sk|cz"_s : u" needs a product id"_s);
    return {};
}

// Prints what the generator made of an existing product. A missing translation that
// nobody can type in ends the run with nothing printed and nothing stored.
template <typename Generate>
int printGenerated(const NameOptions& options, CommandContext& context, Generate generate)
{
    model::LiveCatalogueReader reader(*context.connection, *context.io);
    // Both generators give an empty text for a missing product; say so instead.
    const model::FieldsLookup product = reader.productFields(options.id, {u"id"_s});
    if (product.status == model::Lookup::Status::Failed)
        return int(DatabaseError);
    if (!product.found())
        return fail(UsageError, u"no product with id "_s + options.id);
    QString text;
    try {
        text = generate(reader);
    } catch (const shell::InteractionUnavailable& e) {
        return fail(MissingTranslation, QString::fromStdString(e.what()));
    }
    printLine(stdout, text);
    // The generators go on past a failed statement, leaving its part out; the text is
    // printed, but not as a success.
    return context.io->statementFailed() ? int(DatabaseError) : int(Success);
}

const CommandRegistration name(Command{
    u"name"_s,
    u"name ID --site hu|sk|cz\n"
    u"                       print the product's name on the site, as the exports write it; a missing\n"
    u"                       translation is asked on a terminal, and without one the exit code is 3"_s,
    true,
    [](const QStringList& args) {
        NameOptions options;
        return parseName(u"name"_s, true, args, &options);
    },
    [](const QStringList& args, CommandContext& context) {
        NameOptions options;
        parseName(u"name"_s, true, args, &options);
        return printGenerated(options, context, [&](model::CatalogueReader& reader) {
            return textgen::Generate_name(reader, options.id, options.site);
        });
    },
});

const CommandRegistration summary(Command{
    u"summary"_s,
    u"summary ID           print the product's component summary, as in its name and in the feeds"_s,
    true,
    [](const QStringList& args) {
        NameOptions options;
        return parseName(u"summary"_s, false, args, &options);
    },
    [](const QStringList& args, CommandContext& context) {
        NameOptions options;
        parseName(u"summary"_s, false, args, &options);
        return printGenerated(options, context, [&](model::CatalogueReader& reader) {
            return textgen::Termeknev_generator(reader, options.id, options.site);
        });
    },
});

} // namespace

} // namespace cli
