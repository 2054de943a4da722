#pragma once

#include <QSet>
#include <QString>

namespace shell {
class Connection;
class Interaction;
}

namespace productlist {

// Ids of the laptop products that have a stock row.
QSet<QString> loadStockList(shell::Connection& main, shell::Interaction& io);

} // namespace productlist
