#pragma once

#include "productlist/ui/command_group.h"

namespace productlist {

// The picture checks, the product preview and the links to the shops and the
// procurement page (tools/).
class PictureGroup : public CommandGroup {
public:
    PictureGroup(CommandHost& host, const MainMenuActions& actions);

private:
    void visitProcurementLink();
};

} // namespace productlist
