#pragma once

#include <functional>

#include <QString>
#include <QStringList>

namespace shell {
class Connection;
class Interaction;
} // namespace shell

// Commands on the current product and on the whole product table. The window passes
// what its grid shows (row count, current row); every rule lives here.
namespace productlist {

// What the grid offers a command.
struct GridState {
    bool connected = true;
    int rowCount = 0;
    int currentRow = -1; // -1: no current row
    QString currentId;
};

// "Add To A Betu" ▸ "Selected Item".
void addSelectedToA(shell::Interaction& io, shell::Connection& connection, const GridState& grid);
// ▸ "All Items Listed": ids in listing order; moveTo(row) follows along in the grid.
void addListedToA(shell::Interaction& io, shell::Connection& connection, const GridState& grid,
                  const QStringList& listedIds, const std::function<void(int row)>& moveTo = {});

// "Delete": the product and its side rows, each step only when the one before
// worked. True when the grid should be re-listed (something was attempted).
bool deleteProduct(shell::Interaction& io, shell::Connection& connection, const GridState& grid);
// The row to go back to after the re-listing.
int rowAfterDelete(int rememberedRow, int rowCount);

// "Delete All": the product table and every side row of type '0' that a new
// product with a reused id would inherit.
bool deleteAllProducts(shell::Interaction& io, shell::Connection& connection, const GridState& grid);

// "INITIATE" ▸ "product_adatlap" ▸ "All" / "Only Missing". Returns the rows added.
int initiateAdatlap(shell::Interaction& io, shell::Connection& connection, bool onlyMissing);

// The bottom panel's stock clean-up of unpublished products, behind the access word.
void cleanUpUnpublishedStock(shell::Interaction& io, shell::Connection& connection);

} // namespace productlist
