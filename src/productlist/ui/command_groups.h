#pragma once

#include <memory>

class QPushButton;
class QTableView;

namespace productlist {

class BackgroundWork;
class BulkGroup;
class CatalogueWindowsGroup;
class CommandHost;
class ExportGroup;
class FixGroup;
class MainToolBar;
class PictureGroup;
class RecordGroup;
class RefreshGroup;
struct MainMenuActions;

// The main window's command groups, each built on the window as its CommandHost and
// on the menus' actions; the controls outside the menus that they take over.
class CommandGroups {
public:
    struct Controls {
        MainToolBar* toolBar;       // Add, Edit, Clone, Delete, Delete All
        QPushButton* cleanUpButton; // the bottom panel's
        QTableView* grid;           // a double click edits
    };
    CommandGroups(CommandHost& host, const MainMenuActions& actions, BackgroundWork& work, const Controls& controls);
    ~CommandGroups();

    BulkGroup& bulkGroup() const { return *m_bulk; }
    CatalogueWindowsGroup& windowsGroup() const { return *m_windows; }
    ExportGroup& exportGroup() const { return *m_export; }
    FixGroup& fixGroup() const { return *m_fix; }
    PictureGroup& pictureGroup() const { return *m_picture; }
    RecordGroup& recordGroup() const { return *m_record; }
    RefreshGroup& refreshGroup() const { return *m_refresh; }

private:
    std::unique_ptr<BulkGroup> m_bulk;
    std::unique_ptr<FixGroup> m_fix;
    std::unique_ptr<ExportGroup> m_export;
    std::unique_ptr<RecordGroup> m_record;
    std::unique_ptr<RefreshGroup> m_refresh;
    std::unique_ptr<PictureGroup> m_picture;
    std::unique_ptr<CatalogueWindowsGroup> m_windows;
};

} // namespace productlist
