/*
 * Registers the "price" command, which prints a product's gross price for one site. The parse
 * lambda accepts the --regular and --old switches. The run lambda rejects a missing product, then
 * calls pricing::Generate_price_with_tax and prints the result.
 */
#include "cli/command.h"
#include "cli/product_arguments.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "pricing/price_calculation.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

const CommandRegistration price(Command{
    u"price"_s,
    u"price ID --site hu|sk|cz [--regular] [--old]\n"
    u"                       print the product's gross price as the exports write it (--regular:\n"
    u"                       ignore a fixed price; --old: the previous net price, as the Grando feed)"_s,
    true,
    parseThenRun<ProductArguments>(
        [](const QStringList& args, ProductArguments& options) {
            return parseProductArguments(u"price"_s, true, {u"--regular"_s, u"--old"_s}, args, options);
        },
        [](const ProductArguments& options, CommandContext& context) {
            model::LiveCatalogueReader reader(*context.connection, *context.io);
            // Pricing a missing product would give 0 like any unpriced one.
            if (const std::optional<int> code = missingProduct(reader, options.id))
                return *code;
            const bool old = options.switches.contains(u"--old"_s);
            // A fixed price is used only when neither switch is given; --old alone also turns it
            // off, so "--old" gives old=true and fixedPriceWins=false.
            const bool fixedPriceWins = !options.switches.contains(u"--regular"_s) && !old;
            const pricing::PriceResult result =
                pricing::Generate_price_with_tax(reader, options.id, options.site, fixedPriceWins, old);
            // The reader has told why: a stored value or the site's tax the rules cannot use.
            if (!result.ok())
                return int(SomeLinesFailed);
            printLine(stdout, result.text);
            return int(Success);
        }),
});

} // namespace

} // namespace cli
