#pragma once

#include <array>
#include <optional>

#include <QSet>
#include <QString>

namespace shell {
class Connection;
}

// What the status bar and the stock list are refreshed with between user actions.
namespace productlist {

// Texts of status panels 1 to 10; nullopt where a panel keeps its previous text (a
// category that does not exist, or no stock or A-marker rows). Failures give the
// placeholder texts, never a message box.
std::array<std::optional<QString>, 10> statusPanelTexts(shell::Connection& working);

// The newest stock row joins the in-stock ids; no row, or an error, empties them.
// True when the set changed.
bool refreshStockList(shell::Connection& working, QSet<QString>& stock);

} // namespace productlist
