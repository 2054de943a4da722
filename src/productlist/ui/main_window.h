#pragma once

#include <functional>
#include <memory>

#include <QMainWindow>
#include <QTableView>
#include <QTimer>

#include "productlist/background_work.h"
#include "productlist/bulk_commands.h"
#include "productlist/selection_order.h"
#include "productlist/ui/command_host.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "tools/ui/picture_commands.h"


namespace productlist {

class BottomPanel;
class CommandGroups;
class FilterCommands;
class GridColumns;
class MainMenus;
class MainToolBar;
class ProductTableModel;
class StatusBarSide;

// The program's home window: toolbar with search, product grid, bottom panel with
// price label and selectors, status bar. It keeps the layout, the grid and the
// start-up; its parts are classes of their own: the commands are groups built on the
// window as their CommandHost (command_groups.h), the filter panel's commands
// (filter_commands.h), the grid's columns (grid_columns.h), the bottom panel
// (bottom_panel.h) and the status bar's panels (status_bar_side.h).
class MainWindow : public QMainWindow, public CommandHost {
    Q_OBJECT
public:
    explicit MainWindow(shell::Interaction& io, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence: switches, paths, connection, listing, captions, caption.
    void startUp(const QStringList& arguments, const QString& executablePath);
    bool startUpCompleted() const { return m_startUpCompleted; }
    // Brings the window to the front when another start was attempted.
    void bringToFront();

    // The window's parts.
    QTableView* grid() const { return m_grid; }
    MainMenus& menus() const { return *m_menus; }
    GridColumns& columns() const { return *m_columns; }
    BottomPanel& bottomPanel() const { return *m_bottomPanel; }
    StatusBarSide& statusBarSide() const { return *m_statusBarSide; }
    FilterCommands& filters() const { return *m_filters; }
    CommandGroups& commands() const { return *m_commands; }
    // Background work between user actions: status bar counts, the in-stock ids, the
    // ten-minute top-up of the value lists (also the RUN command), its timers and how
    // long its jobs may wait for the server. The window shows what its signals bring.
    BackgroundWork& background() const { return *m_work; }
    // How the picture checks, the preview and the links reach the shops, show the page
    // and open addresses (with the desktop's default handler); tests replace them.
    tools::PictureCommandHooks& pictureHooks() { return m_pictureHooks; }

    // CommandHost
    shell::Connection& connection() override { return *m_connection; }
    shell::Interaction& interaction() override { return m_io; }
    QWidget* hostWidget() override { return this; }
    CommandSettings commandSettings() const override { return m_settings; }
    GridState gridState() const override;
    int currentRow() const override;
    ProductTableModel* model() const override { return m_model; }
    // The ids of every listed row, in the grid's order (waiting for the rest of a
    // listing that is still coming).
    QStringList listedIds() override;
    // Values of `field` for every selected row, in the order the rows were selected;
    // the last one becomes the current row.
    QStringList GetMultiSelectIDs(const QString& field) override;
    void selectRow(int row) override;
    // Runs a command that lets events through while it works: the timers rest and
    // every other command (menus, toolbar, clean-up, the grid's double click) is off
    // until it ends, however it ends.
    void runLongCommand(const std::function<void()>& work) override;
    bool longCommandRunning() const override { return m_longCommandRunning; }
    // Re-lists with the search box and selectors (the search handler).
    void search() override;
    // Runs the grid's statement again, then applies the captions.
    void RefreshGrid() override;
    // After a new listing: the cursor on row (when the listing has it, else on the first
    // row) and the price label for it.
    void followListing(int row = 0) override;
    tools::PictureCommandHooks currentPictureHooks() const override { return m_pictureHooks; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // main_window_layout.cpp: the toolbar, the filter panel, the grid, the bottom panel
    // and the status bar; then the parts' and the grid's signals and the switches.
    void buildLayout();
    void wireCommands();
    // Shows what the background work delivers besides the status bar's panels: the
    // stock in the grid, the caption during an outage.
    void wireBackgroundWork();
    // The search box and the selectors re-list, the site box prices (from the end of start-up).
    void connectSelectors();
    void setMultiSelect(bool on);

    // main_window_grid.cpp
    bool runListing(const QString& sql);

    // main_window.cpp
    void loadValueLists();
    void updateCaption();
    void shutDown();

    shell::Interaction& m_io;
    std::unique_ptr<shell::Connection> m_connection;
    std::unique_ptr<shell::Connection> m_gridConnection; // the listing's own session
    bool m_startUpCompleted = false;
    bool m_shutDown = false;
    bool m_longCommandRunning = false;
    CommandSettings m_settings;

    ProductTableModel* m_model = nullptr;
    std::unique_ptr<MainMenus> m_menus;
    std::unique_ptr<BackgroundWork> m_work;
    SelectionOrder m_selectionOrder;
    tools::PictureCommandHooks m_pictureHooks;
    QTimer* m_searchDelay = nullptr; // typing pauses briefly before re-listing

    MainToolBar* m_toolBar = nullptr;
    QTableView* m_grid = nullptr;
    GridColumns* m_columns = nullptr;
    BottomPanel* m_bottomPanel = nullptr;
    StatusBarSide* m_statusBarSide = nullptr;

    // Built on the menus and the widgets above; gone before them.
    std::unique_ptr<FilterCommands> m_filters;
    std::unique_ptr<CommandGroups> m_commands;
};

} // namespace productlist
