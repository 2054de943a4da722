/*
 * Decides, without touching a widget, what the record window changes when a category level is
 * chosen, which currency to offer after the supplier box, how publish follows the stock box, and
 * which boxes trigger a reprice. The only user contact is the currency confirmation through
 * Interaction.
 */
#include "editing/record_window_rules.h"

#include "pricing/price_rules.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace editing {

CategoryCascade categoryLevelChosen(int level, bool boxEnabled, int index, const QString& name,
                                    const QString& productId, const CategoryLookups* lookups)
{
    CategoryCascade cascade;
    // Level 2 only decides FIX. For example, index 3 with product id "17" enables it, while an
    // empty id or "-1" does not.
    if (level == 2) {
        bool ok = false;
        const qint64 id = productId.toLongLong(&ok);
        cascade.fixEnabled = boxEnabled && index > 0 && ok && id >= 0;
        return cascade;
    }
    // Unchoosing level 0 clears levels 1 and 2 and resets the sale boxes, with no lookup.
    if (level == 0 && index <= 0) {
        cascade.clearFrom = 1;
        cascade.sale = CategoryCascade::Sale::NoSaleOnly;
        return cascade;
    }
    if (level == 1 && (!boxEnabled || index <= 0))
        return cascade;
    if (level == 0)
        cascade.sale = CategoryCascade::Sale::Both;
    // Without lookups, level 0 still sets the sale boxes to Both, but nothing is cleared or filled
    // (clearFrom stays 3).
    if (!lookups)
        return cascade;
    const QString id = lookups->idOf(name, level);
    if (id == u"-1"_s) {
        cascade.message = level == 0 ? u"Can't find First LEVEL category unique ID"_s
                                     : u"Can't find Second LEVEL category unique ID"_s;
        return cascade;
    }
    const std::optional<QStringList> children = lookups->childrenOf(id, level);
    // A failed children lookup leaves every box as it is; the lookup has already reported the
    // failure.
    if (!children)
        return cascade;
    cascade.clearFrom = level + 1;
    if (children->isEmpty()) {
        cascade.message = (level == 0 ? u"No Child categories for First LEVEL category: "_s
                                      : u"No Child categories for Second LEVEL category: "_s)
            + name;
        return cascade;
    }
    cascade.nextItems = *children;
    return cascade;
}

std::optional<QString> proposedCurrency(shell::Interaction& io, const QString& supplier, const QString& current)
{
    const QString proposed = pricing::GetValutaFromCountry(pricing::GetCountryFromWarehouse2(supplier));
    if (proposed.isEmpty() || current == proposed)
        return std::nullopt;
    if (current.isEmpty())
        return proposed;
    if (io.confirm(u"Valuta is not correct!\r\rCurrent: "_s + current + u"\rNew: "_s + proposed
                   + u"\r\rDo you want to change to the new one?"_s))
        return proposed;
    return std::nullopt;
}

PublishBox publishWithStock(bool inStock, bool published)
{
    return {inStock || published, !inStock};
}

bool repricesOnLeave(const QString& field, int site)
{
    if (field == u"valuta"_s || field == u"uj_netto_darabar"_s)
        return site < 0;
    return site == 0 && (field == u"tobbletnyeresegek"_s || field == u"kedvezmenyek"_s || field == u"fix_ar"_s);
}

} // namespace editing
