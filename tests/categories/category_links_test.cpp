// Implications and related categories: what the managers' buttons write.
#include <gtest/gtest.h>

#include "categories/category_operations.h"
#include "categories/category_reader.h"
#include "categories/implications.h"
#include "categories/related_categories.h"
#include "shell/connection.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using categories::CategoryTree;

namespace {

// Every test starts from the same rows: SetUp empties the four category tables and refills
// categories, whose columns read as id, name, level and parent id. Nothing a previous test saved
// or deleted carries over.
class CategoryLinksTest : public testing_support::DatabaseSuite<CategoryLinksTest> {
protected:
    void SetUp() override
    {
        // The base setup runs before the truncation, so the fixture's rows are written only after
        // the suite's own setup has finished.
        DatabaseSuite::SetUp();
        db->truncate({u"categories"_s, u"stuff_categories"_s, u"category_implications"_s, u"related_categories"_s});
        // Two series called "Egyéb" under two makers; "Ultrabook" and a second root
        // of that name are implicated categories.
        db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (2, 'HP Laptop', 1, 1), "
                 u"(3, 'Dell Laptop', 1, 1), (4, 'Egyéb', 2, 2), (5, 'Egyéb', 2, 3), (6, 'HP ProBook', 2, 2), "
                 u"(10, 'Ultrabook', 0, -1), (11, 'Ultrabook', 0, -1);"_s);
        // Drops any transcript lines left by setup, so each test's transcript assertions count
        // only that test's own messages and confirmations.
        io.clear();
    }
    // Builds a tree through a live reader with an empty product id and returns it by value, so
    // each caller gets its own copy of the table's current state.
    CategoryTree tree(int mode)
    {
        categories::LiveCategoryReader reader(db->connection(), io);
        CategoryTree t;
        categories::LoadCategories(t, mode, QString(), reader);
        return t;
    }
    // Returns the nodes whose full "~"-joined path is in paths, in display order rather than in
    // the order of paths. A path that matches nothing adds nothing, and two nodes with the same
    // path would both be returned.
    QList<CategoryTree::NodeId> nodes(const CategoryTree& t, const QStringList& paths)
    {
        QList<CategoryTree::NodeId> result;
        for (const CategoryTree::NodeId node : t.displayOrder()) {
            if (paths.contains(t.path(node)))
                result.append(node);
        }
        return result;
    }
    // Reads one implicated category's rows back as "name|child id" pairs. They are ordered by
    // impl_id, so the order in which a save inserted them shows. parentId is spliced into the SQL
    // unquoted, so callers pass numeric text.
    QString triggers(const QString& parentId)
    {
        return db->rows(u"SELECT impl_parent_category_name, impl_child_category_id FROM category_implications "
                        u"WHERE impl_parent_category_id="_s
                        + parentId + u" ORDER BY impl_id;"_s);
    }

    // Records each message, confirmation and query error as a "kind: text" line, and answers
    // confirmations with whatever answerConfirm queued.
    testing_support::ScriptedInteraction io;
};

// Trigger 10 points at category 4 (HP's "Egyéb", level 2), and trigger 11 points at 6. Loading for
// 10 ticks both "Egyéb" nodes because they share 4's name and level. HP ProBook belongs to
// implicated category 11, so it stays unticked.
TEST_F(CategoryLinksTest, LoadImplicationsTicksEveryNodeOfTheTriggersNameAndLevel)
{
    db->exec(u"INSERT INTO category_implications VALUES (NULL, 10, 'Ultrabook', 4), (NULL, 11, 'Ultrabook', 6);"_s);
    const CategoryTree t = tree(categories::AllCategories);
    shell::Query query(db->connection());
    const QList<CategoryTree::NodeId> ticked = categories::Load_implications(io, query, t, u"10"_s);
    QStringList paths;
    for (const CategoryTree::NodeId node : ticked)
        paths.append(t.path(node));
    EXPECT_EQ(paths, (QStringList{u"Laptop~HP Laptop~Egyéb"_s, u"Laptop~Dell Laptop~Egyéb"_s}));
}

TEST_F(CategoryLinksTest, SaveReplacesTheTriggersInOneTransaction)
{
    db->exec(u"INSERT INTO category_implications VALUES (NULL, 10, 'Ultrabook', 2), (NULL, 10, 'Ultrabook', 3);"_s);
    const CategoryTree t = tree(categories::AllCategories);
    // In display order, HP ProBook (id 6) comes before Dell Laptop (id 3), because HP Laptop
    // precedes Dell Laptop under Laptop.
    const QList<CategoryTree::NodeId> checked = nodes(t, {u"Laptop~HP Laptop~HP ProBook"_s, u"Laptop~Dell Laptop"_s});

    // The server refuses one of the inserts: the old triggers stay.
    db->exec(u"CREATE TRIGGER refuse_dell BEFORE INSERT ON category_implications FOR EACH ROW "
             u"IF NEW.impl_child_category_id = 3 THEN "
             u"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF;"_s);
    // The server trigger refuses child 3 after the old rows for 10 have been deleted. The old pair
    // 2 and 3 still reads back, so the delete and the inserts were rolled back together, and
    // exactly one query error is reported.
    EXPECT_EQ(categories::saveImplications(db->connection(), io, u"Ultrabook|10"_s, t, checked),
              categories::ImplicationSave::Failed);
    db->exec(u"DROP TRIGGER refuse_dell;"_s);
    EXPECT_EQ(triggers(u"10"_s), u"Ultrabook|2;Ultrabook|3"_s);
    EXPECT_EQ(io.transcript().filter(u"queryError: "_s).size(), 1);

    // With the trigger gone, the same save stores the children in display order: 6 first, then 3.
    EXPECT_EQ(categories::saveImplications(db->connection(), io, u"Ultrabook|10"_s, t, checked),
              categories::ImplicationSave::Saved);
    EXPECT_EQ(triggers(u"10"_s), u"Ultrabook|6;Ultrabook|3"_s);
    // Of two series of one name, each ticked node stores its own category.
    EXPECT_EQ(categories::saveImplications(db->connection(), io, u"Ultrabook|10"_s, t,
                                           nodes(t, {u"Laptop~HP Laptop~Egyéb"_s, u"Laptop~Dell Laptop~Egyéb"_s})),
              categories::ImplicationSave::Saved);
    EXPECT_EQ(triggers(u"10"_s), u"Ultrabook|4;Ultrabook|5"_s);
    // Nothing checked: the triggers go, nothing comes in.
    EXPECT_EQ(categories::saveImplications(db->connection(), io, u"Ultrabook|10"_s, t, {}),
              categories::ImplicationSave::Saved);
    EXPECT_EQ(triggers(u"10"_s), QString());
}

// Both refusals happen before anything is written, and each shows one message. "Select" carries no
// "|id" part, and an empty tree has no triggers to offer.
TEST_F(CategoryLinksTest, SaveWithoutAnImplicatedCategoryOrATreeIsRefused)
{
    const CategoryTree t = tree(categories::AllCategories);
    EXPECT_EQ(categories::saveImplications(db->connection(), io, u"Select"_s, t, {}),
              categories::ImplicationSave::Refused);
    EXPECT_EQ(categories::saveImplications(db->connection(), io, u"Ultrabook|10"_s, CategoryTree(), {}),
              categories::ImplicationSave::Refused);
    EXPECT_EQ(io.transcript(), (QStringList{u"message: You haven't selected an implicated category"_s,
                                            u"message: List of trigger categories is empty"_s}));
}

TEST_F(CategoryLinksTest, ListingGroupsByTheImplicatedCategoryAlsoUnderFullGrouping)
{
    db->exec(u"INSERT INTO category_implications VALUES (1, 10, 'Ultrabook', 4), (2, 11, 'Ultrabook', 6), "
             u"(3, 10, 'Ultrabook', 3);"_s);
    shell::Query query(db->connection());
    // ONLY_FULL_GROUP_BY makes the server reject any query whose selected columns are not grouped
    // or aggregated.
    ASSERT_TRUE(query.exec(u"SET SESSION sql_mode = CONCAT(@@sql_mode, ',ONLY_FULL_GROUP_BY');"_s));
    const auto rows = categories::implicationListing(db->connection(), io);
    // The mode is reset before the result is asserted, so a failing assertion cannot leave the
    // stricter mode on for later tests.
    ASSERT_TRUE(query.exec(u"SET SESSION sql_mode = REPLACE(@@sql_mode, 'ONLY_FULL_GROUP_BY', '');"_s));
    // On failure, the transcript is printed so the server's error message shows.
    ASSERT_TRUE(rows.has_value()) << io.transcript().join(u'\n').toStdString();
    EXPECT_EQ(*rows, (QList<QStringList>{{u"2"_s, u"Ultrabook"_s, u"11"_s, u"HP ProBook"_s},
                                         {u"1"_s, u"Ultrabook"_s, u"10"_s, u"Egyéb, Dell Laptop"_s}}));
}

// The product id is read from the square brackets and the type from the braces, as plain text
// without checks: "[item]" yields "item". A caption without marks yields empty strings.
TEST_F(CategoryLinksTest, PickerReadsProductAndTypeFromItsCaption)
{
    struct Case {
        QString caption;
        QString productId;
        QString type;
    };
    const Case cases[] = {
        {categories::pickerCaption(u"42"_s, categories::Table::Stuff), u"42"_s, u"1"_s},
        {u"Add New Category (Laptop, Minden egyben PC, Tablet) [7] {0}"_s, u"7"_s, u"0"_s},
        {u"Add New Category (item) [item] {item}"_s, u"item"_s, u"item"_s},
        {u"no marks"_s, QString(), QString()},
    };
    for (const Case& c : cases) {
        const categories::PickerTarget target = categories::pickerTargetOf(c.caption);
        EXPECT_EQ(target.productId, c.productId) << c.caption.toStdString();
        EXPECT_EQ(target.type, c.type) << c.caption.toStdString();
    }
}

// The accessory tree is built from stuff_categories, so the stored ids 3 and 4 are the stuff ids.
// Laptop category 20, also named "Táska", is never used. Each row stores product type 0 and
// related type 1, and the call returns the number of rows added.
TEST_F(CategoryLinksTest, PickerOnTheAccessoryTreeStoresTypeOneFromStuffCategories)
{
    // The laptop tree has a "Táska" too: the accessory picker must not find it.
    db->exec(u"INSERT INTO categories VALUES (20, 'Táska', 0, -1);"_s);
    db->exec(u"INSERT INTO stuff_categories VALUES (3, 'Táska', 0, -1), (4, 'Notebook táska', 1, 3);"_s);
    const CategoryTree t = tree(categories::AccessoryCategories);
    const QString caption = categories::pickerCaption(u"42"_s, categories::Table::Stuff);
    EXPECT_EQ(caption, u"Add New Category (Kiegészítők és egyéb kategóriák) [42] {1}"_s);
    EXPECT_EQ(categories::addRelatedCategories(db->connection(), io, caption, t,
                                               nodes(t, {u"Táska"_s, u"Táska~Notebook táska"_s})),
              2);
    EXPECT_EQ(db->rows(u"SELECT rel_product_id, rel_product_type_id, rel_related_cat_id, rel_related_cat_type_id, "
                       u"rel_related_cat_name FROM related_categories ORDER BY rel_id;"_s),
              u"42|0|3|1|Táska;42|0|4|1|Notebook táska"_s);
}

// A delete with an empty selection only shows a message and asks nothing. A declined confirmation
// returns false and leaves every row in place. The confirmed delete-all removes product 42's rows
// and keeps product 43's row 3.
TEST_F(CategoryLinksTest, DeletesAskFirstAndKeepToTheProduct)
{
    db->exec(u"INSERT INTO related_categories VALUES (1, 42, 0, 4, 0, 'Egyéb'), (2, 42, 0, 6, 0, 'HP ProBook'), "
             u"(3, 43, 0, 6, 0, 'HP ProBook');"_s);
    EXPECT_FALSE(categories::deleteRelatedCategory(db->connection(), io, 2, QString()));
    io.answerConfirm(true);
    EXPECT_TRUE(categories::deleteRelatedCategory(db->connection(), io, 2, u"1"_s));
    io.answerConfirm(false);
    EXPECT_FALSE(categories::deleteAllRelatedCategories(db->connection(), io, 1, u"42"_s));
    io.answerConfirm(true);
    EXPECT_TRUE(categories::deleteAllRelatedCategories(db->connection(), io, 1, u"42"_s));
    EXPECT_EQ(db->rows(u"SELECT rel_id FROM related_categories;"_s), u"3"_s);
    EXPECT_EQ(io.transcript(), (QStringList{u"message: No records selected"_s, u"confirm: Delete selected item?"_s,
                                            u"confirm: Do you want to delete all associantions?"_s,
                                            u"confirm: Do you want to delete all associantions?"_s}));
}

} // namespace
