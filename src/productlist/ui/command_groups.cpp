#include "productlist/ui/command_groups.h"

#include "productlist/ui/bulk_group.h"
#include "productlist/ui/catalogue_windows_group.h"
#include "productlist/ui/export_group.h"
#include "productlist/ui/fix_group.h"
#include "productlist/ui/main_tool_bar.h"
#include "productlist/ui/picture_group.h"
#include "productlist/ui/record_group.h"
#include "productlist/ui/refresh_group.h"

namespace productlist {

// Builds every command group on the same host and actions. The members are built in declaration
// order, which the initializer list follows. The toolbar buttons are looked up by object name. A
// double click on the grid goes to the record group together with Add, Edit and Clone.
CommandGroups::CommandGroups(CommandHost& host, const MainMenuActions& actions, BackgroundWork& work,
                             const Controls& controls)
    : m_bulk(std::make_unique<BulkGroup>(
          host, actions, work,
          BulkGroup::Buttons{controls.toolBar->button("deleteButton"), controls.toolBar->button("deleteAllButton"),
                             controls.cleanUpButton})),
      m_fix(std::make_unique<FixGroup>(host, actions)),
      m_export(std::make_unique<ExportGroup>(host, actions, work)),
      m_record(std::make_unique<RecordGroup>(
          host, actions, work,
          RecordGroup::Triggers{controls.toolBar->button("addButton"), controls.toolBar->button("editButton"),
                                controls.toolBar->button("cloneButton"), controls.grid})),
      m_refresh(std::make_unique<RefreshGroup>(host, actions)),
      m_picture(std::make_unique<PictureGroup>(host, actions)),
      m_windows(std::make_unique<CatalogueWindowsGroup>(host, actions))
{
}

// Defined here, where every group's type is complete, because a unique_ptr cannot delete a type
// that is only forward-declared.
CommandGroups::~CommandGroups() = default;

} // namespace productlist
