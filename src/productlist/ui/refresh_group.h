#pragma once

#include "productlist/ui/command_group.h"

namespace productlist {

// The REFRESH menu: the supplier price lists read into the catalogue (import/).
class RefreshGroup : public CommandGroup {
public:
    RefreshGroup(CommandHost& host, const MainMenuActions& actions);
};

} // namespace productlist
