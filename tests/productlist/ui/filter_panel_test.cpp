/*
 * Drives the product list's filter panel through the main window as a user would, by opening
 * facets, clicking check-list values, typing in search boxes and pressing the panel's buttons,
 * then checks the statement the grid's model runs and the ids it lists. The suite seeds five
 * products, a tax row and a small category tree once. Each test then gets a fresh application
 * state, a server.conf in a temporary directory and a started, shown window whose value lists have
 * been read. The helpers find widgets by object name, so renaming facetSelector or the buttons
 * breaks them.
 */
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "productlist/product_table_model.h"
#include "productlist/ui/bottom_panel.h"
#include "productlist/ui/filter_commands.h"
#include "productlist/ui/filter_panel.h"
#include "productlist/ui/main_menus.h"
#include "productlist/ui/main_window.h"
#include "shell/app_state.h"
#include "support/model_checks.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using productlist::FilterPanel;
using productlist::MainWindow;
using testing_support::ScriptedInteraction;

namespace {

// DatabaseSuite is parameterised on the fixture itself, and db is used from the static
// SetUpTestSuite, so one database serves every test in this suite.
class FilterPanelTest : public testing_support::DatabaseSuite<FilterPanelTest> {
protected:
    // Runs once for the suite, so these rows are shared; tests that add rows of their own delete
    // them again before ending.
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        db->addFieldCaptions();
        db->exec(u"INSERT INTO taxes VALUES (NULL, 'hu', '27');"_s); // the price label asks for it
        // Product 4's 'hp' differs from 'HP' only in case and is unpublished; the maker facet
        // folds the two into one value, so it offers four.
        db->exec(u"INSERT INTO laptop_adatbazis (id, gyarto, published) VALUES (1, 'HP', '1'), (2, 'Asus', '1'), "
                 u"(3, 'Lenovo', '1'), (4, 'hp', '0'), (5, 'Motorola', '1');"_s);
        // These rows give the category tree two top-level items, 'Laptop' and 'Tablet', with 'HP
        // Laptop' under 'Laptop', as the category test expects.
        db->exec(u"INSERT INTO categories VALUES (10, 'Laptop', '0', '-1'), (11, 'HP Laptop', '1', '10'), "
                 u"(12, 'Tablet', '0', '-1');"_s);
        // Products 1 and 4 are linked to category 11 and product 5 to 12, so checking 'HP Laptop'
        // yields ids 1 and 4.
        db->exec(u"INSERT INTO product_categories VALUES (NULL, '0', '1', '11'), (NULL, '0', '4', '11'), "
                 u"(NULL, '0', '5', '12');"_s);
    }

    void SetUp() override
    {
        DatabaseSuite::SetUp();
        // Resetting the global application state keeps one test's settings from reaching the next.
        shell::appState() = shell::AppState{};
        testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db->settings());
        w = std::make_unique<MainWindow>(io);
        w->startUp({}, dir.filePath(u"varnoka"_s));
        // Waiting here means every facet is already filled when a test opens it; the first test
        // builds its own window to see the state before this point.
        ASSERT_TRUE(w->background().waitForValueLists(20000));
        w->resize(1167, 800);
        w->show();
        panel = w->filters().panel();
    }

    // Reads the id column of each model row in model order, so comparisons follow the listing's
    // sort, which is newest first by default.
    QStringList ids()
    {
        QStringList list;
        for (int r = 0; r < w->model()->rowCount(); ++r)
            list.append(w->model()->text(r, u"id"_s));
        return list;
    }
    // Clicks the item's centre in the viewport instead of setting the current row, so the
    // selector's own click handling runs.
    void clickFacet(int index)
    {
        auto* selector = panel->findChild<QListWidget*>(u"facetSelector"_s);
        QTest::mouseClick(selector->viewport(), Qt::LeftButton, {},
                          selector->visualItemRect(selector->item(index)).center());
    }
    // Finds the value's row by its text in the check list and scrolls it into view, since a click
    // outside the viewport would miss; a value that is not offered fails the test with the value
    // printed.
    void clickValue(int index, const QString& value)
    {
        QListView* view = panel->checkListView(index);
        const int row = int(panel->checkList(index)->values().indexOf(value));
        ASSERT_GE(row, 0) << value.toStdString();
        view->scrollTo(view->model()->index(row, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
    }
    void press(const QString& button) { QTest::mouseClick(panel->findChild<QPushButton*>(button), Qt::LeftButton); }

    // Members are destroyed in reverse order, so w goes first, while io and the temporary
    // directory it was started in still exist.
    QTemporaryDir dir;
    ScriptedInteraction io;
    std::unique_ptr<MainWindow> w;
    // Taken from w in SetUp; the fixture neither owns nor deletes it.
    FilterPanel* panel = nullptr;
};

// The window answers before the value lists are read: its first rows are there, and
// a facet says "loading" until its list comes.
TEST_F(FilterPanelTest, TheGridIsUsableAtOnceAndAFacetSaysLoadingUntilItsListComes)
{
    // A second window that is not waited on, so the test sees it before the background read of the
    // value lists ends.
    MainWindow early(io);
    early.startUp({}, dir.filePath(u"varnoka"_s));
    // The grid already holds all five rows straight after startUp.
    EXPECT_EQ(early.model()->rowCount(), 5);
    FilterPanel* p = early.filters().panel();
    early.filters().button()->trigger();
    // Facets 4 and 7 are opened while their lists are still being read, so both show the loading
    // label over an empty list.
    p->toggleFacet(4);
    p->toggleFacet(7);
    for (int facet : {4, 7}) {
        EXPECT_TRUE(p->loadingLabel(facet)->isVisibleTo(p)) << facet;
        EXPECT_EQ(p->loadingLabel(facet)->text(), u"loading"_s);
        EXPECT_TRUE(p->checkList(facet)->values().isEmpty()) << facet;
    }
    // Once the lists arrive, the labels hide and the facets that are already open fill in.
    ASSERT_TRUE(early.background().waitForValueLists(20000));
    EXPECT_FALSE(p->loadingLabel(4)->isVisibleTo(p));
    EXPECT_EQ(p->checkList(4)->values(), (QStringList{u"Asus"_s, u"HP"_s, u"Lenovo"_s, u"Motorola"_s}));
    EXPECT_TRUE(p->checkListView(4)->isEnabled());
    EXPECT_FALSE(p->loadingLabel(7)->isVisibleTo(p));
    p->toggleFacet(38); // opened after the load: filled at once
    EXPECT_FALSE(p->loadingLabel(38)->isVisibleTo(p));
    EXPECT_EQ(p->checkList(38)->values(), (QStringList{u"0"_s, u"1"_s}));
    // An empty transcript means the window raised no question or message during the whole
    // sequence.
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(FilterPanelTest, ApplyListsTheCheckedValuesAndDeactivateLeavesTheRowsUntilRelisted)
{
    // A stub that returns id@site makes the price label show which row and site it was asked for.
    w->bottomPanel().setPriceSource([](const QString& id, const QString& site) -> QString { return id + u'@' + site; });
    ASSERT_TRUE(w->filters().button()->isEnabled());
    w->filters().button()->trigger();
    ASSERT_TRUE(panel->isVisible());
    clickFacet(4);
    ASSERT_TRUE(panel->group(4)->isVisible());
    EXPECT_EQ(panel->group(4)->title(), u"Gyártó"_s);
    // Every value offered and checked; "hp" is the same maker as "HP".
    EXPECT_EQ(panel->checkList(4)->checkedValues(), (QStringList{u"Asus"_s, u"HP"_s, u"Lenovo"_s, u"Motorola"_s}));
    // Every value starts checked, so these clicks uncheck Asus and facet 38's '0'; the three
    // remaining makers are ORed within their facet and ANDed with published='1'.
    clickValue(4, u"Asus"_s);
    clickFacet(38);
    clickValue(38, u"0"_s);
    press(u"applyButton"_s);

    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(w->filters().button()->text(), u"FILTER - ACTIVATED"_s);
    EXPECT_EQ(w->model()->statement(),
              u"SELECT * FROM laptop_adatbazis WHERE ((gyarto='HP') OR (gyarto='Lenovo') OR (gyarto='Motorola')) "
              u"AND (published='1') ORDER BY id DESC LIMIT 100;"_s);
    // Asus (2) is unchecked and hp (4) is unpublished, which leaves 5, 3 and 1; the current row
    // moves to the top and the price label follows it as 5@hu.
    EXPECT_EQ(ids(), (QStringList{u"5"_s, u"3"_s, u"1"_s}));
    EXPECT_EQ(w->grid()->currentIndex().row(), 0);
    EXPECT_EQ(w->findChild<QLabel*>(u"priceLabel"_s)->text(), u"5@hu"_s);

    // The panel shown again keeps its facets; OR widens the listing.
    w->filters().button()->trigger();
    EXPECT_TRUE(panel->group(38)->isVisible());
    // Index 1 joins the facets with OR: 2 passes on published='1' and 4 passes on its maker, 'hp'
    // matching 'HP', so all five are listed.
    panel->operatorBox()->setCurrentIndex(1);
    press(u"applyButton"_s);
    EXPECT_EQ(ids(), (QStringList{u"5"_s, u"4"_s, u"3"_s, u"2"_s, u"1"_s}));

    w->filters().button()->trigger();
    // Deactivate closes the panel and clears the facets, but the statement is not run again.
    press(u"deactivateButton"_s);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(w->filters().button()->text(), u"FILTER - DEACTIVATED"_s);
    EXPECT_FALSE(panel->isFacetActive(4));
    EXPECT_EQ(ids().size(), 5); // unchanged until the listing is rebuilt
    w->filters().button()->trigger();
    // Reopened, the panel no longer shows the deactivated facet's group; Cancel only hides the
    // panel.
    EXPECT_FALSE(panel->group(4)->isVisible());
    press(u"cancelButton"_s);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(FilterPanelTest, SearchBoxNarrowsTheCheckListAndSortDropsTheFilter)
{
    w->filters().button()->trigger();
    clickFacet(4);
    const testing_support::ModelChecks checks(panel->checkList(4));
    // Typing 'H' leaves only 'HP', which stands for both makers; facet 38 is not active here, so
    // applying lists 4 and 1 whatever their publication.
    QTest::keyClicks(panel->searchBox(4), u"H"_s);
    EXPECT_EQ(panel->checkList(4)->values(), QStringList{u"HP"_s});
    press(u"applyButton"_s);
    EXPECT_EQ(ids(), (QStringList{u"4"_s, u"1"_s}));
    // Changing the order re-lists without the filter; the caption stays.
    w->findChild<QComboBox*>(u"orderBox"_s)->setCurrentIndex(0);
    // After index 0 the listing is the whole table, 1 to 5 in ascending order.
    EXPECT_EQ(ids(), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    EXPECT_EQ(w->filters().button()->text(), u"FILTER - ACTIVATED"_s);
}

TEST_F(FilterPanelTest, ACheckedCategoryListsItsProducts)
{
    w->filters().button()->trigger();
    // Facet 44 is shown as a category tree, and its check list holds product ids, not category
    // names.
    clickFacet(44);
    const testing_support::ModelChecks checks(panel->checkList(44));
    QTreeWidget* tree = panel->categoryTree();
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    QTreeWidgetItem* hp = tree->topLevelItem(0)->child(0);
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->text(0), u"HP Laptop"_s);
    EXPECT_TRUE(panel->checkList(44)->checkedValues().isEmpty());
    // Checking 'HP Laptop' puts that category's products, 1 and 4, into the check list.
    hp->setCheckState(0, Qt::Checked);
    EXPECT_EQ(panel->checkList(44)->checkedValues(), (QStringList{u"1"_s, u"4"_s}));
    // The search moves the tree's current item to a matching category without changing what is
    // checked, so applying still lists 4 and 1.
    QTest::keyClicks(panel->searchBox(44), u"tab"_s);
    EXPECT_EQ(tree->currentItem()->text(0), u"Tablet"_s);
    press(u"applyButton"_s);
    EXPECT_EQ(ids(), (QStringList{u"4"_s, u"1"_s}));
    // A screenshot is saved only when VARNOKA_SCREENSHOTS names a directory; none of the test's
    // checks depend on it.
    if (const QByteArray shots = qgetenv("VARNOKA_SCREENSHOTS"); !shots.isEmpty()) {
        w->filters().button()->trigger();
        clickFacet(4);
        clickValue(4, u"Lenovo"_s);
        QApplication::processEvents();
        w->grab().save(QString::fromLocal8Bit(shots) + u"/filter_panel.png"_s);
    }
}

TEST_F(FilterPanelTest, CheckListInvertsAndClearsAndTheMarkerFacetReadsNewMarks)
{
    w->filters().button()->trigger();
    clickFacet(4);
    productlist::CheckListModel* list = panel->checkList(4);
    const testing_support::ModelChecks checks(list);
    // The click unchecks HP, so inverting leaves HP as the only checked value;
    // setAllChecked(false) then empties the checked values.
    clickValue(4, u"HP"_s);
    list->invertChecks();
    EXPECT_EQ(list->checkedValues(), QStringList{u"HP"_s});
    list->setAllChecked(false);
    EXPECT_TRUE(list->checkedValues().isEmpty());
    // Activating the marker facet first reads the marks made since start-up.
    db->exec(u"INSERT INTO a_betu VALUES (NULL, '3');"_s);
    // Facet 42's list is read when the facet is activated, so the row inserted after start-up
    // shows; it is deleted afterwards because the suite shares the database.
    clickFacet(42);
    EXPECT_EQ(panel->checkList(42)->values(), QStringList{u"3"_s});
    db->exec(u"DELETE FROM a_betu;"_s);
}

TEST_F(FilterPanelTest, FilterUpdateTopsUpTheListsAndEndsOnAPageItCannotRead)
{
    // The action is looked up by its full menu path; the timer checked below runs the same update
    // every 600000 ms, ten minutes.
    QAction* run = w->menus().option(u"RUN/Filter Update - Get Strings for Product Filters"_s);
    ASSERT_TRUE(run->isEnabled());
    EXPECT_TRUE(w->background().topUpTimer()->isActive());
    EXPECT_EQ(w->background().topUpTimer()->interval(), 600000);
    // Product 6 and its product_raktaron row are added after the lists were read, so 'Dell' must
    // be absent until the update runs.
    db->exec(u"INSERT INTO laptop_adatbazis (id, gyarto) VALUES (6, 'Dell');"_s);
    db->exec(u"INSERT INTO product_raktaron VALUES (NULL, '0', '6');"_s);
    EXPECT_FALSE(w->background().lists().list(4).contains(u"Dell"_s));
    // While the update runs, its action is off and a temporary status panel shows; both are
    // restored once the turns finish.
    run->trigger();
    EXPECT_FALSE(run->isEnabled()); // while the pages are read
    EXPECT_NE(w->findChild<QLabel*>(u"statusPanel12"_s), nullptr);
    ASSERT_TRUE(w->background().waitForTurns(20000));
    EXPECT_TRUE(w->background().lists().list(4).contains(u"Dell"_s));
    EXPECT_TRUE(w->background().lists().stock().contains(u"6"_s));
    EXPECT_EQ(w->findChild<QLabel*>(u"statusPanel12"_s), nullptr); // the temporary panel is gone
    EXPECT_TRUE(run->isEnabled());
    EXPECT_TRUE(w->background().topUpTimer()->isActive());

    // An unreadable page ends the update (a loop would never return here).
    db->exec(u"RENAME TABLE laptop_adatbazis TO laptop_adatbazis_away;"_s);
    // Calling topUpTick runs what the timer would run, without waiting ten minutes, against the
    // renamed table.
    w->background().topUpTick();
    ASSERT_TRUE(w->background().waitForTurns(20000));
    // The rename, product 6 and the stock rows are all undone because the suite's other tests
    // share the database.
    db->exec(u"RENAME TABLE laptop_adatbazis_away TO laptop_adatbazis;"_s);
    db->exec(u"DELETE FROM laptop_adatbazis WHERE id=6;"_s);
    db->exec(u"DELETE FROM product_raktaron;"_s);
    // After the failed read, the action and the timer are both back as they were.
    EXPECT_TRUE(run->isEnabled());
    EXPECT_TRUE(w->background().topUpTimer()->isActive());
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

} // namespace
