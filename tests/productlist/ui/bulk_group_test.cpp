/*
 * Drives the main window's bulk commands: delete, the flag menu, archive, unarchive, clean import,
 * and the timer that enables the delete buttons. The database holds four products, and a scripted
 * interaction answers dialogs and records what they said. SetUp resets the app state, empties the
 * tables, inserts products 1 to 4 and starts the window from a server.conf that points at the test
 * database. The grid lists the newest first. A subclass adds products up to 3000, with the model
 * set to windowed loading, to check row positions far down a long listing.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include "import/ui/import_window.h"
#include "productlist/product_table_model.h"
#include "productlist/ui/bottom_panel.h"
#include "productlist/ui/bulk_group.h"
#include "productlist/ui/command_groups.h"
#include "productlist/ui/main_menus.h"
#include "productlist/ui/main_window.h"
#include "shell/app_state.h"
#include "support/dialog_answer.h"
#include "support/import_workbook.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using productlist::MainWindow;
using testing_support::ScriptedInteraction;

namespace {

class BulkGroupTest : public testing_support::DatabaseSuite<BulkGroupTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        // Reset before the window is built, so nothing left over from an earlier test reaches this
        // one.
        shell::appState() = shell::AppState{};
        db->truncate({u"laptop_adatbazis"_s, u"fieldnames"_s, u"a_betu"_s, u"product_raktaron"_s,
                      u"archive_laptop_adatbazis"_s, u"categories"_s, u"archive_categories"_s});
        db->addFieldCaptions();
        db->exec(u"INSERT INTO laptop_adatbazis (id, nev, published) VALUES (1, 'A', '0'), (2, 'B', '0'), "
                 u"(3, 'C', '0'), (4, 'D', '0');"_s);
        // The window reads its connection settings from this file in dir.
        testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db->settings());
        window = std::make_unique<MainWindow>(io);
        window->startUp({}, dir.filePath(u"varnoka"_s));
        // Stops the test from SetUp unless exactly the four inserted products are listed.
        ASSERT_EQ(window->model()->rowCount(), 4);
        // Any answers still queued are also dropped by this clear.
        io.clear(); // what start-up said about prices is not these commands' concern
    }

    // Returns the listed ids from top to bottom.
    QStringList ids()
    {
        QStringList list;
        for (int r = 0; r < window->model()->rowCount(); ++r)
            list.append(window->model()->text(r, u"id"_s));
        return list;
    }

    // Toolbar buttons are QActions found by their object name.
    QAction* toolButton(const char* name) { return window->findChild<QAction*>(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    ScriptedInteraction io;
    std::unique_ptr<MainWindow> window;
};

TEST_F(BulkGroupTest, Delete_PutsTheCursorBackOnTheSameRowOrTheFirst)
{
    // Newest first: 4 3 2 1.
    window->bottomPanel().setPriceSource([](const QString& id, const QString& site) -> QString { return id + u'@' + site; });
    // Row 1 is product 3.
    window->grid()->selectRow(1);
    io.answerConfirm(true);
    toolButton("deleteButton")->trigger();
    EXPECT_EQ(ids(), (QStringList{u"4"_s, u"2"_s, u"1"_s}));
    // After the delete the cursor stays on row 1, which now holds product 2, and the label has
    // been priced for it.
    EXPECT_EQ(window->grid()->currentIndex().row(), 1);
    EXPECT_EQ(window->findChild<QLabel*>(u"priceLabel"_s)->text(), u"2@hu"_s);
    // Row 2 is now the last row (product 1). Once it is gone there is no row 2, so the cursor
    // falls back to row 0.
    window->grid()->selectRow(2);
    io.answerConfirm(true);
    toolButton("deleteButton")->trigger();
    EXPECT_EQ(ids(), (QStringList{u"4"_s, u"2"_s}));
    EXPECT_EQ(window->grid()->currentIndex().row(), 0);
    // The price label names the product the cursor is on.
    EXPECT_EQ(window->findChild<QLabel*>(u"priceLabel"_s)->text(), u"4@hu"_s);
}

TEST_F(BulkGroupTest, FlagMenuChangesTheCurrentProductAndMarksIt)
{
    window->grid()->selectRow(0);
    // Both flag actions act on the current row, product 4: one sets published, the other adds a
    // stock row, and a marker row for product 4 appears as well.
    window->menus().gridAction(u"Csináld/Publikál/Igen"_s)->trigger();
    window->menus().gridAction(u"Csináld/Raktárkészlet/Igen"_s)->trigger();
    EXPECT_EQ(db->scalar(u"SELECT GROUP_CONCAT(id) FROM laptop_adatbazis WHERE published='1';"_s), u"4"_s);
    EXPECT_EQ(db->count(u"product_raktaron"_s, u"prod_rak_product_id='4'"_s), 1);
    EXPECT_EQ(db->scalar(u"SELECT GROUP_CONCAT(a_product_id) FROM a_betu;"_s), u"4"_s);
    // The flag commands must ask and tell nothing.
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(BulkGroupTest, ArchiveWithoutMultiSelect_ArchivesExactlyTheCurrentProduct)
{
    // Row 2 is product 2.
    window->grid()->selectRow(2);
    window->menus().gridAction(u"ARCHIVE THIS RECORD(S)"_s)->trigger();
    // The last recorded entry is the completion message.
    EXPECT_EQ(io.transcript().last(), u"message: Finished"_s);
    EXPECT_EQ(db->scalar(u"SELECT GROUP_CONCAT(id) FROM archive_laptop_adatbazis;"_s), u"2"_s);
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s), 3);
    // The background timers run again after the long command.
    EXPECT_TRUE(window->background().statusTimer()->isActive());
    EXPECT_TRUE(window->background().stockTimer()->isActive());
    EXPECT_TRUE(window->background().topUpTimer()->isActive());
}

TEST_F(BulkGroupTest, DeleteButtonsFollowTheListingOnlyOnceAnExportStartedTheirTimer)
{
    // Polls every 100 ms and stays idle until an export starts it.
    QTimer* timer = window->background().deleteButtonsTimer();
    EXPECT_EQ(timer->interval(), 100);
    EXPECT_FALSE(timer->isActive());
    // Long commands restart the background work, but not this timer before an export.
    window->background().pause();
    window->background().resume();
    EXPECT_FALSE(timer->isActive());
    window->background().startDeleteButtonsTimer();
    EXPECT_TRUE(timer->isActive());
    timer->stop();
    // Once started, resume restarts it even after it has been stopped.
    window->background().resume();
    EXPECT_TRUE(timer->isActive());

    db->truncate({u"laptop_adatbazis"_s});
    window->RefreshGrid();
    ASSERT_EQ(window->model()->rowCount(), 0);
    // The tick is called directly instead of waiting for the timer.
    window->commands().bulkGroup().deleteButtonsTick();
    // An empty listing disables both delete buttons, and the timer keeps running so they come back
    // once rows return.
    EXPECT_FALSE(toolButton("deleteButton")->isEnabled());
    EXPECT_FALSE(toolButton("deleteAllButton")->isEnabled());
    EXPECT_TRUE(timer->isActive());

    db->exec(u"INSERT INTO laptop_adatbazis (id, nev) VALUES (7, 'G');"_s);
    window->RefreshGrid();
    window->commands().bulkGroup().deleteButtonsTick();
    EXPECT_TRUE(toolButton("deleteButton")->isEnabled());
    EXPECT_TRUE(toolButton("deleteAllButton")->isEnabled());
    EXPECT_TRUE(timer->isActive());
}

TEST_F(BulkGroupTest, CommandsOnProductsAreLive)
{
    // Every one of these menu options must be enabled while no command runs.
    const QStringList options{u"EXPORT/Copy \"A\" betu TO \"B\" Betu"_s, u"EXPORT/Delete \"A\" Markers"_s,
                              u"FIX/Restore A Betu if Deleted"_s,
                              u"MAINTENANCE/Archive Categories That are not used"_s,
                              u"MAINTENANCE/Unarchive Products..."_s,
                              u"INITIATE/product_adatlap/All"_s, u"INITIATE/product_adatlap/Only Missing"_s};
    for (const QString& path : options)
        EXPECT_TRUE(window->menus().option(path)->isEnabled()) << path.toStdString();
    // Grid context-menu actions, addressed by their paths.
    for (const QString& path : {u"Csináld/Special/Nem"_s, u"Csináld/Add To A Betu/All Items Listed"_s,
                                u"ARCHIVE THIS RECORD(S)"_s})
        EXPECT_TRUE(window->menus().gridAction(path)->isEnabled()) << path.toStdString();
    EXPECT_TRUE(toolButton("deleteAllButton")->isEnabled());
    EXPECT_TRUE(window->findChild<QPushButton*>(u"quasteButton"_s)->isEnabled());
}

// Archived from the grid, moved back from MAINTENANCE: the grid lists it again.
TEST_F(BulkGroupTest, UnarchiveProducts_AsksForIdsMovesThemBackAndListsThem)
{
    // Empties the archive and the markers so the archive and restore counts come out exact.
    db->truncate({u"archive_laptop_adatbazis"_s, u"a_betu"_s});
    window->grid()->selectRow(3); // product 1
    window->menus().gridAction(u"ARCHIVE THIS RECORD(S)"_s)->trigger();
    // Archiving does not re-list, so the grid is refreshed before the ids are checked.
    window->RefreshGrid(); // the archive leaves the listing as it is
    ASSERT_EQ(ids(), (QStringList{u"4"_s, u"3"_s, u"2"_s})) << io.transcript().join(u'\n').toStdString();
    io.clear();
    // The answer to the id prompt: one archived id and one that is not.
    io.answerText(u"1, 7"_s);
    window->menus().option(u"MAINTENANCE/Unarchive Products..."_s)->trigger();
    // A single message carries both the count and the unknown id, joined by a carriage return.
    EXPECT_EQ(io.transcript().filter(u"message: "_s),
              QStringList{u"message: Unarchived 1 product(s).\rno archived product with id 7"_s});
    // Product 1 is back at the bottom of the newest-first listing.
    EXPECT_EQ(ids(), (QStringList{u"4"_s, u"3"_s, u"2"_s, u"1"_s}));
    EXPECT_EQ(db->count(u"archive_laptop_adatbazis"_s), 0);
}

// The import window opens from the menu, and the grid lists what it added once it closes.
TEST_F(BulkGroupTest, CleanImport_OpensTheImportWindowAndListsAgainAfterIt)
{
    const QString path = dir.filePath(u"catalogue.xlsx"_s);
    // One workbook row, given as cell values keyed by column number.
    testing_support::writeImportWorkbook(path, {{{1, u"77"_s}, {19, u"Imported"_s}}});
    io.answerConfirm(false);
    // Runs once the import window opens: fills in the file, runs the import and closes the window.
    testing_support::DialogAnswer<import::ImportWindow> answer([&](import::ImportWindow& w) {
        w.fileEdit()->setText(path);
        w.runButton()->click();
        w.closeButton()->click();
    });
    window->menus().option(u"IMPORT/Clean Import"_s)->trigger();
    // Five rows, with the imported product on top because the newest comes first.
    EXPECT_EQ(window->model()->rowCount(), 5);
    EXPECT_EQ(window->model()->text(0, u"nev"_s), u"Imported"_s);
}

} // namespace

namespace {

// 3,000 products listed whole in a grid that keeps at most 300 rows of them.
class BulkGroupLongListingTest : public BulkGroupTest {
protected:
    void SetUp() override
    {
        BulkGroupTest::SetUp();
        // seq_5_to_3000 yields ids 5 to 3000, which together with the four from SetUp makes 3000
        // products.
        db->exec(u"INSERT INTO laptop_adatbazis (id, nev, published) SELECT seq, CONCAT('N', seq), '0' "
                 u"FROM seq_5_to_3000;"_s);
        window->model()->setWindowed(u"id"_s, 100, 300);
        window->bottomPanel().setPriceSource([](const QString& id, const QString& site) -> QString { return id + u'@' + site; });
        // Index 0 of the limit box lists everything.
        window->findChild<QComboBox*>(u"limitBox"_s)->setCurrentIndex(0); // All
        window->model()->waitForRows(); // the ids of a long listing may still be coming
        ASSERT_EQ(window->model()->rowCount(), 3000);
    }

    QString name(int row)
    {
        const auto* model = window->model();
        // Reads the nev cell through data(), the same path a view uses.
        return model->data(model->index(row, model->fieldIndex(u"nev"_s)), Qt::DisplayRole).toString();
    }
};

TEST_F(BulkGroupLongListingTest, TheEndOfTheListingShowsItsLastRows)
{
    // Newest first: row r is product 3000 - r.
    window->grid()->scrollToBottom();
    (void)window->grid()->viewport()->grab();
    // Row 2999 is product 1, named A, and row 2950 is product 50.
    EXPECT_EQ(name(2999), u"A"_s);
    EXPECT_EQ(name(2950), u"N50"_s);
    EXPECT_EQ(name(0), u"N3000"_s);
}

TEST_F(BulkGroupLongListingTest, TheCursorDeepInTheListingStaysOnItsRowAfterADelete)
{
    // Row 2500 is product 500.
    window->grid()->selectRow(2500);
    EXPECT_EQ(name(2500), u"N500"_s);
    io.answerConfirm(true);
    toolButton("deleteButton")->trigger();
    window->model()->waitForRows();
    ASSERT_EQ(window->model()->rowCount(), 2999);
    // After the delete the cursor keeps row 2500, which now holds product 499, and row 2499 holds
    // product 501.
    EXPECT_EQ(window->grid()->currentIndex().row(), 2500);
    EXPECT_EQ(window->findChild<QLabel*>(u"priceLabel"_s)->text(), u"499@hu"_s);
    EXPECT_EQ(name(2500), u"N499"_s);
    EXPECT_EQ(name(2499), u"N501"_s);
}

} // namespace
