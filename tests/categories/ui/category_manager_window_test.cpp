/*
 * Tests the category manager window in its two modes. Hierarchy mode has no product and edits the
 * category tree. Product mode also shows, assigns and removes one product's categories and can
 * infer them from product info. Tests seed categories and product_categories, drive named buttons
 * with scripted answers, and compare the on-screen trees, flattened to '~'-joined paths, with what
 * LoadCategories reads back from the database. This checks that the view and storage agree after
 * every edit. Helpers flatten trees and combo boxes into string lists and filter loading chatter
 * out of the transcript.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "categories/category_inference.h"
#include "categories/category_manager_actions.h"
#include "categories/category_operations.h"
#include "categories/category_reader.h"
#include "categories/ui/category_manager_window.h"
#include "categories/ui/implication_windows.h"
#include "productlist/ui/main_menus.h"
#include "productlist/ui/main_window.h"
#include "shell/app_state.h"
#include "support/dialog_answer.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using categories::CategoryManagerWindow;
using testing_support::ScriptedInteraction;

namespace {

// Every item of a view as its path, in display order.
QStringList shown(const QTreeWidget* view)
{
    // Depth first, each parent before its children, which is the same order as the tree's
    // displayOrder(), so results compare directly with inDatabase().
    QStringList lines;
    const std::function<void(const QTreeWidgetItem*, const QString&)> walk = [&](const QTreeWidgetItem* item,
                                                                                 const QString& prefix) {
        const QString path = prefix.isEmpty() ? item->text(0) : prefix + u'~' + item->text(0);
        lines.append(path);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), path);
    };
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        walk(view->topLevelItem(i), QString());
    return lines;
}

// Follows the path one segment at a time and takes the first child whose text equals it exactly.
// For "A~B" it finds top-level A, then B among A's children, and it returns null as soon as a
// segment is missing.
QTreeWidgetItem* itemAt(const QTreeWidget* view, const QString& path)
{
    const QStringList names = path.split(u'~');
    QTreeWidgetItem* found = nullptr;
    for (const QString& name : names) {
        const int count = found ? found->childCount() : view->topLevelItemCount();
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < count && !next; ++i) {
            QTreeWidgetItem* candidate = found ? found->child(i) : view->topLevelItem(i);
            if (candidate->text(0) == name)
                next = candidate;
        }
        if (!next)
            return nullptr;
        found = next;
    }
    return found;
}

// What the user sees and answers, without the loading progress.
QStringList said(const ScriptedInteraction& io)
{
    // Loading writes a progress line and one log line per category; dropping them leaves only the
    // messages, questions and errors.
    QStringList lines;
    for (const QString& line : io.transcript()) {
        if (!line.startsWith(u"progress: "_s) && !line.startsWith(u"log: "_s))
            lines.append(line);
    }
    return lines;
}

QStringList items(const QComboBox* box)
{
    QStringList list;
    for (int i = 0; i < box->count(); ++i)
        list.append(box->itemText(i));
    return list;
}

class CategoryManagerWindowTest : public testing_support::DatabaseSuite<CategoryManagerWindowTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        db->truncate({u"categories"_s, u"product_categories"_s});
        // Rows 2 and 5 are children of 1, row 3 is a child of 2, and rows 4 and 6 are roots. Six
        // nodes in all.
        db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (2, 'HP Laptop', 1, 1), "
                 u"(3, 'HP ProBook', 2, 2), (4, 'Tablet', 0, -1), (5, 'Dell Laptop', 1, 1), "
                 u"(6, 'Tablet billentyűzettel', 0, -1);"_s);
        // Product 20 is a laptop; the accessory row with its id is none of its categories.
        db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 20, 1), (NULL, 1, 20, 4), (NULL, 0, 21, 4);"_s);
    }

    // The tree as the database would load it now.
    static QStringList inDatabase(int mode, const QString& productId = {})
    {
        // The reader gets its own throw-away interaction so reading back does not add lines to the
        // fixture's transcript.
        ScriptedInteraction quiet;
        categories::LiveCategoryReader reader(db->connection(), quiet);
        categories::CategoryTree tree;
        categories::LoadCategories(tree, mode, productId, reader);
        QStringList lines;
        for (categories::CategoryTree::NodeId node : tree.displayOrder())
            lines.append(tree.path(node));
        return lines;
    }
    static QString assignments(const QString& productId)
    {
        // Lists a product's links as "type:category", ordered by category and then by row id; for
        // the seed, product 20 gives "0:1 1:4".
        return db->scalar(u"SELECT GROUP_CONCAT(CONCAT(prod_cat_type_id, ':', prod_cat_category_id) ORDER BY "
                          u"prod_cat_category_id, prod_cat_id SEPARATOR ' ') FROM product_categories WHERE prod_cat_product_id="_s
                          + productId);
    }
    static void select(QTreeWidget* view, const QString& path)
    {
        // A failed ASSERT here returns from this helper only; the calling test goes on.
        QTreeWidgetItem* item = itemAt(view, path);
        ASSERT_NE(item, nullptr) << path.toStdString();
        view->setCurrentItem(item);
    }
    static QPushButton* button(const QWidget& window, const char* name)
    {
        // This uses EXPECT rather than ASSERT because gtest's ASSERT macros need a void function,
        // and this one returns the button.
        auto* b = window.findChild<QPushButton*>(QString::fromLatin1(name));
        EXPECT_NE(b, nullptr) << name;
        return b;
    }
    static categories::CatInfo laptopInfo()
    {
        categories::CatInfo info;
        info.manufacturer = u"HP"_s;
        info.display = u"15,6\"|1366x768||||1"_s;
        info.keyboard = u"1|magyar"_s;
        info.productName = u"ProBook 450"_s;
        return info;
    }

    ScriptedInteraction io;
};

TEST_F(CategoryManagerWindowTest, HierarchyModeShowsOnlyTheCategoryTree)
{
    // The two-argument constructor opens hierarchy mode, with no product.
    CategoryManagerWindow window(db->connection(), io);
    window.show();
    EXPECT_EQ(window.objectName(), u"TForm13"_s);
    EXPECT_EQ(window.windowTitle(), u"Category Manager"_s);
    EXPECT_EQ(window.findChild<QLabel*>(u"productIdLabel"_s)->text(), u"NA"_s);
    for (const char* hidden : {"assignedPane", "productTypeBox", "seriesBox", "assignButton", "inferButton"})
        EXPECT_FALSE(window.findChild<QWidget*>(QString::fromLatin1(hidden))->isVisible()) << hidden;
    for (const char* visible : {"categoryTree", "addItemButton", "addChildItemButton", "editItemButton",
                                "deleteItemButton", "quickSearchEdit", "catInfoButton", "closeButton"})
        EXPECT_TRUE(window.findChild<QWidget*>(QString::fromLatin1(visible))->isVisible()) << visible;
    // Comparing with the database read shows that the view loaded every row, in the same order.
    EXPECT_EQ(shown(window.categoryView()), inDatabase(categories::AllCategories));
    EXPECT_EQ(shown(window.categoryView()).size(), 6);

    // Loading runs inside the progress window, one line per category.
    EXPECT_EQ(io.transcript().first(), u"progress: Initialize Progress..."_s);
    EXPECT_TRUE(io.transcript().contains(u"log: Getting Category: HP ProBook"_s));
    EXPECT_TRUE(said(io).isEmpty()) << said(io).join(u'\n').toStdString();

    auto* all = window.findChild<QLabel*>(u"allCategoriesPanel"_s);
    auto* assigned = window.findChild<QLabel*>(u"assignedCategoriesPanel"_s);
    EXPECT_EQ(all->text(), u"All Categories: 6db"_s);
    EXPECT_EQ(assigned->text(), u"Assigned Categories: 0db"_s);
    // The status panel is sized to its text's advance plus 30 pixels.
    EXPECT_EQ(all->width(), all->fontMetrics().horizontalAdvance(all->text()) + 30);
}

TEST_F(CategoryManagerWindowTest, HierarchyModeAddsRenamesAndDeletesCategories)
{
    CategoryManagerWindow window(db->connection(), io);
    QTreeWidget* view = window.categoryView();

    // Without a selection: a new root, but no child and nothing to rename or delete.
    io.answerText(u"Asztali PC"_s);
    // With nothing selected, adding makes a new root that goes last. Adding a child, renaming and
    // deleting each refuse with a message and consume no answer.
    button(window, "addItemButton")->click();
    button(window, "addChildItemButton")->click();
    button(window, "editItemButton")->click();
    button(window, "deleteItemButton")->click();

    select(view, u"Laptop~HP Laptop"_s);
    io.answerText(u"Lenovo Laptop"_s);
    button(window, "addItemButton")->click();
    // An empty name asks again, so this add takes two answers.
    io.answerText(u""_s); // asked again until a name is given
    io.answerText(u"HP EliteBook"_s);
    button(window, "addChildItemButton")->click();
    select(view, u"Tablet"_s);
    io.answerText(u"Tablet PC"_s);
    button(window, "editItemButton")->click();
    ASSERT_NE(view->currentItem(), nullptr);
    EXPECT_EQ(view->currentItem()->text(0), u"Tablet PC"_s) << "the renamed node stays selected";
    select(view, u"Laptop~Dell Laptop"_s);
    // Answering "exit" cancels the rename and leaves the name unchanged.
    io.answerText(u"exit"_s);
    button(window, "editItemButton")->click();

    // Adding with a selection makes a sibling of the selected node at the end of its parent's
    // children. Adding a child puts it after the existing children.
    EXPECT_EQ(shown(view), (QStringList{u"Laptop"_s, u"Laptop~HP Laptop"_s, u"Laptop~HP Laptop~HP ProBook"_s,
                                        u"Laptop~HP Laptop~HP EliteBook"_s, u"Laptop~Dell Laptop"_s,
                                        u"Laptop~Lenovo Laptop"_s, u"Tablet PC"_s, u"Tablet billentyűzettel"_s,
                                        u"Asztali PC"_s}));
    EXPECT_EQ(shown(view), inDatabase(categories::AllCategories));
    EXPECT_TRUE(itemAt(view, u"Laptop"_s)->isExpanded()) << "a new child is scrolled into view";

    select(view, u"Laptop~HP Laptop"_s);
    // The first click is refused and the second confirmed. As the transcript below shows, refusing
    // only brings the message that the children must go too, and nothing is deleted.
    io.answerConfirm(false);
    button(window, "deleteItemButton")->click();
    EXPECT_EQ(shown(view).size(), 9);
    io.answerConfirm(true);
    button(window, "deleteItemButton")->click();
    EXPECT_EQ(shown(view), (QStringList{u"Laptop"_s, u"Laptop~Dell Laptop"_s, u"Laptop~Lenovo Laptop"_s,
                                        u"Tablet PC"_s, u"Tablet billentyűzettel"_s, u"Asztali PC"_s}));
    EXPECT_EQ(shown(view), inDatabase(categories::AllCategories));
    // The selected node's child was deleted with it: nine nodes minus two leaves the six rows
    // seen.
    EXPECT_EQ(db->count(u"categories"_s), 6);

    // The rename prompt ends with the current name; the add prompt leaves it empty.
    const auto ask = [](const QString& shownName) {
        return u"ask: Új hozzáadása | Add meg a nevet, amennyiben nem szeretnél újat megadni írd be az \"exit\" "
               u"szót idézõjelek nélkül:  | "_s
            + shownName;
    };
    EXPECT_EQ(said(io), (QStringList{ask({}), u"message: Nincs kijelölve elem ezért nemtudom hova rakjam az új elemet!"_s,
                                     u"message: Nincs kijelölve elem!"_s, u"message: Nincs kijelölve elem!"_s,
                                     ask({}), ask({}), ask({}), ask(u"Tablet"_s), ask(u"Dell Laptop"_s),
                                     u"confirm: Delete Child Items?"_s,
                                     u"message: Ahhoz, hogy ezt az elemet törölhesd az alelemeit is törölnod kell!"_s,
                                     u"confirm: Delete Child Items?"_s}));
    // Fails if a queued answer was never asked for.
    EXPECT_TRUE(io.allAnswersUsed());
}

TEST_F(CategoryManagerWindowTest, AFailedStatementLeavesTheTreeAsTheDatabaseHasIt)
{
    // The trigger makes any update or delete of row 4 fail with a database error, so both the
    // rename and the delete below fail.
    db->exec(u"CREATE TRIGGER tablet_locked_update BEFORE UPDATE ON categories FOR EACH ROW "
             u"IF OLD.cat_id = 4 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'locked'; END IF"_s);
    db->exec(u"CREATE TRIGGER tablet_locked_delete BEFORE DELETE ON categories FOR EACH ROW "
             u"IF OLD.cat_id = 4 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'locked'; END IF"_s);
    CategoryManagerWindow window(db->connection(), io);
    QTreeWidget* view = window.categoryView();
    const QStringList before = shown(view);

    select(view, u"Tablet"_s);
    io.answerText(u"Tablet PC"_s);
    button(window, "editItemButton")->click();
    button(window, "deleteItemButton")->click();
    // After each failure the tree still matches the database and the node keeps its old name and
    // selection.
    EXPECT_EQ(shown(view), before);
    ASSERT_NE(view->currentItem(), nullptr);
    EXPECT_EQ(view->currentItem()->text(0), u"Tablet"_s);
    const QStringList errors = said(io).filter(u"queryError: "_s);
    ASSERT_EQ(errors.size(), 2) << said(io).join(u'\n').toStdString();
    EXPECT_TRUE(errors.at(0).endsWith(u"Nem sikerült módosítani a kategória nevét az adatbázisban!"_s));
    EXPECT_TRUE(errors.at(1).endsWith(u"Nem lehet törölni az elemet!"_s));
    // The fixture's truncate removes rows but not triggers, so they are dropped here to keep later
    // tests unaffected.
    db->exec(u"DROP TRIGGER tablet_locked_update"_s);
    db->exec(u"DROP TRIGGER tablet_locked_delete"_s);
}

TEST_F(CategoryManagerWindowTest, ProductModeAssignsAndRemovesTheProductsCategories)
{
    // Row 7 sits under row 5 and row 8 under row 2; row 8's manufacturer word is in lower case.
    db->exec(u"INSERT INTO categories VALUES (7, 'Dell Latitude', 2, 5), (8, 'hp EliteBook', 2, 2);"_s);
    // Passing a product id, its info and a manufacturer list opens product mode.
    CategoryManagerWindow window(db->connection(), io, u"20"_s, laptopInfo(), {u"HP"_s, u"Dell"_s});
    window.show();
    EXPECT_EQ(window.windowTitle(), u"Category Manager [product id: 20]"_s);
    EXPECT_EQ(window.findChild<QLabel*>(u"productIdLabel"_s)->text(), u"20"_s);
    for (const char* visible : {"assignedPane", "productTypeBox", "seriesBox", "assignButton", "inferButton"})
        EXPECT_TRUE(window.findChild<QWidget*>(QString::fromLatin1(visible))->isVisible()) << visible;
    auto* types = window.findChild<QComboBox*>(u"productTypeBox"_s);
    EXPECT_EQ(items(types), (QStringList{u"Select Type"_s, u"Laptop"_s, u"Tablet"_s, u"Minden Egyben PC - AIO PC"_s,
                                         u"Ultrabook"_s, u"Női laptopok"_s}));
    EXPECT_EQ(types->currentIndex(), 0);
    auto* series = window.findChild<QComboBox*>(u"seriesBox"_s);
    // The series box offers the depth-2 names without their manufacturer word, matched regardless
    // of case as row 8 shows, and starts with no text.
    EXPECT_EQ(items(series), (QStringList{u"Latitude"_s, u"EliteBook"_s, u"ProBook"_s}));
    EXPECT_EQ(series->currentText(), QString());
    // Only the type-0 link, to category 1, shows; the type-1 row for category 4 does not.
    EXPECT_EQ(shown(window.assignedView()), QStringList{u"Laptop"_s});

    QTreeWidget* assigned = window.assignedView();
    select(window.categoryView(), u"Laptop~HP Laptop~HP ProBook"_s);
    button(window, "assignButton")->click();
    select(window.categoryView(), u"Tablet"_s);
    button(window, "assignButton")->click();
    // Assigning the depth-2 node also added its parent 2. Assigning Tablet added a type-0 row for
    // 4 beside the existing type-1 row.
    EXPECT_EQ(assignments(u"20"_s), u"0:1 0:2 0:3 1:4 0:4"_s);
    EXPECT_EQ(shown(assigned), inDatabase(categories::ProductCategories, u"20"_s));
    EXPECT_EQ(shown(assigned).size(), 4);
    EXPECT_TRUE(itemAt(assigned, u"Laptop~HP Laptop"_s)->isExpanded()) << "the assigned tree is open";

    // The status bar catches up within a second.
    auto* panel = window.findChild<QLabel*>(u"assignedCategoriesPanel"_s);
    // The panel is refreshed by a timer, so qWaitFor polls for up to 1.5 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return panel->text() == u"Assigned Categories: 4db"_s; }, 1500))
        << panel->text().toStdString();

    button(window, "deleteAssignedButton")->click(); // nothing selected
    select(assigned, u"Laptop~HP Laptop"_s);
    io.answerConfirm(true);
    // Removing an assigned node also removes its assigned child: links 2 and 3 both go.
    button(window, "deleteAssignedButton")->click();
    EXPECT_EQ(shown(assigned), (QStringList{u"Laptop"_s, u"Tablet"_s}));
    EXPECT_EQ(assignments(u"20"_s), u"0:1 1:4 0:4"_s);

    io.answerConfirm(false);
    button(window, "deleteAllButton")->click();
    EXPECT_EQ(shown(assigned).size(), 2);
    io.answerConfirm(true);
    // Delete all removes only this product's type-0 links; the type-1 row and product 21's links
    // stay.
    button(window, "deleteAllButton")->click();
    EXPECT_TRUE(shown(assigned).isEmpty());
    EXPECT_EQ(assignments(u"20"_s), u"1:4"_s);
    EXPECT_EQ(assignments(u"21"_s), u"0:4"_s);

    // The info button shows CatInfoText of the product's info as a plain message.
    button(window, "catInfoButton")->click();
    EXPECT_EQ(said(io), (QStringList{u"message: Nincs kijelölve elem!"_s,
                                     u"confirm: Are you sure you want to delete the selected item?"_s,
                                     u"confirm: Empty all entries?"_s, u"confirm: Empty all entries?"_s,
                                     u"message: "_s + categories::CatInfoText(laptopInfo())}));
}

TEST_F(CategoryManagerWindowTest, ProductModeShowsARenamedOrDeletedCategoryInBothTrees)
{
    db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 20, 2), (NULL, 0, 20, 3);"_s);
    CategoryManagerWindow window(db->connection(), io, u"20"_s, laptopInfo(), {});
    select(window.categoryView(), u"Laptop~HP Laptop"_s);
    io.answerText(u"HP notebook"_s);
    // Renaming in the full tree also renames the node in the assigned tree, since the product is
    // linked to it.
    button(window, "editItemButton")->click();
    EXPECT_EQ(shown(window.assignedView()),
              (QStringList{u"Laptop"_s, u"Laptop~HP notebook"_s, u"Laptop~HP notebook~HP ProBook"_s}));
    select(window.categoryView(), u"Laptop~HP notebook~HP ProBook"_s);
    // Deleting a leaf the product is assigned to removes it from the assigned tree as well, with
    // no query error.
    button(window, "deleteItemButton")->click();
    EXPECT_EQ(shown(window.assignedView()), inDatabase(categories::ProductCategories, u"20"_s));
    EXPECT_EQ(shown(window.assignedView()), (QStringList{u"Laptop"_s, u"Laptop~HP notebook"_s}));
    EXPECT_TRUE(said(io).filter(u"queryError"_s).isEmpty()) << said(io).join(u'\n').toStdString();
}

TEST_F(CategoryManagerWindowTest, QuickSearchSelectsTheFirstMatchIgnoringCase)
{
    CategoryManagerWindow window(db->connection(), io);
    auto* search = window.findChild<QLineEdit*>(u"quickSearchEdit"_s);
    struct Step {
        const char* text;
        const char* selected;
    };
    // Each step selects the first case-insensitive match in display order, so "laptop" lands on
    // the root before its children. Empty or unmatched text keeps the previous selection.
    const Step steps[] = {{"TABLET", "Tablet"}, {"probook", "HP ProBook"}, {"laptop", "Laptop"},
                          {"", "Laptop"} /* an empty text keeps the selection */, {"nincs", "Laptop"}};
    for (const Step& s : steps) {
        search->setText(QString::fromUtf8(s.text));
        ASSERT_NE(window.categoryView()->currentItem(), nullptr) << s.text;
        EXPECT_EQ(window.categoryView()->currentItem()->text(0), QString::fromUtf8(s.selected)) << s.text;
    }
    search->setText(u"probook"_s);
    EXPECT_TRUE(itemAt(window.categoryView(), u"Laptop~HP Laptop"_s)->isExpanded()) << "the match is shown";
}

TEST_F(CategoryManagerWindowTest, InferenceAssignsTheSeriesAndTheTypesCategories)
{
    CategoryManagerWindow window(db->connection(), io, u"21"_s, laptopInfo(), {u"HP"_s});
    // With no type chosen, inferring only asks for one to be chosen first and assigns nothing.
    button(window, "inferButton")->click();
    window.findChild<QComboBox*>(u"productTypeBox"_s)->setCurrentIndex(categories::TabletType);
    window.findChild<QComboBox*>(u"seriesBox"_s)->setEditText(u"ProBook"_s);
    button(window, "inferButton")->click();
    // Inference assigned the series path under the product's manufacturer plus category 6 for the
    // tablet type; product 21's existing link to 4 stays in the table.
    EXPECT_EQ(shown(window.assignedView()),
              (QStringList{u"Laptop"_s, u"Laptop~HP Laptop"_s, u"Laptop~HP Laptop~HP ProBook"_s,
                           u"Tablet billentyűzettel"_s}));
    EXPECT_EQ(assignments(u"21"_s), u"0:1 0:2 0:3 0:4 0:6"_s);
    EXPECT_EQ(said(io), (QStringList{u"message: Elõször válassz ki egy kategóriát!"_s,
                                     u"message: VÉGEZTEM!\r\rAzért még ellenõrizd Te is!"_s}));
}

TEST_F(CategoryManagerWindowTest, WithoutItsOwnConnectionTheWindowSaysSoAndDoesNotOpen)
{
    // A default-constructed connection was never opened, so the window reports it, disables its
    // panes and leaves only Close usable.
    shell::Connection neverOpened;
    CategoryManagerWindow window(neverOpened, io, u"20"_s, laptopInfo(), {});
    EXPECT_FALSE(window.isConnected());
    EXPECT_EQ(io.transcript(), QStringList{u"message: Can't establish connection with DB server. Try again later."_s});
    for (const char* disabled : {"assignedPane", "categoryPane", "productTypeBox", "seriesBox", "inferButton"})
        EXPECT_FALSE(window.findChild<QWidget*>(QString::fromLatin1(disabled))->isEnabled()) << disabled;
    EXPECT_TRUE(button(window, "closeButton")->isEnabled());
}

TEST_F(CategoryManagerWindowTest, TheMainMenuOpensItForTheWholeHierarchyAndTheImplicationManager)
{
    QTemporaryDir dir;
    shell::appState() = shell::AppState{};
    db->truncate({u"laptop_adatbazis"_s, u"fieldnames"_s});
    db->addFieldCaptions();
    testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db->settings());
    productlist::MainWindow main(io);
    // Starts the main window as in the other suites, so its menu entries open the windows under
    // test.
    main.startUp({}, dir.filePath(u"varnoka"_s));
    QAction* entry = main.menus().option(u"MODIFY/Categories"_s);
    ASSERT_TRUE(entry->isEnabled());
    QStringList seen;
    {
        // Catches the window the menu entry opens and records its product label and node count;
        // the menu opens it in hierarchy mode over all six seeded categories.
        testing_support::DialogAnswer<CategoryManagerWindow> answer([&](CategoryManagerWindow& w) {
            seen = {w.findChild<QLabel*>(u"productIdLabel"_s)->text(), QString::number(w.categoryTree().count())};
        });
        entry->trigger();
    }
    EXPECT_EQ(seen, (QStringList{u"NA"_s, u"6"_s}));

    // FIX's Implication Manager, on the same start-up.
    QAction* implications = main.menus().option(u"FIX/Implication Manager"_s);
    ASSERT_TRUE(implications->isEnabled());
    QString title;
    {
        // Records the name and title of the Implication Manager that the FIX menu opens after the
        // same start-up.
        testing_support::DialogAnswer<categories::ImplicationManagerWindow> answer(
            [&](categories::ImplicationManagerWindow& w) { title = w.objectName() + u' ' + w.windowTitle(); });
        implications->trigger();
    }
    EXPECT_EQ(title, u"TForm43 Implication Manager"_s);
}

} // namespace
