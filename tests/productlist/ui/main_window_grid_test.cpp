// The main window's grid: listing, search, rows' looks, the selection, and the commands
// the grid starts.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include "editing/ui/record_window.h"
#include "productlist/ui/bottom_panel.h"
#include "productlist/ui/grid_delegate.h"
#include "productlist/ui/main_menus.h"
#include "productlist/ui/four_products_window.h"
#include "support/dialog_answer.h"

using namespace Qt::StringLiterals;
using productlist::MainWindow;

namespace {

// The fixture takes itself as a template argument. start() gives a started window over products
// with ids 1 to 4, listed newest first (row 0 is id 4), and io records what the window shows the
// user.
class MainWindowGridTest : public testing_support::FourProductsWindow<MainWindowGridTest> {};

TEST_F(MainWindowGridTest, SearchRunsFromThreeCharactersAndListsAllWhenEmptied)
{
    auto w = start();
    auto* box = w->findChild<QLineEdit*>(u"searchBox"_s);
    auto* field = w->findChild<QComboBox*>(u"searchFieldBox"_s);
    // Picks the field whose column, gyarto, the statements below filter on.
    field->setCurrentIndex(4); // Gyártó
    // The empty search leaves two blanks where the WHERE clause would go, and the check is on the
    // exact text.
    const QString all = u"SELECT * FROM laptop_adatbazis  ORDER BY id DESC LIMIT 100;"_s;
    EXPECT_EQ(w->model()->statement(), all);

    struct Step {
        const char* text;
        const char* statement;
        int rows;
    };
    // One or two characters leave the previous statement (nullptr) and all four rows. "len" adds a
    // LIKE and lists two rows. "o'b" shows the quote escaped with a backslash and matches nothing.
    // Emptying the box returns to the full listing.
    const Step steps[] = {
        {"l", nullptr, 4},
        {"le", nullptr, 4},
        {"len", "SELECT * FROM laptop_adatbazis WHERE gyarto LIKE '%len%' ORDER BY id DESC LIMIT 100;", 2},
        {"o'b", "SELECT * FROM laptop_adatbazis WHERE gyarto LIKE '%o\\'b%' ORDER BY id DESC LIMIT 100;", 0},
        {"", "SELECT * FROM laptop_adatbazis  ORDER BY id DESC LIMIT 100;", 4},
    };
    // Carried over between steps, since a null statement means the statement is unchanged.
    QString expected = all;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        box->setText(QString::fromUtf8(s.text));
        // The search runs after the searchDelay timer fires. The loop waits up to 5000 ms in 10 ms
        // slices for it to stop, and the ASSERT fails the step rather than comparing a stale
        // statement.
        auto* pause = w->findChild<QTimer*>(u"searchDelay"_s);
        ASSERT_NE(pause, nullptr);
        for (int waited = 0; pause->isActive() && waited < 5000; waited += 10)
            QTest::qWait(10);
        ASSERT_FALSE(pause->isActive());
        if (s.statement)
            expected = QString::fromUtf8(s.statement);
        EXPECT_EQ(w->model()->statement(), expected);
        EXPECT_EQ(w->model()->rowCount(), s.rows);
    }
    // No message was shown during any of the searches.
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(MainWindowGridTest, RowsAreColouredByKind)
{
    auto w = start();
    auto* model = w->model();
    struct Case {
        const char* id;
        bool selected;
        QColor background;
        bool bold;
        bool italic;
    };
    // Rows: 4 published, 3 unpublished, 2 unpublished in stock, 1 published in stock.
    const Case cases[] = {
        {"1", false, Qt::yellow, true, false},        {"2", false, Qt::yellow, true, false},
        {"3", false, Qt::red, false, true},           {"2", true, Qt::blue, true, false},
        {"1", true, QColor(0, 128, 0), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // ids(*w) lists the ids in row order, so indexOf gives the case's row. Column 1 supplies
        // the published and in-stock roles.
        const int row = static_cast<int>(ids(*w).indexOf(QString::fromUtf8(c.id)));
        const QModelIndex index = model->index(row, 1);
        // rowLook depends only on selected, published and in stock. Unselected in-stock rows (ids
        // 1 and 2) are yellow and bold, unpublished out-of-stock id 3 is red and italic, and when
        // selected, id 2 turns blue and id 1 dark green.
        const productlist::RowLook look = productlist::rowLook(
            c.selected, index.data(productlist::ProductTableModel::PublishedRole).toBool(),
            index.data(productlist::ProductTableModel::InStockRole).toBool());
        EXPECT_EQ(look.background, c.background);
        EXPECT_EQ(look.bold, c.bold);
        EXPECT_EQ(look.italic, c.italic);
    }
    // An unselected row that is published but not in stock keeps the default look.
    EXPECT_TRUE(productlist::rowLook(false, true, false).useDefault);
    // The background's stock list agrees: id 2 is in stock, id 3 is not.
    EXPECT_TRUE(w->background().lists().stock().contains(u"2"_s));
    EXPECT_FALSE(w->background().lists().stock().contains(u"3"_s));
    // -disable=filterupdate leaves the lists, the stock list too, to the timers.
    EXPECT_FALSE(start({u"-disable=filterupdate"_s})->background().lists().stock().contains(u"2"_s));
    // Flags show as read-only check boxes.
    const QModelIndex published = model->index(0, model->fieldIndex(u"published"_s));
    // The published flag shows as checked but cannot be toggled or edited in the grid.
    EXPECT_EQ(published.data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_FALSE(published.flags() & Qt::ItemIsUserCheckable);
    EXPECT_FALSE(published.flags() & Qt::ItemIsEditable);
}

TEST_F(MainWindowGridTest, MultiSelectGivesIdsInSelectionOrder)
{
    auto w = start();
    // Triggering the entry sets appState().multiselect, which is app-wide state rather than the
    // window's.
    w->menus().option(u"OPTIONS/MultiSelect"_s)->trigger();
    EXPECT_TRUE(shell::appState().multiselect);
    QTableView* grid = w->grid();
    // Clears any selection start() made, so only the clicks below count.
    grid->clearSelection();
    const auto clickRow = [&](int row, Qt::KeyboardModifiers mods) {
        const QRect cell = grid->visualRect(w->model()->index(row, 1));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, mods, cell.center());
    };
    // Shown so that visualRect gives real cell positions and the clicks land on the viewport.
    w->show();
    clickRow(2, Qt::NoModifier);      // id 2
    clickRow(0, Qt::ControlModifier); // id 4
    clickRow(3, Qt::ControlModifier); // id 1
    // Ids come in click order, not row order: rows 2, 0, 3 give 2, 4, 1. The current index follows
    // the last click, and a second Ctrl-click on row 0 drops id 4 while keeping the rest in order.
    EXPECT_EQ(w->GetMultiSelectIDs(u"id"_s), (QStringList{u"2"_s, u"4"_s, u"1"_s}));
    EXPECT_EQ(grid->currentIndex().row(), 3);
    clickRow(0, Qt::ControlModifier); // deselect id 4
    EXPECT_EQ(w->GetMultiSelectIDs(u"id"_s), (QStringList{u"2"_s, u"1"_s}));
}

TEST_F(MainWindowGridTest, ProcurementLinkOpensOrSaysWhyNot)
{
    auto w = start();
    QList<QUrl> opened;
    // Replaces opening a browser with recording the URL; returning true reports that the open
    // worked.
    w->pictureHooks().openUrl = [&](const QUrl& url) { opened.append(url); return true; };
    w->grid()->selectRow(0); // id 4 has a link
    // Both the grid entry and the Options VISIT entry act on the selected row. The first opens id
    // 4's URL; the second finds no link for id 3 and shows exactly one message.
    w->menus().gridAction(u"Mutasd - Beszerzesi link"_s)->trigger();
    w->grid()->selectRow(1); // id 3 has none
    w->menus().option(u"VISIT/Beszerzési link"_s)->trigger();
    EXPECT_EQ(opened, QList<QUrl>{QUrl(u"https://supplier.example/p/4"_s)});
    EXPECT_EQ(io.transcript(), QStringList{u"message: This product has no procurement link (Beszerzési link)."_s});
}

TEST_F(MainWindowGridTest, StartUpOnAnEmptyTableFinishes)
{
    // Emptied before start(), so startup itself runs on an empty table.
    db->truncate({u"laptop_adatbazis"_s});
    auto w = start();
    EXPECT_TRUE(w->startUpCompleted());
    EXPECT_EQ(w->model()->rowCount(), 0);
    // A price update and a VISIT with no rows must both pass quietly, except for the single
    // message from VISIT.
    w->bottomPanel().updatePrice(productlist::PriceTrigger::KeyRelease);
    w->menus().option(u"VISIT/Beszerzési link"_s)->trigger();
    EXPECT_EQ(io.transcript(), QStringList{u"message: No records in DB"_s});
}

TEST_F(MainWindowGridTest, AfterASearchTheCursorIsOnTheFirstRowAndThePriceLabelShowsItsProduct)
{
    auto w = start();
    // The stub returns "id@site", so the label shows which product and site it was asked for; here
    // the site is "hu".
    w->bottomPanel().setPriceSource([](const QString& id, const QString& site) -> QString { return id + u'@' + site; });
    auto* label = w->findChild<QLabel*>(u"priceLabel"_s);
    w->show();
    // Newest first: 4 3 2 1; the user is on id 2.
    QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, w->grid()->visualRect(w->model()->index(2, 1)).center());
    ASSERT_EQ(label->text(), u"2@hu"_s);
    w->findChild<QComboBox*>(u"searchFieldBox"_s)->setCurrentIndex(4); // Gyártó
    auto* box = w->findChild<QLineEdit*>(u"searchBox"_s);
    const struct {
        const char* text;
        QStringList ids;
        const char* label;
    } steps[] = {
        {"asu", {u"3"_s, u"1"_s}, "3@hu"}, // id 2 is not listed any more
        {"o'b", {}, ""},
        {"", {u"4"_s, u"3"_s, u"2"_s, u"1"_s}, "4@hu"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.text);
        box->setText(QString::fromUtf8(s.text));
        // search() is called directly, so the searchDelay timer need not be waited for.
        w->search();
        EXPECT_EQ(ids(*w), s.ids);
        // A non-empty result puts the cursor on row 0 and the label on that product; "asu" drops
        // id 2, so the label moves to id 3. An empty result leaves no current row (-1) and an
        // empty label.
        EXPECT_EQ(w->grid()->currentIndex().row(), s.ids.isEmpty() ? -1 : 0);
        EXPECT_EQ(label->text(), QString::fromUtf8(s.label));
    }
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(MainWindowGridTest, RecordCommandsAreLiveAndADoubleClickOpensTheRowInEditMode)
{
    auto w = start();
    w->show();
    auto* toolBar = w->findChild<QToolBar*>(u"toolBar"_s);
    ASSERT_NE(toolBar, nullptr);
    // The actions are found by object name, and all three must be enabled while rows are listed.
    for (const QString& name : {u"addButton"_s, u"editButton"_s, u"cloneButton"_s}) {
        SCOPED_TRACE(name.toStdString());
        QAction* action = toolBar->findChild<QAction*>(name);
        ASSERT_NE(action, nullptr);
        EXPECT_TRUE(action->isEnabled());
    }
    const QRect cell = w->grid()->visualRect(w->model()->index(1, 1));
    // The id is read from row 1 before the click, to compare with the one the record window shows.
    const QString id = w->model()->text(1, u"id"_s);
    QString shownId;
    QString caption;
    {
        // Scoped to the block, so it covers only this double click. It reads the window's id label
        // and caption, then closes without saving so nothing is written.
        testing_support::DialogAnswer<editing::RecordWindow> answer([&](editing::RecordWindow& record) {
            shownId = record.controls().idLabel->text();
            caption = record.windowTitle();
            record.closeWithoutSaving();
        });
        // A double click as the mouse makes it: a press, then the double click.
        QTest::mouseClick(w->grid()->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(w->grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
    EXPECT_EQ(shownId, id) << io.transcript().join(u'\n').toStdString();
    // The caption marks the window as opened in edit mode.
    EXPECT_EQ(caption, u"Record Details [Edit]"_s);
}

} // namespace
