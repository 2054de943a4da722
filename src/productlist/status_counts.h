#pragma once

#include <array>
#include <optional>

#include <QSet>
#include <QString>

namespace model {
class ValueList;
}
namespace shell {
class Connection;
}

// What the status bar and the stock list are refreshed with between user actions.
namespace productlist {

// Texts of status panels 1 to 10; nullopt where a panel keeps its previous text (a
// category that does not exist). Failures give the placeholder texts, never a
// message box; failure (when given) receives the first failed statement and its error.
std::array<std::optional<QString>, 10> statusPanelTexts(shell::Connection& working, QString* failure = nullptr);
// The same in two halves that may run at once on two sessions: panels 1 to 5 (the
// products by their flags) and panels 6 to 10 (categories, stock, markers); the
// other half's panels are nullopt.
std::array<std::optional<QString>, 10> productCountTexts(shell::Connection& working, QString* failure = nullptr);
std::array<std::optional<QString>, 10> sideCountTexts(shell::Connection& working, QString* failure = nullptr);

// Reloads the in-stock ids; an empty table, or an error, empties them. True when
// the set changed.
bool refreshStockList(shell::Connection& working, model::ValueList& stock);

} // namespace productlist
