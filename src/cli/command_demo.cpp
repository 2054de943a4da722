/*
 * Implements the "demo" command. It parses the required --products N and then calls
 * model::generateDemoCatalogue with a progress display titled with N. It prints the count of
 * products added, or fails with DatabaseError and the generator's message.
 */
#include "cli/command.h"
#include "common/numbers.h"
#include "model/demo_catalogue.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

// --products N.
QString parseDemo(const QStringList& args, int& products)
{
    // -1 stands for "not given": every accepted value is at least 1, so a negative value after the
    // loop means the option was missing. When the option is repeated, the last value wins.
    products = -1;
    for (int i = 0; i < args.size(); ++i) {
        QString value;
        // Any argument other than --products with its value is refused.
        if (!takeValue(args, i, u"--products"_s, &value))
            return u"unknown demo option \""_s + args.at(i) + u"\""_s;
        const std::optional<int> n = common::strictToInt(value);
        // strictToInt rejects text that is not a whole number, and zero or negative counts are
        // refused. For example, "--products 0" and "--products 5x" both fail.
        if (!n || *n < 1)
            return u"--products needs a positive whole number, not \""_s + value + u"\""_s;
        products = *n;
    }
    if (products < 0)
        return u"demo needs --products N"_s;
    return {};
}

const CommandRegistration demo(Command{
    u"demo"_s,
    u"demo --products N    add N generated products with their side rows (for benchmarks)"_s,
    true,
    parseThenRun<int>(parseDemo, [](int products, CommandContext& context) {
        QString error;
        // The progress object lives until the lambda returns; the generator receives it only as a
        // raw pointer.
        auto progress = context.io->progress(u"Generating %1 products"_s.arg(products));
        if (!model::generateDemoCatalogue(*context.connection, products, progress.get(), &error))
            return fail(DatabaseError, error);
        printLine(stdout, u"%1 products added"_s.arg(products));
        return int(Success);
    }),
});

} // namespace

} // namespace cli
