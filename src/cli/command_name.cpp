/*
 * Defines the name and summary commands, which print a product's generated text. generatedText
 * wraps a textgen generator in a Command: parseProductArguments checks the id and, when needed,
 * --site. printGenerated receives a callback that calls the generator with a catalogue reader, the
 * id and the site.
 */
#include <cstdio>

#include "cli/command.h"
#include "cli/missing_translations.h"
#include "cli/product_arguments.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "textgen/naming.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

// Name and summary differ in --site and in the generator.
template <typename Generate>
Command generatedText(const QString& command, bool needsSite, const QString& usage, Generate generate)
{
    return Command{
        command,
        usage,
        true,
        parseThenRun<ProductArguments>(
            [command, needsSite](const QStringList& args, ProductArguments& options) {
                return parseProductArguments(command, needsSite, {}, args, options);
            },
            [generate](const ProductArguments& options, CommandContext& context) {
                // The generator receives options.site for summary too, even though that command
                // does not require --site.
                return printGenerated(options.id, context, [&](model::CatalogueReader& reader) {
                    return generate(reader, options.id, options.site);
                });
            }),
    };
}

const CommandRegistration name(generatedText(
    u"name"_s, true,
    u"name ID --site hu|sk|cz\n"
    u"                       print the product's name on the site, as the exports write it; a missing\n"
    u"                       translation is asked on a terminal, and without one the exit code is 3"_s,
    textgen::Generate_name));

const CommandRegistration summary(generatedText(
    u"summary"_s, false,
    u"summary ID           print the product's component summary, as in its name and in the feeds"_s,
    textgen::Termeknev_generator));

} // namespace

} // namespace cli
