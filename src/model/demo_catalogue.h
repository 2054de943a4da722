#pragma once

#include <QString>

namespace shell {
class Connection;
class Progress;
}

namespace model {

// Adds `count` generated laptops with their side rows (currency, categories, stock,
// data sheet, some fixed prices) to the catalogue, for trying the program out on a
// large catalogue. Wholesalers and categories it needs are created when missing.
bool generateDemoCatalogue(shell::Connection& connection, int count, shell::Progress* progress,
                           QString* error);

} // namespace model
