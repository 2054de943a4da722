/*
 * Implements the "describe" command. It builds textgen::DescriptionOptions from the switches and
 * hands printGenerated a generator that runs on the reader printGenerated supplies. With
 * --storefront the generator is Generate_product_desc, otherwise GenerateLeiras. Both get the
 * product id and the site.
 */
#include <cstdio>

#include "cli/command.h"
#include "cli/missing_translations.h"
#include "cli/product_arguments.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "textgen/description.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

// Each switch name is defined once and used both by the parser and by describe, so the two cannot
// drift apart.
const QString storefront = u"--storefront"_s;
const QString noToggle = u"--no-toggle"_s;
const QString noModules = u"--no-modules"_s;
const QString blogs = u"--blogs"_s;

int describe(const ProductArguments& arguments, CommandContext& context)
{
    textgen::DescriptionOptions options;
    // Toggle script and modules are on unless switched off, and blogs are off unless switched on.
    options.toggleScript = !arguments.switches.contains(noToggle);
    options.modules = !arguments.switches.contains(noModules);
    options.blogs = arguments.switches.contains(blogs);
    return printGenerated(arguments.id, context, [&](model::CatalogueReader& reader) {
        return arguments.switches.contains(storefront)
            ? textgen::Generate_product_desc(reader, arguments.id, arguments.site, options)
            : textgen::GenerateLeiras(reader, arguments.id, arguments.site, options);
    });
}

const CommandRegistration describeCommand(Command{
    u"describe"_s,
    u"describe ID --site hu|sk|cz [--storefront] [--no-toggle] [--no-modules] [--blogs]\n"
    u"                       print the product's HTML description on the site (--storefront: as the\n"
    u"                       product file carries it); details tables and modules are on and blogs off\n"
    u"                       unless switched; a missing translation is asked on a terminal, and without\n"
    u"                       one every missing phrase is listed and the exit code is 3"_s,
    true,
    parseThenRun<ProductArguments>(
        [](const QStringList& args, ProductArguments& parsed) {
            // The list names every switch the parser accepts besides the product arguments; a new
            // switch must be added here as well as read in describe.
            return parseProductArguments(u"describe"_s, true, {storefront, noToggle, noModules, blogs}, args,
                                         parsed);
        },
        describe),
});

} // namespace

} // namespace cli
