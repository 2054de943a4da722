#pragma once

#include "productlist/ui/command_group.h"

class QPushButton;

namespace productlist {

class BackgroundWork;

// The commands on listed and selected products: the grid menu's flags, A markers and
// archive, the markers' and maintenance entries of the Options menu, the toolbar's
// Delete and Delete All (and whether they are on) and the bottom panel's clean-up
// button. The rules live in productlist/.
class BulkGroup : public CommandGroup {
public:
    struct Buttons {
        QAction* deleteButton;
        QAction* deleteAllButton;
        QPushButton* cleanUpButton;
    };
    BulkGroup(CommandHost& host, const MainMenuActions& actions, BackgroundWork& work, const Buttons& buttons);

    // "Delete" and "Delete All" follow whether the listing has rows. Their timer is off
    // until the first export ends; from then on the long commands restart it with the others.
    void deleteButtonsTick();

private:
    BackgroundWork& m_work;
    Buttons m_buttons;
};

} // namespace productlist
