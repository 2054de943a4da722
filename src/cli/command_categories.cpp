/*
 * Registers three category commands. categories turns --product or --accessories into a tree mode,
 * loads that tree and prints each node depth first as id, level and path. category-url prints a
 * manufacturer's category URL segment without touching the database. main-category prints a
 * product's main category once the product is known to exist.
 */
#include <cstdio>

#include "categories/category_operations.h"
#include "categories/category_reader.h"
#include "categories/main_category.h"
#include "cli/command.h"
#include "cli/product_arguments.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

struct TreeOptions {
    int mode = categories::AllCategories;
    QString productId;
};

// No flag gives AllCategories, --product ID gives ProductCategories and --accessories gives
// AccessoryCategories; both flags together are refused. For example, "--accessories" alone sets
// AccessoryCategories and leaves productId empty.
QString parseTree(const QStringList& args, TreeOptions& options)
{
    bool accessories = false;
    for (int i = 0; i < args.size(); ++i) {
        QString value;
        if (takeValue(args, i, u"--product"_s, &value) && options.productId.isEmpty()) {
            if (QString error = parseProductId(u"--product"_s, value, options.productId); !error.isEmpty())
                return error;
        } else if (args.at(i) == u"--accessories"_s) {
            accessories = true;
        } else {
            return u"unknown categories argument \""_s + args.at(i) + u"\""_s;
        }
    }
    if (accessories && !options.productId.isEmpty())
        return u"categories takes --product or --accessories, not both"_s;
    options.mode = accessories ? categories::AccessoryCategories
        : options.productId.isEmpty() ? categories::AllCategories
                                      : categories::ProductCategories;
    return {};
}

int printTree(const TreeOptions& options, CommandContext& context)
{
    // Only the product tree depends on a product, so only then is its existence checked; a missing
    // product ends with the code missingProduct gives.
    if (options.mode == categories::ProductCategories) {
        model::LiveCatalogueReader products(*context.connection, *context.io);
        if (const std::optional<int> code = missingProduct(products, options.productId))
            return *code;
    }
    categories::LiveCategoryReader reader(*context.connection, *context.io);
    categories::CategoryTree tree;
    // A failed load ends with exit 2 before any line is printed.
    if (!categories::LoadCategories(tree, options.mode, options.productId, reader))
        return int(DatabaseError);
    // Tab-separated so that the fields can be split apart: category id, depth level, then the path
    // text.
    for (categories::CategoryTree::NodeId node : tree.displayOrder())
        printLine(stdout, QString::number(tree.categoryId(node)) + u'\t' + QString::number(tree.level(node))
                              + u'\t' + tree.path(node));
    return int(Success);
}

const CommandRegistration tree(Command{
    u"categories"_s,
    u"categories [--product ID] [--accessories]\n"
    u"                       print the category tree depth first, one node a line: cat_id, level and\n"
    u"                       path, tab-separated (--product: the product's categories; --accessories:\n"
    u"                       the accessories' tree)"_s,
    true,
    parseThenRun<TreeOptions>(parseTree, printTree),
});

struct UrlOptions {
    QString maker;
    QString category;
};

const CommandRegistration url(Command{
    u"category-url"_s,
    u"category-url MAKER CATEGORY\n"
    u"                       print the URL segment of a main category for a manufacturer (MAKER may\n"
    u"                       be \"\" for the category alone)"_s,
    false,
    parseThenRun<UrlOptions>(
        [](const QStringList& args, UrlOptions& options) {
            // Exactly two arguments are needed; an empty MAKER still counts, because the shell
            // passes "" as an argument of its own.
            if (args.size() != 2)
                return u"category-url needs a manufacturer and a category"_s;
            options = {args.at(0), args.at(1)};
            // An empty QString tells parseThenRun the arguments were good.
            return QString();
        },
        [](const UrlOptions& options, CommandContext&) {
            printLine(stdout, categories::GetCategoryURL(options.maker, options.category));
            return int(Success);
        }),
});

const CommandRegistration mainCategory(Command{
    u"main-category"_s,
    u"main-category ID       print the product's main category (empty when it has none)"_s,
    true,
    parseThenRun<ProductArguments>(
        [](const QStringList& args, ProductArguments& options) {
            return parseProductArguments(u"main-category"_s, false, {}, args, options);
        },
        [](const ProductArguments& options, CommandContext& context) {
            model::LiveCatalogueReader products(*context.connection, *context.io);
            if (const std::optional<int> code = missingProduct(products, options.id))
                return *code;
            categories::LiveCategoryReader reader(*context.connection, *context.io);
            const QString main = categories::GetMainCategory(reader, options.id);
            // An empty result also means the product has no main category, so the failed-statement
            // flag decides between printing an empty line and exit 2.
            if (context.io->statementFailed())
                return int(DatabaseError);
            printLine(stdout, main);
            return int(Success);
        }),
});

} // namespace

} // namespace cli
