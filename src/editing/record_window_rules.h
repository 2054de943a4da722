#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

namespace shell {
class Interaction;
}

// The record window's rules that need no widget: the category cascade, the currency a
// supplier proposes, "in stock" against "publish" and the boxes that reprice.
namespace editing {

// How the category cascade finds what lies under a chosen category.
struct CategoryLookups {
    // A category's id by name and level; "-1" when there is none.
    std::function<QString(const QString& name, int level)> idOf;
    // The names under a category id (level of the parent); nullopt when the statement
    // failed (reported).
    std::function<std::optional<QStringList>(const QString& id, int level)> childrenOf;
};

// What choosing an item of a category level box changes.
struct CategoryCascade {
    enum class Sale { Unchanged, NoSaleOnly, Both };

    bool fixEnabled = false; // "FIX Category Associations"
    int clearFrom = 3;       // this level and those below show only "Select" and are off
    QStringList nextItems;   // the level below: "Select", then these, on; empty: as cleared
    Sale sale = Sale::Unchanged; // NoSaleOnly: "NINCS akció" ticked, "VAN akció" off
    QString message;         // told once the boxes show the change; empty: nothing
};

// The box of level (0 to 2) now shows index (0 is "Select") with text name. Only a chosen
// first or second level looks its children up, and only with lookups (none without a
// connection). FIX needs a chosen third level and a stored product (an id of 0 or more).
CategoryCascade categoryLevelChosen(int level, bool boxEnabled, int index, const QString& name,
                                    const QString& productId, const CategoryLookups* lookups);

// Leaving the supplier box: the currency of the supplier's country. An empty currency
// takes it, another one only when the user says Yes. nullopt: the currency stays.
std::optional<QString> proposedCurrency(shell::Interaction& io, const QString& supplier, const QString& current);

// "publish" beside "in stock": a product in stock is published, so ticking stock ticks
// publish and locks it; unticking stock frees it and keeps its tick.
struct PublishBox {
    bool checked = false;
    bool enabled = true;
    bool operator==(const PublishBox&) const = default;
};
PublishBox publishWithStock(bool inStock, bool published);

// Leaving one of these boxes recalculates the HU price label: the currency, the new net
// price and the HU site (0) of the margin, discount and fixed price.
bool repricesOnLeave(const QString& field, int site = -1);

} // namespace editing
