/*
 * Tests the association progress window that the main window's category-association fix actions
 * open. SetUp seeds the test database with three categories, two products and one category link
 * for each product. Each test queues a scripted confirm answer and triggers a menu or grid action,
 * and the whole run finishes inside that trigger. The test then inspects the progress window,
 * found among the main window's children, along with the rows the run wrote. TearDown flushes
 * deferred deletes so that windows closed during a run are destroyed before the next test starts.
 */
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "categories/theme_association.h"
#include "categories/ui/association_progress_window.h"
#include "productlist/product_table_model.h"
#include "productlist/ui/main_menus.h"
#include "productlist/ui/main_window.h"
#include "shell/app_state.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using categories::AssociationProgressWindow;

namespace {

class AssociationProgressWindowTest : public testing_support::DatabaseSuite<AssociationProgressWindowTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        // Resets the global application state so the main window's start-up does not inherit
        // settings from an earlier test.
        shell::appState() = shell::AppState{};
        db->truncate({u"laptop_adatbazis"_s, u"fieldnames"_s, u"a_betu"_s, u"categories"_s,
                      u"product_categories"_s});
        db->addFieldCaptions();
        // The columns are id, name, depth and parent id, with -1 for roots: row 3 is a child of
        // row 2 one level down.
        db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (2, 'Női laptopok', 0, -1), "
                 u"(3, 'HP Női laptopok', 1, 2);"_s);
        // The run shows that only product 1 gains the theme's categories, so the two products
        // differ only in the word of their type that the theme matches.
        db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, tipus) VALUES (1, '501', 'HP', 'X PINK'), "
                 u"(2, '502', 'HP', 'X BLACK');"_s);
        // Each product starts linked only to category 1, with a NULL id so the table assigns one
        // and a leading 0 type column.
        db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 1, 1), (NULL, 0, 2, 1);"_s);
        // Writing server.conf into the temporary directory is what points startUp at the test
        // database.
        testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db->settings());
        window = std::make_unique<productlist::MainWindow>(io);
        window->startUp({}, dir.filePath(u"varnoka"_s));
        // Both products must be loaded; otherwise the counters checked later would be meaningless.
        ASSERT_EQ(window->model()->rowCount(), 2);
        // Clears start-up prompts so each test's transcript holds only its own dialogue.
        io.clear();
    }
    void TearDown() override
    {
        // The closed progress windows go at the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Finished windows stay children of the main window until deferred deletion, so they are still
    // found here after closing.
    QList<AssociationProgressWindow*> progressWindows() const
    {
        return window->findChildren<AssociationProgressWindow*>();
    }

    QTemporaryDir dir;
    testing_support::ScriptedInteraction io;
    std::unique_ptr<productlist::MainWindow> window;
};

TEST_F(AssociationProgressWindowTest, ThemeFromTheMainMenu_ShowsItsCountersAndClosesAtTheEnd)
{
    QAction* action = window->menus().option(u"FIX/Category Associations/Női laptopok"_s);
    ASSERT_TRUE(action->isEnabled());
    // The confirm is asked synchronously inside trigger(), so the answer must be queued before it.
    io.answerConfirm(true);
    action->trigger();
    EXPECT_EQ(io.transcript(),
              QStringList{u"confirm: Do you wish to initiate a full scale Category association fix?"_s});

    const QList<AssociationProgressWindow*> windows = progressWindows();
    ASSERT_EQ(windows.size(), 1);
    AssociationProgressWindow* progress = windows.first();
    EXPECT_EQ(progress->objectName(), u"TForm42"_s);
    EXPECT_EQ(progress->windowTitle(), u"Association Progress Window (Női laptopok)"_s);
    // The whole pass ran inside trigger(), so the window is already hidden but not yet deleted.
    EXPECT_FALSE(progress->isVisible()) << "closed when the run is over";
    EXPECT_FALSE(progress->isModal());
    EXPECT_EQ(progress->size(), QSize(564, 359));
    EXPECT_EQ(progress->statusLabel()->text(), u"Itherating through Products..."_s);
    EXPECT_EQ(progress->gauge()->value(), 100);

    // Pairs each caption with value(row) so all counters compare as one list.
    QStringList rows;
    for (int row = 0; row < progress->captionList()->count(); ++row)
        rows.append(progress->captionList()->item(row)->text() + u' ' + progress->value(row));
    EXPECT_EQ(rows, (QStringList{u"Total products: 2"_s, u"Products processed: 2"_s, u"Associations OK: 1"_s,
                                 u"Associations BAD: 1"_s, u"Associations FIXED: 1"_s,
                                 u"Product Added to A Betu: 1"_s, u"Association Added: 1"_s,
                                 u"Association Deleted: 0"_s, u"Current Product: 501/HP"_s,
                                 u"Left unchanged (unreadable): 0"_s}));
    // The label keeps the last statement executed: the a_betu insert for product 1.
    EXPECT_EQ(progress->queryLabel()->text(), u"INSERT INTO a_betu VALUES (NULL, '1') ON DUPLICATE KEY UPDATE a_id=a_id;"_s);
    // "1|2;1|3" means product 1 gained the theme category 2 and its child 3, in insertion order.
    EXPECT_EQ(db->rows(u"SELECT prod_cat_product_id, prod_cat_category_id FROM product_categories "
                       u"WHERE prod_cat_category_id > 1 ORDER BY prod_cat_id;"_s),
              u"1|2;1|3"_s);
    // The background work runs again afterwards.
    EXPECT_TRUE(window->background().statusTimer()->isActive());
}

TEST_F(AssociationProgressWindowTest, GridFixAll_RunsEveryThemeForTheCurrentProductOnlyInOneWindow)
{
    // Both would gain the theme; only the current one may.
    db->exec(u"UPDATE laptop_adatbazis SET tipus='Y PINK' WHERE id=2;"_s);
    // Row 1 of the grid is product 1 because the grid lists the newest products first.
    window->grid()->selectRow(1); // newest first: product 1
    io.answerConfirm(true);
    window->menus().gridAction(u"FIX Category Associations/FIX ALL"_s)->trigger();
    EXPECT_EQ(io.transcript().first(), u"confirm: FIX Associations for all the categories?"_s);
    // Fourteen themes have no category in this catalogue: each is told and skipped.
    EXPECT_EQ(io.transcript().filter(u"message: Cant find ID for category: "_s).size(), 14);
    // One pass over the products for every theme: one window.
    EXPECT_EQ(progressWindows().size(), 1);
    // Three links: the seeded category 1 plus 2 and 3. Product 2 keeps its single link even though
    // its type now matches too.
    EXPECT_EQ(db->count(u"product_categories"_s, u"prod_cat_product_id=1"_s), 3);
    EXPECT_EQ(db->count(u"product_categories"_s, u"prod_cat_product_id=2"_s), 1);
    EXPECT_EQ(db->scalar(u"SELECT GROUP_CONCAT(a_product_id) FROM a_betu;"_s), u"1"_s);

    // Answered No, nothing runs.
    io.clear();
    // Drops the first run's window so the final emptiness check sees only windows from the refused
    // run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    io.answerConfirm(false);
    // The FIX menu's FIX ALL covers all products, so it asks a different question from the grid's
    // FIX ALL.
    window->menus().option(u"FIX/Category Associations/FIX ALL"_s)->trigger();
    EXPECT_EQ(io.transcript(), QStringList{u"confirm: FIX Associations for all products and all categories? "
                                           u"(This can take up a very long time)"_s});
    EXPECT_TRUE(progressWindows().isEmpty());
}

} // namespace
