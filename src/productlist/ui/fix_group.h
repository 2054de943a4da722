#pragma once

#include "productlist/ui/command_group.h"

namespace productlist {

// The FIX commands: the category rules (the main menu runs every product, the grid
// menu the current one; the rules live in categories/), the Implication Manager and
// the stand-alone filter files of a site (export/).
class FixGroup : public CommandGroup {
public:
    FixGroup(CommandHost& host, const MainMenuActions& actions);
};

} // namespace productlist
