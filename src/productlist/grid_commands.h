#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QUrl>

namespace model {
class QueryTableModel;
}

// Rules of the main window's commands on the current row: the procurement link and
// the price label.
namespace productlist {

// The current row's procurement link: the address to open, or the message that says
// why there is none. Only web addresses are opened; the link is typed by hand.
struct LinkTarget {
    std::optional<QUrl> url;
    QString message;
    QString link; // as stored, for the message when opening fails
};
LinkTarget procurementLink(const model::QueryTableModel& listing, int row);
QString cannotOpenLinkMessage(const QString& link);

// Why a command on the current row cannot run, each command with its own words: the
// message for an empty grid or for no current row; empty when it can run.
struct RowRefusals {
    QString emptyGrid;
    QString noCurrentRow;
};
inline const RowRefusals pictureCheckRefusals{QStringLiteral("No records in DB"), QStringLiteral("No record is selected")};
inline const RowRefusals previewRefusals{QStringLiteral("no records in database"),
                                         QStringLiteral("no record is selected!")};
inline const RowRefusals shopLinkRefusals{QStringLiteral("No records in database"), QStringLiteral("no record selected")};
QString currentRowRefusal(int rowCount, int currentRow, const RowRefusals& refusals);
// "Check Listed Items For Picture Availability" with an empty grid.
inline const QString noRecordListedText = QStringLiteral("no record is listed");

// What fills the price label. Relisted: a search, filter or refresh put the cursor on a row.
enum class PriceTrigger { StartUp, GridClick, KeyRelease, SiteChange, LabelClick, Relisted };

inline const QString remotePriceText = QStringLiteral("Click here to get price");

// The label's new text after a trigger, nullopt to keep it. On a remote server a
// grid click, start-up and a new listing only offer the price; a click on the label
// then fetches it. A new listing without rows empties the label.
// currentId is the current row's id (nullopt: no current row); price computes a
// product's label text.
std::optional<QString> priceLabelText(PriceTrigger trigger, bool remote, const std::optional<QString>& currentId,
                                      const std::function<QString(const QString& id)>& price);

} // namespace productlist
