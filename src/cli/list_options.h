#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "cli/command.h"
#include "productlist/facet_filter.h"
#include "model/listing.h"

// The listing options of `list`, shared by every command that works on "the products
// the listing shows", so that they take exactly those rows in that order.
namespace cli {

struct ListOptions {
    model::ListingSelection selection;
    QList<productlist::ActiveFacet> facets; // as the panel's groups would hold them
    int operatorIndex = 0;                  // the panel's default: AND
    QStringList categories;
    bool filtered() const { return !facets.isEmpty() || !categories.isEmpty(); }
};

// Reads the selectors and the filter options; an error text when something is off.
QString parseListing(const QStringList& args, ListOptions& options);

// The category facet's checks as the tree leaves them: the ids of the id list that
// the ticked categories hold, in list order. The exit code after a failure, told on stderr.
std::optional<int> categoryChecks(const QStringList& categoryIds, CommandContext& context, QStringList& checked);

// The listing statement of the options; the exit code after a failure (told).
std::optional<int> listingStatement(const ListOptions& options, CommandContext& context, QString& sql);
// The ids that statement lists, in its order; the exit code after a failure (told).
std::optional<int> listedProductIds(const ListOptions& options, CommandContext& context, QStringList& ids);

} // namespace cli
