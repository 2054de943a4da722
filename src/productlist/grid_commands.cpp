/*
 * Applies the rules for the main window's current-row commands as plain functions over listing
 * state. procurementLink and currentRowRefusal check an empty grid first and then the row range,
 * so an empty grid always gets the empty-grid message even with no current row. priceLabelText
 * decides from the trigger, the server kind and the current id whether to offer, fetch, clear or
 * keep the price text. The price itself is computed by the caller's function.
 */
#include "productlist/grid_commands.h"

#include "common/text.h"
#include "model/query_table_model.h"

using namespace Qt::StringLiterals;

namespace productlist {

LinkTarget procurementLink(const model::QueryTableModel& listing, int row)
{
    if (listing.rowCount() == 0)
        return {std::nullopt, u"No records in DB"_s, {}};
    if (row < 0 || row >= listing.rowCount())
        return {std::nullopt, u"No record is selected"_s, {}};
    const QString link = listing.text(row, u"beszerzesi_link"_s).trimmed();
    if (link.isEmpty())
        return {std::nullopt, u"This product has no procurement link (Beszerzési link)."_s, link};
    const std::optional<QUrl> url = common::webAddress(link);
    // Text that common::webAddress does not turn into an address is reported rather than opened.
    if (!url)
        return {std::nullopt, cannotOpenLinkMessage(link), link};
    return {*url, {}, link};
}

QString cannotOpenLinkMessage(const QString& link)
{
    return u"Cannot open the procurement link: "_s + link;
}

QString currentRowRefusal(int rowCount, int currentRow, const RowRefusals& refusals)
{
    if (rowCount == 0)
        return refusals.emptyGrid;
    if (currentRow < 0 || currentRow >= rowCount)
        return refusals.noCurrentRow;
    return {};
}

std::optional<QString> priceLabelText(PriceTrigger trigger, bool remote, const std::optional<QString>& currentId,
                                      const std::function<QString(const QString& id)>& price)
{
    // Example: on a remote server a grid click shows the offer text without calling price.
    // KeyRelease and SiteChange are not in this list, so on a remote server they fetch the price
    // directly.
    if (remote
        && (trigger == PriceTrigger::GridClick || trigger == PriceTrigger::StartUp || trigger == PriceTrigger::Relisted))
        return remotePriceText;
    // On a local server the label click does nothing, since the other triggers already show the
    // price.
    if (trigger == PriceTrigger::LabelClick && !remote)
        return std::nullopt;
    if (!currentId) // nothing to price; a price left from the old listing would name another product
        return trigger == PriceTrigger::Relisted ? std::optional(QString()) : std::nullopt;
    // An id starting with '-' shows "NA" without calling price.
    if (currentId->startsWith(u'-'))
        return u"NA"_s;
    if (!price)
        return std::nullopt;
    return price(*currentId);
}

} // namespace productlist
