#include <cstdio>

#include "categories/category_operations.h"
#include "categories/category_reader.h"
#include "categories/main_category.h"
#include "cli/command.h"
#include "common/numbers.h"
#include "model/catalogue_reader.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

struct TreeOptions {
    int mode = categories::AllCategories;
    QString productId;
};

QString checkId(const QString& command, const QString& id)
{
    // The server would read "12abc" as 12: only plain ids name a product.
    if (!common::strictToInt64(id))
        return command + u" needs a product id (a whole number), not \""_s + id + u"\""_s;
    return {};
}

QString parseTree(const QStringList& args, TreeOptions* options)
{
    bool accessories = false;
    for (int i = 0; i < args.size(); ++i) {
        QString value;
        if (takeValue(args, i, u"--product"_s, &value) && options->productId.isEmpty()) {
            if (const QString problem = checkId(u"--product"_s, value); !problem.isEmpty())
                return problem;
            options->productId = value;
        } else if (args.at(i) == u"--accessories"_s) {
            accessories = true;
        } else {
            return u"unknown categories argument \""_s + args.at(i) + u"\""_s;
        }
    }
    if (accessories && !options->productId.isEmpty())
        return u"categories takes --product or --accessories, not both"_s;
    options->mode = accessories ? categories::AccessoryCategories
        : options->productId.isEmpty() ? categories::AllCategories
                                       : categories::ProductCategories;
    return {};
}

// Exit code for a product id that names no product (1), a failed lookup (2), or 0.
int checkProduct(const QString& id, CommandContext& context)
{
    model::LiveCatalogueReader reader(*context.connection, *context.io);
    const model::FieldsLookup product = reader.productFields(id, {u"id"_s});
    if (product.status == model::Lookup::Status::Failed)
        return int(DatabaseError);
    if (!product.found())
        return fail(UsageError, u"no product with id "_s + id);
    return int(Success);
}

const CommandRegistration tree(Command{
    u"categories"_s,
    u"categories [--product ID] [--accessories]\n"
    u"                       print the category tree depth first, one node a line: cat_id, level and\n"
    u"                       path, tab-separated (--product: the product's categories; --accessories:\n"
    u"                       the accessories' tree)"_s,
    true,
    [](const QStringList& args) {
        TreeOptions options;
        return parseTree(args, &options);
    },
    [](const QStringList& args, CommandContext& context) {
        TreeOptions options;
        parseTree(args, &options);
        if (options.mode == categories::ProductCategories) {
            if (const int code = checkProduct(options.productId, context); code != Success)
                return code;
        }
        categories::LiveCategoryReader reader(*context.connection, *context.io);
        categories::CategoryTree tree;
        if (!categories::LoadCategories(tree, options.mode, options.productId, reader))
            return int(DatabaseError);
        for (categories::CategoryTree::NodeId node : tree.displayOrder())
            printLine(stdout, QString::number(tree.categoryId(node)) + u'\t' + QString::number(tree.level(node))
                                  + u'\t' + tree.path(node));
        return int(Success);
    },
});

const CommandRegistration url(Command{
    u"category-url"_s,
    u"category-url MAKER CATEGORY\n"
    u"                       print the URL segment of a main category for a manufacturer (MAKER may\n"
    u"                       be \"\" for the category alone)"_s,
    false,
    [](const QStringList& args) {
        return args.size() == 2 ? QString() : u"category-url needs a manufacturer and a category"_s;
    },
    [](const QStringList& args, CommandContext&) {
        printLine(stdout, categories::GetCategoryURL(args.at(0), args.at(1)));
        return int(Success);
    },
});

const CommandRegistration mainCategory(Command{
    u"main-category"_s,
    u"main-category ID       print the product's main category (empty when it has none)"_s,
    true,
    [](const QStringList& args) {
        if (args.size() != 1)
            return u"main-category needs one product id"_s;
        return checkId(u"main-category"_s, args.at(0));
    },
    [](const QStringList& args, CommandContext& context) {
        if (const int code = checkProduct(args.at(0), context); code != Success)
            return code;
        categories::LiveCategoryReader reader(*context.connection, *context.io);
        const QString main = categories::GetMainCategory(reader, args.at(0));
        if (context.io->statementFailed())
            return int(DatabaseError);
        printLine(stdout, main);
        return int(Success);
    },
});

} // namespace

} // namespace cli
