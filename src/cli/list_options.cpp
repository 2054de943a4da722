#include "cli/list_options.h"

#include "categories/category_sql.h"
#include "cli/product_arguments.h"
#include "common/numbers.h"
#include "model/product_columns.h"
#include "model/value_lists.h"

using namespace Qt::StringLiterals;

namespace cli {

namespace {

// The facet of a column name (0..43), or -1; the category facet is --category.
int facetOfColumn(const QString& column)
{
    for (int index = 0; index < model::categoryFacet; ++index) {
        if (model::GetFieldName(index).compare(column, Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

bool holdsIds(int facet)
{
    return facet == 0 || facet == model::aMarkerFacet || facet == model::stockFacet;
}

QString addFacet(const QString& argument, ListOptions& options)
{
    const qsizetype equals = argument.indexOf(u'=');
    if (equals <= 0)
        return u"--facet needs COLUMN=VALUE, not \""_s + argument + u"\""_s;
    const QString column = argument.left(equals);
    QString value = argument.mid(equals + 1);
    const int index = facetOfColumn(column);
    if (index < 0)
        return u"--facet: \""_s + column + u"\" is not a facet column"_s;
    // The server would read "12abc" as 12: id facets take ids as every command does.
    if (holdsIds(index)) {
        if (QString error = parseProductId(u"--facet "_s + column, value, value); !error.isEmpty())
            return error;
    }
    auto facet = std::find_if(options.facets.begin(), options.facets.end(),
                              [&](const productlist::ActiveFacet& f) { return f.index == index; });
    if (facet == options.facets.end())
        facet = options.facets.insert(options.facets.end(), {index, {}});
    // The panel's lists hold a value once, whatever its letter case.
    if (!facet->checked.contains(value, Qt::CaseInsensitive))
        facet->checked.append(value);
    return {};
}

// The search field or sort column: a product column by name or by its index in the
// table (0 is id, 1 sorszam, ...). The A-marker and stock columns are filters only:
// the product table has no such column to search or sort.
QString parseColumn(const QString& option, const QString& value, int& index)
{
    if (value == model::GetFieldName(model::aMarkerFacet)
        || value == model::GetFieldName(model::stockFacet))
        return option + u": "_s + value + u" is a filter column (--facet); it cannot be searched or sorted"_s;
    if (const std::optional<int> n = common::strictToInt(value)) {
        if (*n >= 0 && *n < model::productColumnCount) {
            index = *n;
            return {};
        }
    } else {
        for (int i = 0; i < model::productColumnCount; ++i) {
            if (model::productColumnName(i).compare(value, Qt::CaseInsensitive) == 0) {
                index = i;
                return {};
            }
        }
    }
    return option + u" needs a product column name or its index from 0 to "_s
        + QString::number(model::productColumnCount - 1) + u", not \""_s + value + u"\""_s;
}

// The LIMIT box's values: all, 10, 25, ... 1000.
QString parseLimit(const QString& value, int& index)
{
    const QStringList captions = model::limitCaptions();
    for (int i = 0; i < captions.size(); ++i) {
        if (captions.at(i).compare(value, Qt::CaseInsensitive) == 0) {
            index = i;
            return {};
        }
    }
    return u"--limit needs one of "_s + captions.join(u", "_s).toLower() + u", not \""_s + value + u"\""_s;
}

} // namespace

// Reads the selectors and the filter options; an error text when something is off.
QString parseListing(const QStringList& args, ListOptions& options)
{
    model::ListingSelection& selection = options.selection;
    for (int i = 0; i < args.size(); ++i) {
        QString value;
        if (takeValue(args, i, u"--field"_s, &value)) {
            if (QString error = parseColumn(u"--field"_s, value, selection.searchField); !error.isEmpty())
                return error;
            continue;
        }
        if (takeValue(args, i, u"--sort"_s, &value)) {
            if (QString error = parseColumn(u"--sort"_s, value, selection.sortColumn); !error.isEmpty())
                return error;
            continue;
        }
        if (takeValue(args, i, u"--limit"_s, &value)) {
            if (QString error = parseLimit(value, selection.limit); !error.isEmpty())
                return error;
            continue;
        }
        if (takeValue(args, i, u"--order"_s, &value)) {
            const std::optional<int> n = common::strictToInt(value);
            if (!n || *n < 0 || *n > 1)
                return u"--order needs 0 (ascending) or 1 (descending), not \""_s + value + u"\""_s;
            selection.order = *n;
            continue;
        }
        if (takeValue(args, i, u"--search"_s, &value)) {
            selection.searchText = value;
            continue;
        }
        if (takeValue(args, i, u"--facet"_s, &value)) {
            if (QString error = addFacet(value, options); !error.isEmpty())
                return error;
            continue;
        }
        if (takeValue(args, i, u"--operator"_s, &value)) {
            const QString op = value.toLower();
            if (op != u"and"_s && op != u"or"_s)
                return u"--operator needs and or or, not \""_s + value + u"\""_s;
            options.operatorIndex = op == u"or"_s ? 1 : 0;
            continue;
        }
        if (takeValue(args, i, u"--category"_s, &value)) {
            QString id;
            if (QString error = parseProductId(u"--category"_s, value, id, u"category id"_s); !error.isEmpty())
                return error;
            options.categories.append(id);
            continue;
        }
        return u"unknown list option \""_s + args.at(i) + u"\""_s;
    }
    // In the window any search re-lists without the filter: the two never meet.
    if (options.filtered() && !selection.searchText.isEmpty())
        return u"--search cannot be combined with --facet or --category"_s;
    if (selection.searchText.size() == 1 || selection.searchText.size() == 2)
        return u"--search needs at least 3 characters (as in the search box)"_s;
    return {};
}

// The category facet's checks as the tree leaves them: the ids of the id list that
// the ticked categories hold, in list order. The exit code after a failure, told on stderr.
std::optional<int> categoryChecks(const QStringList& categoryIds, CommandContext& context, QStringList& checked)
{
    shell::Query q(*context.connection);
    QSet<QString> inCategories;
    for (const QString& id : categoryIds) {
        if (!q.exec(categories::category_sql::selectCategoryById(id))) {
            return fail(DatabaseError, q.errorText());
        }
        if (!q.next()) {
            return fail(UsageError, u"no category with id "_s + id);
        }
        if (!q.exec(productlist::categoryProductsSql(id))) {
            return fail(DatabaseError, q.errorText());
        }
        // The panel drops a category without products from the filter; here that would
        // quietly list, or export, the whole catalogue.
        if (!q.next())
            return fail(UsageError, u"category "_s + id + u" has no products"_s);
        do
            inCategories.insert(q.text(0));
        while (q.next());
    }
    model::ValueList ids;
    if (!model::GetFieldList(q, model::GetFieldName(0), ids)) {
        return fail(DatabaseError, q.errorText());
    }
    for (const QString& id : ids.values()) {
        if (inCategories.contains(id))
            checked.append(id);
    }
    return std::nullopt;
}

std::optional<int> listingStatement(const ListOptions& options, CommandContext& context, QString& sql)
{
    const model::ListingSelection& selection = options.selection;
    if (options.filtered()) {
        QList<productlist::ActiveFacet> facets = options.facets;
        if (!options.categories.isEmpty()) {
            QStringList checked;
            if (const std::optional<int> failed = categoryChecks(options.categories, context, checked))
                return *failed;
            facets.append({model::categoryFacet, checked});
        }
        sql = productlist::filterSql(facets, options.operatorIndex,
                                     model::GetOrderBy(selection.sortColumn, selection.order,
                                                             selection.limit));
    } else {
        sql = *model::listingSql(selection);
    }
    return std::nullopt;
}

std::optional<int> listedProductIds(const ListOptions& options, CommandContext& context, QStringList& ids)
{
    QString sql;
    if (const std::optional<int> failed = listingStatement(options, context, sql))
        return *failed;
    QString error;
    const std::optional<QStringList> listed = model::listedIds(*context.connection, sql, &error);
    if (!listed)
        return fail(DatabaseError, error + u" ("_s + sql + u")"_s);
    ids = *listed;
    return std::nullopt;
}

} // namespace cli
