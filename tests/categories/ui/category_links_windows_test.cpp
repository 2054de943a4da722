// The Implication Manager and the related-categories windows on a small catalogue.
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "categories/ui/category_check_tree.h"
#include "categories/ui/implication_windows.h"
#include "categories/ui/related_categories_windows.h"
#include "model/query_table_model.h"
#include "support/dialog_answer.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using categories::CategoryCheckTree;
using testing_support::DialogAnswer;
using testing_support::ScriptedInteraction;

namespace {

// Flattens a query model into one string per row, with cells joined by '|' and taken through
// text(), so expectations compare what the grid displays.
QStringList gridRows(const model::QueryTableModel* model)
{
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(); ++c)
            cells.append(model->text(r, c));
        rows.append(cells.join(u'|'));
    }
    return rows;
}

// Paths of the ticked items of a check tree.
QStringList ticked(const CategoryCheckTree* tree)
{
    QStringList paths;
    // The walk goes through a std::function because a lambda cannot name itself. The " (folded)"
    // suffix marks a ticked item whose parent is collapsed, so expectations show whether the tree
    // was opened down to it.
    const std::function<void(QTreeWidgetItem*, const QString&)> walk = [&](QTreeWidgetItem* item,
                                                                           const QString& prefix) {
        const QString path = prefix.isEmpty() ? item->text(0) : prefix + u'/' + item->text(0);
        if (item->checkState(0) == Qt::Checked)
            paths.append(path + (item->parent() && !item->parent()->isExpanded() ? u" (folded)"_s : QString()));
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i), path);
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i), QString());
    return paths;
}

// Looks the node up by its '/' path in the category tree, then maps it to the view's item. It
// returns null if no path matches, so a wrong path crashes at the call site.
QTreeWidgetItem* itemAt(const categories::CategoryTree& tree, const CategoryCheckTree* view, const QString& path)
{
    for (const auto node : tree.displayOrder()) {
        if (tree.path(node, u'/') == path)
            return view->itemOf(node);
    }
    return nullptr;
}

// Saved as PNG where VARNOKA_SCREENSHOTS points, for looking at the windows.
void screenshot(QWidget& window, const QString& name)
{
    // When the variable is unset or empty, nothing is written, so ordinary runs leave no files.
    const QString dir = qEnvironmentVariable("VARNOKA_SCREENSHOTS");
    if (!dir.isEmpty())
        window.grab().save(QDir(dir).filePath(name + u".png"_s));
}

class CategoryLinksWindowsTest : public testing_support::DatabaseSuite<CategoryLinksWindowsTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        db->truncate({u"categories"_s, u"stuff_categories"_s, u"category_implications"_s, u"related_categories"_s});
        // Rows 4 and 5 are both named Egyéb under different parents, so the tests can check that
        // same-named nodes are told apart by their path.
        db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (2, 'HP Laptop', 1, 1), "
                 u"(3, 'Dell Laptop', 1, 1), (4, 'Egyéb', 2, 2), (5, 'Egyéb', 2, 3), (6, 'HP EliteBook Folio', 2, 2), "
                 u"(7, 'Dell XPS', 2, 3), (12, 'Ultrabook', 0, -1), (13, 'Üzleti laptop', 0, -1);"_s);
        // A separate accessory tree, where row 4 is a child of row 3; the related-categories
        // picker reads it.
        db->exec(u"INSERT INTO stuff_categories VALUES (1, 'Egér', 0, -1), (3, 'Táska', 0, -1), "
                 u"(4, 'Notebook táska', 1, 3);"_s);
        // The columns are id, implicated category id, its name and trigger category id. Rows 1 and
        // 2 share implicated category 12, so the manager shows them as one row listing the
        // triggers 6 and 7.
        db->exec(u"INSERT INTO category_implications VALUES (1, 12, 'Ultrabook', 6), (2, 12, 'Ultrabook', 7), "
                 u"(3, 13, 'Üzleti laptop', 4);"_s);
        io.clear();
    }

    ScriptedInteraction io;
};

TEST_F(CategoryLinksWindowsTest, ImplicationManagerEditsTheTriggersOfTheCurrentRow)
{
    categories::ImplicationManagerWindow manager(db->connection(), io);
    ASSERT_TRUE(manager.isConnected());
    EXPECT_EQ(manager.objectName(), u"TForm43"_s);
    EXPECT_EQ(manager.windowTitle(), u"Implication Manager"_s);
    // Rows are grouped by implicated category, each with its triggers' names joined by ", ".
    EXPECT_EQ(gridRows(manager.model()),
              (QStringList{u"3|Üzleti laptop|13|Egyéb"_s, u"1|Ultrabook|12|HP EliteBook Folio, Dell XPS"_s}));
    manager.resize(640, 240);
    manager.show();
    screenshot(manager, u"implication_manager"_s);

    // With no row selected, editing only reports a message and opens nothing.
    manager.editImplication();
    EXPECT_EQ(io.transcript(), QStringList{u"message: No item has been selected"_s});
    manager.grid()->selectRow(0);
    bool shown = false;
    {
        // The answer object lives only in this block. While it exists, the details dialog opened
        // by editImplication() is handed to the lambda instead of waiting for a user.
        DialogAnswer<categories::ImplicationDetailsDialog> answer([&](categories::ImplicationDetailsDialog& d) {
            shown = true;
            EXPECT_EQ(d.objectName(), u"TForm44"_s);
            // Choices are written as name|id; the first entry, Select, is a placeholder.
            EXPECT_EQ(d.implicatedBox()->currentText(), u"Üzleti laptop|13"_s);
            QStringList choices;
            for (int i = 0; i < d.implicatedBox()->count(); ++i)
                choices.append(d.implicatedBox()->itemText(i));
            EXPECT_EQ(choices, (QStringList{u"Select"_s, u"Üzleti laptop|13"_s, u"Ultrabook|12"_s, u"Laptop|1"_s}));
            // Both series called "Egyéb" are ticked, each opened down to it.
            EXPECT_EQ(ticked(d.triggerTree()), (QStringList{u"Laptop/HP Laptop/Egyéb"_s, u"Laptop/Dell Laptop/Egyéb"_s}));
            // Typing moves the current item to a case-insensitive match.
            d.searchEdit()->setText(u"xps"_s);
            EXPECT_EQ(d.triggerTree()->currentItem()->text(0), u"Dell XPS"_s);
            d.resize(420, 420);
            screenshot(d, u"implication_details"_s);
            itemAt(d.categories(), d.triggerTree(), u"Laptop/Dell Laptop/Dell XPS"_s)->setCheckState(0, Qt::Checked);
            // Saving asks whether to run a global association fix; answering No keeps this test
            // from running one.
            io.answerConfirm(false); // no FIX now
            d.findChild<QPushButton*>(u"saveButton"_s)->click();
        });
        manager.editImplication();
    }
    ASSERT_TRUE(shown);
    // After the save, the row carries id 4 instead of 3, with the two same-named series plus the
    // newly ticked item as triggers.
    EXPECT_EQ(gridRows(manager.model()).first(), u"4|Üzleti laptop|13|Egyéb, Egyéb, Dell XPS"_s);
    EXPECT_EQ(io.transcript().last(),
              u"confirm: Changes has been made. Do you wish to inititate a Global Association FIX for this "
              u"implicated category?"_s);

    manager.grid()->selectRow(1);
    io.answerConfirm(true);
    // A Yes confirm deletes the selected Ultrabook row together with both of its triggers.
    manager.deleteImplication();
    EXPECT_EQ(gridRows(manager.model()), QStringList{u"4|Üzleti laptop|13|Egyéb, Egyéb, Dell XPS"_s});
}

TEST_F(CategoryLinksWindowsTest, RelatedCategoriesAddFromTheAccessoryTreeAndDeleteAll)
{
    // One existing related entry for the id 42, pointing at category 6 of the main tree.
    db->exec(u"INSERT INTO related_categories VALUES (1, 42, 0, 6, 0, 'HP EliteBook Folio');"_s);
    categories::RelatedCategoriesWindow window(db->connection(), io, u"42"_s);
    ASSERT_TRUE(window.isConnected());
    EXPECT_EQ(window.objectName(), u"TForm48"_s);
    EXPECT_EQ(window.windowTitle(), u"Related Categories [42]"_s);
    // The New button's menu offers one entry per category tree; the second opens the accessory
    // tree.
    const QList<QAction*> entries = window.newButton()->menu()->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0)->text(), u"Laptop, Minden egyben PC és Tablet kategóriák"_s);
    EXPECT_EQ(entries.at(1)->text(), u"Kiegészítő és Szoftver kategóriák"_s);

    bool shown = false;
    {
        DialogAnswer<categories::RelatedCategoryPicker> answer([&](categories::RelatedCategoryPicker& picker) {
            shown = true;
            EXPECT_EQ(picker.objectName(), u"TForm49"_s);
            EXPECT_EQ(picker.windowTitle(), u"Add New Category (Kiegészítők és egyéb kategóriák) [42] {1}"_s);
            itemAt(picker.categories(), picker.tree(), u"Táska/Notebook táska"_s)->setCheckState(0, Qt::Checked);
            picker.findChild<QPushButton*>(u"selectButton"_s)->click();
        });
        entries.at(1)->trigger();
    }
    ASSERT_TRUE(shown);
    // The picked accessory category is stored as row 2, with a 1 in the fifth column where the
    // main-tree entry has 0.
    EXPECT_EQ(gridRows(window.model()),
              (QStringList{u"1|42|0|6|0|HP EliteBook Folio"_s, u"2|42|0|4|1|Notebook táska"_s}));
    window.resize(640, 200);
    window.show();
    screenshot(window, u"related_categories"_s);

    io.answerConfirm(true);
    // Delete all, answered Yes, empties the grid. Deleting one row afterwards finds nothing and
    // says so.
    window.findChild<QPushButton*>(u"deleteAllButton"_s)->click();
    EXPECT_EQ(window.model()->rowCount(), 0);
    window.findChild<QPushButton*>(u"deleteButton"_s)->click();
    EXPECT_EQ(io.transcript().last(), u"message: No records in the database"_s);
}

} // namespace
