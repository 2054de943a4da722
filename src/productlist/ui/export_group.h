#pragma once

#include "export/export_driver.h"
#include "productlist/ui/command_group.h"

namespace productlist {

class BackgroundWork;

// The EXPORT menu: the three export commands, their ticks and the listing workbook.
class ExportGroup : public CommandGroup {
public:
    ExportGroup(CommandHost& host, const MainMenuActions& actions, BackgroundWork& work);

    // The menu's ticks as a run reads them.
    exporting::ExportOptions options() const;
    void run(exporting::ExportCommand command);

private:
    BackgroundWork& m_work;
};

} // namespace productlist
