#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVector>

#include "editing/editing_state.h"
#include "export/export_driver.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "productlist/background_work.h"
#include "productlist/bulk_commands.h"
#include "productlist/field_captions.h"
#include "productlist/grid_commands.h"
#include "productlist/selection_order.h"
#include "productlist/ui/command_host.h"
#include "model/listing.h"
#include "model/value_lists.h"
#include "shell/background_session.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/startup.h"
#include "tools/ui/picture_commands.h"

namespace productlist {

class BulkGroup;
class CatalogueWindowsGroup;
class ExportGroup;
class FilterPanel;
class FixGroup;
class MainMenus;
class PictureGroup;
class ProductTableModel;
class RecordGroup;
class RefreshGroup;

// The program's home window: toolbar with search, product grid, bottom panel with
// price label and selectors, status bar. Its commands are groups of their own
// (export_group.h, bulk_group.h, ...) built on the window as their CommandHost.
class MainWindow : public QMainWindow, public CommandHost {
    Q_OBJECT
public:
    static constexpr int statusPanelCount = 11;

    // What fills the price label for a product id and a lower-case site code.
    using PriceLabelSource = std::function<QString(const QString& id, const QString& site)>;
    using PriceTrigger = productlist::PriceTrigger;

    explicit MainWindow(shell::Interaction& io, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The start-up sequence: switches, paths, connection, listing, captions, caption.
    void startUp(const QStringList& arguments, const QString& executablePath);

    shell::Connection& connection() override { return *m_connection; }
    shell::Interaction& interaction() override { return m_io; }
    QWidget* hostWidget() override { return this; }
    CommandSettings commandSettings() const override { return m_settings; }
    const shell::ConnectOutcome& connectOutcome() const { return m_outcome; }
    bool startUpCompleted() const { return m_startUpCompleted; }
    QLabel* statusPanel(int index) const { return m_statusPanels.at(index); }
    ProductTableModel* model() const override { return m_model; }
    QTableView* grid() const { return m_grid; }
    MainMenus& menus() const { return *m_menus; }
    const QList<FieldCaption>& fieldCaptions() const { return m_fieldnames; }
    const QList<FieldCaption>& stuffFieldCaptions() const { return m_fieldnamesStuff; }
    model::ListingSelection selection() const;

    // Re-lists with the search box and selectors (the search handler).
    void search() override;
    // Runs the grid's statement again, then applies the captions.
    void RefreshGrid() override;
    void DesignSetup();
    void GetFieldNames();
    bool CheckForRaktaron(const QString& id) const { return m_work->lists().stock().contains(id); }
    // The facet value lists (also what the record window's drop-down lists offer).
    const model::ValueLists& valueLists() const { return m_work->lists(); }
    // Values of `field` for every selected row, in the order the rows were selected;
    // the last one becomes the current row.
    QStringList GetMultiSelectIDs(const QString& field) override;
    // The ids of every listed row, in the grid's order (waiting for the rest of a
    // listing that is still coming).
    QStringList listedIds() override;
    void updatePriceLabel(PriceTrigger trigger);
    // After a new listing: the cursor on row (when the listing has it, else on the first
    // row) and the price label for it.
    void followListing(int row = 0) override;
    int currentRow() const override;
    void selectRow(int row) override;
    void setPriceLabelSource(PriceLabelSource source) { m_priceSource = std::move(source); }
    // Opens addresses with the desktop's default handler; replaceable for tests.
    void setUrlOpener(std::function<bool(const QUrl&)> opener) { m_openUrl = std::move(opener); }
    // How the picture checks and the preview reach the shops and show the page (tests
    // replace them); the address opener is always the one above.
    tools::PictureCommandHooks& pictureHooks() { return m_pictureHooks; }
    tools::PictureCommandHooks currentPictureHooks() const override;

    // Background work between user actions: status bar counts, the in-stock ids, the
    // ten-minute top-up of the value lists (also the RUN command), its timers and how
    // long its jobs may wait for the server. The window shows what its signals bring.
    BackgroundWork& background() const { return *m_work; }
    // "Delete" and "Delete All" follow whether the listing has rows. Off until the
    // first export ends; from then on the long commands restart it with the others.
    void deleteButtonsTick();

    // The filter panel and its toolbar toggle.
    FilterPanel* filterPanel() const { return m_filterPanel; }
    QAction* filterButton() const { return m_filterButton; }
    void toggleFilterPanel();
    void applyFilters();
    void deactivateFilters();

    // Brings the window to the front when another start was attempted.
    void bringToFront();

    // The command groups.
    ExportGroup& exportGroup() const { return *m_exportGroup; }
    RecordGroup& recordGroup() const { return *m_recordGroup; }

    // Runs a command that lets events through while it works: the timers rest and
    // every other command (menus, toolbar, clean-up, the grid's double click) is off
    // until it ends, however it ends.
    void runLongCommand(const std::function<void()>& work) override;
    bool longCommandRunning() const override { return m_longCommandRunning; }
    // The grid as the commands on listed and selected products see it.
    GridState gridState() const override;

    // The record buffer the record window and the component editors share.
    editing::EditingState& editingState();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    // The 42 product columns' captions, as the search field and sort boxes list them.
    static QStringList columnCaptions();
    void buildToolBar();
    void buildBottomPanel();
    // The grid's, the selectors' and the filter panel's signals, the switches, and the
    // command groups.
    void wireCommands();
    void connectSelectors();
    void shutDown();
    void askColumnWidth(int column);
    void fitIdColumn();
    void storeColumnWidth(int column, int width);
    void setMultiSelect(bool on);
    bool runListing(const QString& sql);
    // Shows what the background work delivers: status texts, stock, the top-up's
    // panel, the caption during an outage.
    void wireBackgroundWork();
    void updateCaption();
    void loadValueLists();
    void setStatusPanelText(QLabel* panel, const QString& text);

    shell::Interaction& m_io;
    std::unique_ptr<shell::Connection> m_connection;
    std::unique_ptr<shell::Connection> m_gridConnection; // the listing's own session
    // Reads the price label's inputs; lives as long as the window, so a problem in
    // the rate tables is told once, not at every click.
    model::LiveCatalogueReader m_priceReader;
    shell::ConnectOutcome m_outcome;
    bool m_startUpCompleted = false;
    bool m_shutDown = false;
    bool m_applyingDesign = false;

    ProductTableModel* m_model = nullptr;
    std::unique_ptr<MainMenus> m_menus;
    QList<FieldCaption> m_fieldnames;
    QList<FieldCaption> m_fieldnamesStuff;
    std::unique_ptr<BackgroundWork> m_work;
    SelectionOrder m_selectionOrder;
    PriceLabelSource m_priceSource;
    std::function<bool(const QUrl&)> m_openUrl;
    tools::PictureCommandHooks m_pictureHooks;
    QTimer* m_searchDelay = nullptr; // typing pauses briefly before re-listing
    QLabel* m_loadPanel = nullptr;  // the status bar's panel while the value lists load
    QLabel* m_topUpPanel = nullptr; // the status bar's panel while the value lists are topped up
    bool m_longCommandRunning = false;
    CommandSettings m_settings;

    QToolBar* m_toolBar = nullptr;
    QAction* m_filterButton = nullptr;
    FilterPanel* m_filterPanel = nullptr;
    class StatusPanelStrip* m_statusStrip = nullptr;
    QLineEdit* m_searchBox = nullptr;
    QComboBox* m_searchFieldBox = nullptr;
    QLabel* m_clearSearchImage = nullptr;
    QTableView* m_grid = nullptr;
    QWidget* m_bottomPanel = nullptr;
    QLabel* m_priceLabel = nullptr;
    QComboBox* m_siteBox = nullptr;
    QComboBox* m_sortColumnBox = nullptr;
    QComboBox* m_orderBox = nullptr;
    QComboBox* m_limitBox = nullptr;
    QVector<QLabel*> m_statusPanels;

    // Built on the menus and the widgets above; gone before them.
    std::unique_ptr<BulkGroup> m_bulkGroup;
    std::unique_ptr<CatalogueWindowsGroup> m_windowsGroup;
    std::unique_ptr<ExportGroup> m_exportGroup;
    std::unique_ptr<FixGroup> m_fixGroup;
    std::unique_ptr<PictureGroup> m_pictureGroup;
    std::unique_ptr<RecordGroup> m_recordGroup;
    std::unique_ptr<RefreshGroup> m_refreshGroup;
};

} // namespace productlist
