/*
 * These tests check the in-memory CategoryTree, the path and lookup helpers, and LoadCategories.
 * The tree tests cover lookup by name and level, indexing by display order, removal and renaming.
 * LoadCategories runs against one fixture that is inserted once per suite and read through both
 * the live and the caching reader, and both readers must build identical trees. dump flattens a
 * tree into one "id level path" line per node, so a whole tree compares as a string list.
 */
#include <memory>

#include <gtest/gtest.h>

#include "categories/category_manager_actions.h"
#include "categories/category_operations.h"
#include "categories/category_reader.h"
#include "categories/category_tree.h"
#include "support/readers.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using categories::CategoryTree;

namespace {

// One line per node in display order: "<cat_id> <level> <path>".
QStringList dump(const CategoryTree& tree)
{
    QStringList lines;
    for (CategoryTree::NodeId node : tree.displayOrder())
        lines.append(u"%1 %2 %3"_s.arg(tree.categoryId(node)).arg(tree.level(node)).arg(tree.path(node)));
    return lines;
}

// X under B is added before X under A, but the display order is A, A~X, B, B~X. So find returns
// underA, with index 1, and underB sits at index 3. Removing A takes its child with it, which
// leaves B and B~X: count 2, and nodeAt(1) is underB. Renaming it to Y leaves no X at level 1.
TEST(CategoryTree, FindsFirstNodeInDisplayOrderNotInOrderAdded)
{
    CategoryTree tree;
    const auto a = tree.addRoot(u"A"_s);
    const auto b = tree.addRoot(u"B"_s);
    const auto underB = tree.addChild(b, u"X"_s);
    const auto underA = tree.addChild(a, u"X"_s);
    EXPECT_EQ(tree.find(u"X"_s, 1), underA);
    EXPECT_EQ(tree.indexOf(underA), 1);
    EXPECT_EQ(tree.indexOf(underB), 3);
    EXPECT_EQ(categories::GetIdxFromTreeViewByName(tree, u"X"_s, 1), 1);
    EXPECT_EQ(categories::GetIdxFromTreeViewByName(tree, u"x"_s, 1), -1) << "names compare exactly";
    EXPECT_EQ(categories::GetIdxFromTreeViewByName(tree, u"X"_s, 0), -1) << "the level counts";
    EXPECT_EQ(categories::QuickSearch(tree, u"x"_s), underA) << "the search ignores case";

    tree.remove(a);
    EXPECT_EQ(tree.find(u"X"_s, 1), underB);
    EXPECT_EQ(tree.count(), 2);
    tree.setText(underB, u"Y"_s);
    EXPECT_EQ(tree.find(u"X"_s, 1), CategoryTree::noNode);
    EXPECT_EQ(tree.nodeAt(1), underB);
}

// An empty tree and index -1 each produce one message and an empty path. A valid index returns the
// joined path and adds no message.
TEST(CategoryTree, PathOrWhyThereIsNone)
{
    testing_support::ScriptedInteraction io;
    CategoryTree tree;
    EXPECT_EQ(categories::GetCategoryPath(tree, 0, io), QString());
    const auto laptop = tree.addRoot(u"Laptop"_s);
    tree.addChild(tree.addChild(laptop, u"HP Laptop"_s), u"HP ProBook"_s);
    EXPECT_EQ(categories::GetCategoryPath(tree, -1, io), QString());
    EXPECT_EQ(categories::GetCategoryPath(tree, 2, io), u"Laptop~HP Laptop~HP ProBook"_s);
    EXPECT_EQ(io.transcript(), (QStringList{u"message: Jelenleg még nincs egy kategória sem létrehozva"_s,
                                            u"message: Nincs kijelölve elem!"_s}));
}

class LoadCategoriesTest : public testing_support::DatabaseSuite<LoadCategoriesTest, ::testing::TestWithParam<testing_support::ReaderKind>> {
protected:
    // The rows are inserted once for the whole suite, and every test only reads them. When the
    // database is unavailable, the inserts are skipped.
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        if (!db->ok())
            return;
        // "HP" is a level-1 name under both roots; rows 9 to 12 must not be loaded.
        db->exec(u"INSERT INTO categories VALUES (2, 'Tablet', 0, -1), (1, 'Laptop', 0, -1), "
                 u"(3, 'HP', 1, 1), (4, 'HP', 1, 2), (5, 'HP ProBook', 2, 3), (6, 'HP ElitePad', 2, 4), "
                 u"(7, 'Dell', 1, 1), (8, 'Dell Latitude', 2, 7), "
                 u"(9, 'Not a root', 0, 5), (10, 'Orphan', 1, 99), (11, 'Parentless', 2, -1), "
                 u"(12, 'Too deep', 11, 8);"_s);
        db->exec(u"INSERT INTO stuff_categories VALUES (1, 'Táska', 0, -1), (2, 'HP', 1, 1), (3, 'Egér', 0, -1);"_s);
        // Product 7: three roots' worth of rows, one accessory row with the same ids and
        // another product's row.
        db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 7, 4), (NULL, 0, 7, 1), (NULL, 0, 7, 6), "
                 u"(NULL, 0, 7, 3), (NULL, 0, 7, 2), (NULL, 1, 7, 8), (NULL, 1, 7, 7), (NULL, 0, 8, 5);"_s);
    }
    // Creates a new reader on each call, of the kind given by the test parameter, so each
    // parameterised run exercises one reader kind.
    std::unique_ptr<categories::CategoryReader> reader()
    {
        return testing_support::makeCategoryReader(GetParam(), db->connection(), io);
    }

    testing_support::ScriptedInteraction io;
};

// HP id 4 has parent 2 (Tablet), but its child ElitePad has parent 4 and still lands under
// Laptop~HP. Children attach to the first level-1 node named "HP" in display order. Ten labels are
// reported: the eight shown nodes plus the orphan and "Too deep".
TEST_P(LoadCategoriesTest, ChildrenHangUnderTheFirstNodeOfTheirParentsName)
{
    CategoryTree tree;
    QStringList labels;
    ASSERT_TRUE(categories::LoadCategories(tree, categories::AllCategories, {}, *reader(),
                                           [&](const QString& label) { labels.append(label); }));
    EXPECT_EQ(dump(tree), (QStringList{u"1 0 Laptop"_s, u"3 1 Laptop~HP"_s, u"5 2 Laptop~HP~HP ProBook"_s,
                                       u"6 2 Laptop~HP~HP ElitePad"_s, u"7 1 Laptop~Dell"_s,
                                       u"8 2 Laptop~Dell~Dell Latitude"_s, u"2 0 Tablet"_s, u"4 1 Tablet~HP"_s}));
    EXPECT_EQ(labels.first(), u"Getting Category: Laptop"_s);
    // The orphan and "Too deep" (its parent is no level 10 node) are read but not shown;
    // rows with no valid level and parent for their level are not read.
    EXPECT_EQ(labels.size(), 10);
    EXPECT_TRUE(io.transcript().isEmpty());
}

// Only product 7's type-0 rows count: categories 4, 1, 6, 3 and 2. The type-1 rows (8 and 7) and
// product 8's row 5 are left out, so HP ProBook and the Dell nodes are missing. Product 99 has no
// rows, so loading still succeeds but yields an empty tree.
TEST_P(LoadCategoriesTest, ProductTreeHoldsItsLaptopCategoriesOnly)
{
    CategoryTree tree;
    ASSERT_TRUE(categories::LoadCategories(tree, categories::ProductCategories, u"7"_s, *reader()));
    EXPECT_EQ(dump(tree), (QStringList{u"1 0 Laptop"_s, u"3 1 Laptop~HP"_s, u"6 2 Laptop~HP~HP ElitePad"_s,
                                       u"2 0 Tablet"_s, u"4 1 Tablet~HP"_s}));
    ASSERT_TRUE(categories::LoadCategories(tree, categories::ProductCategories, u"99"_s, *reader()));
    EXPECT_TRUE(tree.isEmpty());
}

TEST_P(LoadCategoriesTest, AccessoryTree)
{
    CategoryTree tree;
    ASSERT_TRUE(categories::LoadCategories(tree, categories::AccessoryCategories, {}, *reader()));
    EXPECT_EQ(dump(tree), (QStringList{u"1 0 Táska"_s, u"2 1 Táska~HP"_s, u"3 0 Egér"_s}));
}

INSTANTIATE_TEST_SUITE_P(Readers, LoadCategoriesTest, ::testing::Values(testing_support::ReaderKind::Live, testing_support::ReaderKind::Caching),
                         testing_support::readerName);

} // namespace
