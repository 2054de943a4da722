#pragma once

#include "productlist/ui/command_group.h"

class QPushButton;

namespace productlist {

// The commands on listed and selected products: the grid menu's flags, A markers and
// archive, the markers' and maintenance entries of the Options menu, the toolbar's
// Delete and Delete All and the bottom panel's clean-up button. The rules live in
// productlist/.
class BulkGroup : public CommandGroup {
public:
    struct Buttons {
        QAction* deleteButton;
        QAction* deleteAllButton;
        QPushButton* cleanUpButton;
    };
    BulkGroup(CommandHost& host, const MainMenuActions& actions, const Buttons& buttons);
};

} // namespace productlist
