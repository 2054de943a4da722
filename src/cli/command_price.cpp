#include "cli/command.h"
#include "model/catalogue_reader.h"
#include "pricing/price_calculation.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

struct PriceOptions {
    QString id;
    QString site;
    bool regular = false;
    bool old = false;
};

QString parsePrice(const QStringList& args, PriceOptions* options)
{
    for (int i = 0; i < args.size(); ++i) {
        QString value;
        if (takeValue(args, i, u"--site"_s, &value)) {
            options->site = value.toLower();
            if (options->site != u"hu"_s && options->site != u"sk"_s && options->site != u"cz"_s)
                return u"--site needs hu, sk or cz, not \""_s + value + u"\""_s;
        } else if (args.at(i) == u"--regular"_s) {
            options->regular = true;
        } else if (args.at(i) == u"--old"_s) {
            options->old = true;
        } else if (!args.at(i).startsWith(u"--"_s) && options->id.isEmpty()) {
            options->id = args.at(i);
        } else {
            return u"unknown price argument \""_s + args.at(i) + u"\""_s;
        }
    }
    if (options->id.isEmpty() || options->site.isEmpty())
        return u"price needs a product id and --site hu|sk|cz"_s;
    return {};
}

const CommandRegistration price(Command{
    u"price"_s,
    u"price ID --site hu|sk|cz [--regular] [--old]\n"
    u"                       print the product's gross price as the exports write it (--regular:\n"
    u"                       ignore a fixed price; --old: the previous net price, as the Grando feed)"_s,
    true,
    [](const QStringList& args) {
        PriceOptions options;
        return parsePrice(args, &options);
    },
    [](const QStringList& args, CommandContext& context) {
        PriceOptions options;
        parsePrice(args, &options);
        model::LiveCatalogueReader reader(*context.connection, *context.io);
        const bool fixedPriceWins = !options.regular && !options.old;
        const pricing::PriceResult result =
            pricing::Generate_price_with_tax(reader, options.id, options.site, fixedPriceWins, options.old);
        if (!result.ok())
            return fail(DatabaseError, u"no price for product "_s + options.id + u": "_s + result.error);
        printLine(stdout, result.text);
        return int(Success);
    },
});

} // namespace

} // namespace cli
