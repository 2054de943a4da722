#include "cli/command.h"
#include "model/demo_catalogue.h"
#include "shell/server_config.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

// --products N, or an error text.
std::optional<int> productCount(const QStringList& args, QString* error)
{
    int products = -1;
    for (int i = 0; i < args.size(); ++i) {
        QString value;
        if (takeValue(args, i, u"--products"_s, &value)) {
            const std::optional<int> n = shell::strictToInt(value);
            if (!n || *n < 1) {
                *error = u"--products needs a positive whole number, not \""_s + value + u"\""_s;
                return std::nullopt;
            }
            products = *n;
        } else {
            *error = u"unknown demo option \""_s + args.at(i) + u"\""_s;
            return std::nullopt;
        }
    }
    if (products < 0) {
        *error = u"demo needs --products N"_s;
        return std::nullopt;
    }
    return products;
}

const CommandRegistration demo(Command{
    u"demo"_s,
    u"demo --products N    add N generated products with their side rows (for benchmarks)"_s,
    true,
    [](const QStringList& args) {
        QString error;
        productCount(args, &error);
        return error;
    },
    [](const QStringList& args, CommandContext& context) {
        QString error;
        const int products = *productCount(args, &error);
        auto progress = context.io->progress(u"Generating %1 products"_s.arg(products));
        if (!model::generateDemoCatalogue(*context.connection, products, progress.get(), &error))
            return fail(DatabaseError, error);
        printLine(stdout, u"%1 products added"_s.arg(products));
        return int(Success);
    },
});

} // namespace

} // namespace cli
