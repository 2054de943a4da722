#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace shell {
class Connection;
}

// The product grid's listing statement and its selectors.
namespace model {

// Selector defaults of the main window.
inline constexpr int defaultSearchField = 1; // "Sorszám"
inline constexpr int defaultSortColumn = 0;  // "ID"
inline constexpr int defaultOrder = 1;       // DESC: newest first
inline constexpr int defaultLimit = 4;       // 100

struct ListingSelection {
    QString searchText;
    int searchField = defaultSearchField;
    int sortColumn = defaultSortColumn;
    int order = defaultOrder;
    int limit = defaultLimit;
};

// 0..41: the product columns in table order; 42 a_product_id, 43 prod_rak_product_id,
// anything else id.
QString GetFieldName(int index);

// The listing's field list; every caller asks for all columns.
QString AddAllFieldNamesToQuery(int mode);

// "ORDER BY <column> ASC|DESC[ LIMIT n]". Order index 0 gives ASC, 1 gives DESC.
QString GetOrderBy(int sortColumn, int order, int limit);

// Captions of the order and limit selectors, by index.
QStringList orderCaptions();
QStringList limitCaptions();

// The listing statement for the selectors, or nullopt when the search text has one
// or two characters (nothing is run then and the grid keeps its rows).
std::optional<QString> listingSql(const ListingSelection& selection);

// The statement start-up runs.
QString startupListingSql();

// The product ids a listing statement lists, in its order; nullopt when it failed
// (error then holds the server's message).
std::optional<QStringList> listedIds(shell::Connection& connection, const QString& sql, QString* error = nullptr);

} // namespace model
