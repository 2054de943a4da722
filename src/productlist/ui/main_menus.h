#pragma once

#include <array>
#include <map>

#include <QHash>
#include <QMenu>
#include <QString>

#include "export/file_kinds.h"

namespace productlist {

// The menus' actions the commands use, resolved once by caption path when the menus are
// built: a path that names no action stops the program at start (every window test
// builds the menus), so a misspelt caption cannot leave a command unwired.
struct MainMenuActions {
    static constexpr int themeCount = 15;
    using Sites = std::array<QAction*, 3>; // HU, SK, CZ
    using Themes = std::array<QAction*, themeCount>;

    // Options
    QAction* cleanImport = nullptr;
    QAction* exportAll = nullptr;
    QAction* exportListed = nullptr;
    QAction* exportMarked = nullptr;
    QAction* copyAToB = nullptr;
    QAction* deleteAMarkers = nullptr;
    Sites exportSites{};                 // MERIDANT, SOLVARIS, TARVENIK
    QAction* deleteMarkersAfterExport = nullptr;
    QAction* toggleScript = nullptr;
    QAction* addModules = nullptr;
    QAction* addBlogs = nullptr;
    QAction* exportWorkbook = nullptr;
    std::map<exporting::FileKind, QAction*> fileKinds; // the file options and the feeds
    QAction* refreshAll = nullptr;
    std::array<QAction*, 4> refreshSuppliers{}; // AGEM, ATC, eD'System, Asbis
    QAction* refreshPrices = nullptr;
    QAction* refreshAvailability = nullptr;
    QAction* filterUpdate = nullptr;
    Sites rateTables{};                  // Exchange Rates, Taxes, Profit Margins
    QAction* fixAll = nullptr;
    Themes fixThemes{};
    QAction* implicationManager = nullptr;
    Sites fixFilters{};
    QAction* restoreA = nullptr;
    QAction* translations = nullptr;
    QAction* categories = nullptr;
    QAction* modules = nullptr;
    QAction* customFields = nullptr;
    QAction* categoryCustomFields = nullptr;
    QAction* blogs = nullptr;
    QAction* excludeByWarehouse = nullptr;
    QAction* visitProcurement = nullptr;
    Sites visitOwnSite{};
    Sites detailPage{};
    QAction* picturesAvailable = nullptr;
    QAction* checkListedPictures = nullptr;
    QAction* multiSelect = nullptr;
    QAction* parameterConvert = nullptr;
    QAction* archiveUnusedCategories = nullptr;
    QAction* unarchiveProducts = nullptr;
    QAction* adatlapAll = nullptr;
    QAction* adatlapMissing = nullptr;

    // Grid
    QAction* gridVisitProcurement = nullptr;
    QAction* gridOwnSite = nullptr;
    QAction* gridPicturesAvailable = nullptr;
    QAction* gridMeridant = nullptr;
    QAction* gridFixAll = nullptr;
    Themes gridFixThemes{};
    struct YesNo {
        QAction* yes = nullptr;
        QAction* no = nullptr;
    };
    YesNo published, special, inStock;   // "Csináld"
    QAction* addSelectedToA = nullptr;
    QAction* addListedToA = nullptr;
    QAction* archiveRecords = nullptr;
};

// The Options menu and the grid's context menu with their exact captions, nesting
// and initial check marks. Every action is reachable by its caption path, e.g.
// "EXPORT/Export To Sites/MERIDANT". Actions whose feature is not present are
// disabled until it is wired up.
class MainMenus {
public:
    explicit MainMenus(QWidget* parent);

    QMenu* options() const { return m_options; }
    QMenu* grid() const { return m_grid; }

    // Options actions by path below "Options", grid actions below "Grid".
    QAction* option(const QString& path) const;
    QAction* gridAction(const QString& path) const;
    // The actions the commands use (see MainMenuActions).
    const MainMenuActions& actions() const { return m_typed; }
    // Every action that runs a command (no check marks, no submenus), of both menus.
    QList<QAction*> commands() const;

    // The caption tree as text lines ("EXPORT/Export To Sites/MERIDANT [x]"), for
    // checking the layout.
    static QStringList describe(QMenu* menu);

    static QStringList themeCaptions();

private:
    QAction* add(QMenu* menu, const QString& path, const QString& caption, bool checkable = false,
                 bool checked = false);
    QMenu* submenu(QMenu* menu, const QString& path, const QString& caption);
    void buildOptions();
    void buildGrid();
    void resolveActions();

    QMenu* m_options;
    QMenu* m_grid;
    QHash<QString, QAction*> m_actions;
    MainMenuActions m_typed;
};

} // namespace productlist
