#pragma once

#include "productlist/ui/command_group.h"

namespace productlist {

// The Options menu's windows on the whole catalogue: the Clean Import, the rate tables,
// the Translation and Category Managers, the content managers and the warehouse
// exclusions.
class CatalogueWindowsGroup : public CommandGroup {
public:
    CatalogueWindowsGroup(CommandHost& host, const MainMenuActions& actions);

private:
    // Wires action to a window of the host that opens only with a connection.
    template <typename Window, typename... Args>
    void connectedWindow(QAction* action, Args... args);
};

} // namespace productlist
