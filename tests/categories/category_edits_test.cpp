/*
 * Database tests for editing the category tree and a product's category assignments. Each test
 * seeds categories (id, name, level, parent) and product_categories (id, type, product, category)
 * with raw rows, then loads a CategoryTree through LiveCategoryReader. It runs one operation and
 * compares the table contents, the tree's paths in display order and the transcript of
 * ScriptedInteraction. The fixture empties both tables before every test. ScriptedInteraction
 * supplies confirm and text answers queued in advance and records each message, question and query
 * error, which is how a test sees that an action asked first or reported a failure. Triggers show
 * the order of deletes and make chosen rows refuse changes.
 */
#include <gtest/gtest.h>

#include "categories/category_manager_actions.h"
#include "categories/category_operations.h"
#include "categories/category_reader.h"
#include "categories/category_tree.h"
#include "shell/connection.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using categories::CategoryTree;

namespace {

// Flattens a tree into its ~-joined paths in display order, so a whole tree can be checked with
// one equality.
QStringList paths(const CategoryTree& tree)
{
    QStringList lines;
    for (CategoryTree::NodeId node : tree.displayOrder())
        lines.append(tree.path(node));
    return lines;
}

class CategoryEditsTest : public testing_support::DatabaseSuite<CategoryEditsTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        // Emptied before every test, so the explicit ids in each test's INSERTs cannot clash with
        // earlier rows.
        db->truncate({u"categories"_s, u"product_categories"_s});
    }
    // Loads only the categories assigned to the product, which is the tree the assignment
    // functions edit.
    CategoryTree productTree(const QString& productId)
    {
        categories::LiveCategoryReader reader(db->connection(), io);
        CategoryTree tree;
        categories::LoadCategories(tree, categories::ProductCategories, productId, reader);
        return tree;
    }
    QString assignments(const QString& productId)
    {
        // Renders the product's rows as type:category pairs in row-id order, so "0:1 1:3" shows
        // both what was written and in which order.
        return db->scalar(u"SELECT GROUP_CONCAT(CONCAT(prod_cat_type_id, ':', prod_cat_category_id) "
                          u"ORDER BY prod_cat_id SEPARATOR ' ') FROM product_categories WHERE prod_cat_product_id="_s
                          + productId);
    }

    testing_support::ScriptedInteraction io;
};

TEST_F(CategoryEditsTest, AssigningAPathWritesOnlyTheMissingRows)
{
    // The older "HP Laptop" (2) loses to the newer one (4); the accessory row of
    // product 20 is no laptop assignment.
    db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (2, 'HP Laptop', 1, 1), "
             u"(3, 'HP ProBook', 2, 4), (4, 'HP Laptop', 1, 1);"_s);
    db->exec(u"INSERT INTO product_categories VALUES (1, 0, 20, 1), (2, 1, 20, 3);"_s);
    CategoryTree tree = productTree(u"20"_s);

    // Only the missing rows are written. Category 1 already has a type-0 row, and the type-1 row
    // for 3 does not count, so 0:4 and 0:3 are appended. Of the two level-1 rows with the same
    // name, id 4 is the one chosen.
    categories::AddNewCategory(tree, u"Laptop~HP Laptop~HP ProBook"_s, u"20"_s, db->connection(), io);
    EXPECT_EQ(assignments(u"20"_s), u"0:1 1:3 0:4 0:3"_s);
    EXPECT_EQ(paths(tree), (QStringList{u"Laptop"_s, u"Laptop~HP Laptop"_s, u"Laptop~HP Laptop~HP ProBook"_s}));
    EXPECT_EQ(tree.categoryId(tree.find(u"HP Laptop"_s, 1)), 4);

    // A second identical call finds every level assigned, so it inserts nothing, adds no node and
    // shows no message.
    categories::AddNewCategory(tree, u"Laptop~HP Laptop~HP ProBook"_s, u"20"_s, db->connection(), io);
    EXPECT_EQ(db->count(u"product_categories"_s), 4) << "assigning again writes nothing";
    EXPECT_EQ(tree.count(), 3);
    EXPECT_TRUE(io.transcript().isEmpty());
}

TEST_F(CategoryEditsTest, AssigningWithoutPathOrConnectionTellsAndDoesNothing)
{
    db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1);"_s);
    CategoryTree tree;
    // An empty path and a connection that was never opened each give one message and no write. The
    // second message has an empty text.
    categories::AddNewCategory(tree, QString(), u"20"_s, db->connection(), io);
    shell::Connection neverOpened;
    categories::AddNewCategory(tree, u"Laptop"_s, u"20"_s, neverOpened, io);
    EXPECT_EQ(io.transcript(),
              (QStringList{u"message: Az átadott szöveg üres, ezért nemtudom létrehozni a kategóriát"_s,
                           u"message: "_s}));
    EXPECT_EQ(db->count(u"product_categories"_s), 0);
    EXPECT_TRUE(tree.isEmpty());
}

TEST_F(CategoryEditsTest, DeleteChildsGoesDeepestFirstAndKeepsTheNode)
{
    // The trigger logs each deleted category name in order, which exposes the order DeleteChilds
    // deletes in.
    db->exec(u"CREATE TABLE IF NOT EXISTS deleted_log (n INT AUTO_INCREMENT PRIMARY KEY, name VARCHAR(255))"_s);
    db->exec(u"TRUNCATE TABLE deleted_log"_s);
    db->exec(u"CREATE TRIGGER IF NOT EXISTS log_category_delete AFTER DELETE ON categories FOR EACH ROW "
             u"INSERT INTO deleted_log (name) VALUES (OLD.cat_category_name)"_s);
    db->exec(u"INSERT INTO categories VALUES (1, 'Root', 0, -1), (2, 'A', 1, 1), (3, 'A1', 2, 2), "
             u"(4, 'A2', 2, 2), (5, 'B', 1, 1), (6, 'B1', 2, 5);"_s);
    categories::LiveCategoryReader reader(db->connection(), io);
    CategoryTree tree;
    categories::LoadCategories(tree, categories::AllCategories, {}, reader);
    // A node the database no longer has is told about and still leaves the tree.
    tree.addChild(tree.find(u"B"_s, 1), u"Gone"_s);

    // With no product id, the category rows themselves go, each child before its parent: A1 A2 A,
    // then B1 B. Root stays. The added node has no row, so it gives one not-found message and
    // still leaves the tree.
    categories::DeleteChilds(tree, tree.find(u"Root"_s, 0), 0, {}, db->connection(), io);
    EXPECT_EQ(db->scalar(u"SELECT GROUP_CONCAT(name ORDER BY n SEPARATOR ' ') FROM deleted_log"_s),
              u"A1 A2 A B1 B"_s);
    EXPECT_EQ(paths(tree), QStringList{u"Root"_s});
    EXPECT_EQ(db->count(u"categories"_s), 1);
    EXPECT_EQ(io.transcript(), QStringList{u"message: Nem találom a megfelelõ kategóriát!"_s});
    // Dropped so that later tests deleting categories do not write to the log.
    db->exec(u"DROP TRIGGER log_category_delete"_s);
}

TEST_F(CategoryEditsTest, RemovingAssignmentsLeavesAccessoryRowsAlone)
{
    db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (2, 'HP Laptop', 1, 1), "
             u"(3, 'HP ProBook', 2, 2);"_s);
    db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 20, 1), (NULL, 0, 20, 2), (NULL, 0, 20, 3), "
             u"(NULL, 1, 20, 1), (NULL, 1, 20, 2), (NULL, 1, 20, 3), (NULL, 0, 21, 2);"_s);
    CategoryTree tree = productTree(u"20"_s);
    const CategoryTree::NodeId laptop = tree.find(u"Laptop"_s, 0);

    // With a product id, only assignment rows go. The product's type-0 rows for the node's
    // descendants (2 and 3) are removed, while its own row, the type-1 rows and product 21's row
    // stay.
    categories::DeleteChilds(tree, laptop, 1, u"20"_s, db->connection(), io);
    EXPECT_EQ(assignments(u"20"_s), u"0:1 1:1 1:2 1:3"_s);
    // Then the node's own type-0 row goes, and the node with it, which empties the tree.
    categories::DeleteEntry(tree, laptop, 1, u"20"_s, db->connection(), io);
    EXPECT_EQ(assignments(u"20"_s), u"1:1 1:2 1:3"_s);
    EXPECT_EQ(assignments(u"21"_s), u"0:2"_s);
    EXPECT_TRUE(tree.isEmpty());
    EXPECT_TRUE(io.transcript().isEmpty());
}

TEST_F(CategoryEditsTest, NamesWithQuotesAreCategoriesLikeAnyOther)
{
    CategoryTree tree;
    // A quote and a backslash reach the table unchanged. The child row holds the exact text, level
    // 1 and the root's id as parent.
    const auto root = categories::AddItem(tree, CategoryTree::noNode, u"Kid's"_s, db->connection(), io);
    const auto child = categories::AddChildItem(tree, root, u"O'Neil \\ Co"_s, db->connection(), io);
    EXPECT_EQ(db->scalar(u"SELECT CONCAT(cat_category_name, '|', cat_category_level, '|', cat_category_parent_id) "
                         u"FROM categories WHERE cat_id="_s + QString::number(tree.categoryId(child))),
              u"O'Neil \\ Co|1|"_s + QString::number(tree.categoryId(root)));

    shell::Query query(db->connection());
    // The lookup by name and level returns the id as a string and matches the quoted name.
    EXPECT_EQ(categories::GetCategoryIDFromNameAndLevel(io, query, u"Kid's"_s, 0),
              QString::number(tree.categoryId(root)));
    categories::EditItem(tree, root, u"Kids' corner"_s, db->connection(), io);
    EXPECT_EQ(db->scalar(u"SELECT cat_category_name FROM categories WHERE cat_category_level=0"_s), u"Kids' corner"_s);

    // Children first, then the entry itself, leaves the table empty with no message.
    categories::DeleteChilds(tree, root, 0, {}, db->connection(), io);
    categories::DeleteEntry(tree, root, 0, {}, db->connection(), io);
    EXPECT_EQ(db->count(u"categories"_s), 0);
    EXPECT_TRUE(tree.isEmpty());
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

TEST_F(CategoryEditsTest, ManagerButtonsAskBeforeDeleting)
{
    db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (2, 'HP Laptop', 1, 1), "
             u"(3, 'HP ProBook', 2, 2), (4, 'Tablet', 0, -1);"_s);
    db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 20, 1), (NULL, 0, 20, 2), (NULL, 0, 20, 3), "
             u"(NULL, 0, 20, 4), (NULL, 1, 20, 2);"_s);
    categories::LiveCategoryReader reader(db->connection(), io);
    CategoryTree all;
    categories::LoadCategories(all, categories::AllCategories, {}, reader);

    // A queued no refuses the delete. A message says the children must be deleted first, and the
    // tree and table keep all four rows.
    io.answerConfirm(false);
    categories::DeleteItem(all, all.find(u"HP Laptop"_s, 1), db->connection(), io);
    EXPECT_EQ(all.count(), 4);
    EXPECT_EQ(db->count(u"categories"_s), 4);
    // A name the database does not have is renamed in the view only.
    all.setText(all.find(u"Tablet"_s, 0), u"Tablet régi"_s);
    categories::EditItem(all, all.find(u"Tablet régi"_s, 0), u"Tablet új"_s, db->connection(), io);
    EXPECT_EQ(db->scalar(u"SELECT cat_category_name FROM categories WHERE cat_id=4"_s), u"Tablet"_s);
    EXPECT_NE(all.find(u"Tablet új"_s, 0), CategoryTree::noNode);
    io.answerConfirm(true);
    // With yes queued, the level-1 node and its child leave both the tree and the table.
    categories::DeleteItem(all, all.find(u"HP Laptop"_s, 1), db->connection(), io);
    EXPECT_EQ(paths(all), (QStringList{u"Laptop"_s, u"Tablet új"_s}));
    EXPECT_EQ(db->count(u"categories"_s), 2);

    CategoryTree assigned = productTree(u"20"_s);
    // With no node selected, DeleteAssigned only reports that and asks nothing.
    categories::DeleteAssigned(assigned, CategoryTree::noNode, u"20"_s, db->connection(), io);
    io.answerConfirm(true);
    // One question is asked, and only the Tablet row (0:4) goes.
    categories::DeleteAssigned(assigned, assigned.find(u"Tablet"_s, 0), u"20"_s, db->connection(), io);
    EXPECT_EQ(assignments(u"20"_s), u"0:1 0:2 0:3 1:2"_s);
    io.answerConfirm(true);
    // DeleteAll clears the product's type-0 rows and the tree, but keeps the type-1 row.
    categories::DeleteAll(assigned, u"20"_s, db->connection(), io);
    EXPECT_TRUE(assigned.isEmpty());
    EXPECT_EQ(assignments(u"20"_s), u"1:2"_s);
    // On an empty tree the call reports that there is nothing to delete, without asking.
    categories::DeleteAssigned(assigned, CategoryTree::noNode, u"20"_s, db->connection(), io);
    EXPECT_EQ(io.transcript(), (QStringList{
                                   u"confirm: Delete Child Items?"_s,
                                   u"message: Ahhoz, hogy ezt az elemet törölhesd az alelemeit is törölnod kell!"_s,
                                   u"confirm: Delete Child Items?"_s,
                                   u"message: Nincs kijelölve elem!"_s,
                                   u"confirm: Are you sure you want to delete the selected item?"_s,
                                   u"confirm: Empty all entries?"_s,
                                   u"message: Nincs mit törölni!"_s,
                               }));
    // The same four questions are also recorded as destructive ones.
    EXPECT_EQ(io.destructiveQuestions(),
              (QStringList{u"Delete Child Items?"_s, u"Delete Child Items?"_s,
                           u"Are you sure you want to delete the selected item?"_s, u"Empty all entries?"_s}));
}

// Rows named "Locked…" refuse every change, as a server refusing a statement would.
class LockedRows {
public:
    // Four triggers raise SQLSTATE 45000 with the text locked. They refuse updates and deletes of
    // a Locked… row, inserts of a Locked… name, and removal of an assignment to a Locked…
    // category.
    explicit LockedRows(testing_support::TestDatabase& db) : m_db(db)
    {
        const QString refuse = u" FOR EACH ROW IF %1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'locked'; END IF"_s;
        db.exec(u"CREATE TRIGGER locked_update BEFORE UPDATE ON categories"_s
                + refuse.arg(u"OLD.cat_category_name LIKE 'Locked%'"_s));
        db.exec(u"CREATE TRIGGER locked_delete BEFORE DELETE ON categories"_s
                + refuse.arg(u"OLD.cat_category_name LIKE 'Locked%'"_s));
        db.exec(u"CREATE TRIGGER locked_insert BEFORE INSERT ON categories"_s
                + refuse.arg(u"NEW.cat_category_name LIKE 'Locked%'"_s));
        db.exec(u"CREATE TRIGGER locked_unassign BEFORE DELETE ON product_categories"_s
                + refuse.arg(u"(SELECT cat_category_name FROM categories WHERE cat_id=OLD.prod_cat_category_id) "
                             u"LIKE 'Locked%'"_s));
    }
    // Dropping the triggers on destruction leaves later tests an unrestricted table, even when an
    // expectation in the test fails.
    ~LockedRows()
    {
        for (const char* name : {"locked_update", "locked_delete", "locked_insert", "locked_unassign"})
            m_db.exec(u"DROP TRIGGER "_s + QString::fromLatin1(name));
    }

private:
    // A reference, so the TestDatabase must outlive this object.
    testing_support::TestDatabase& m_db;
};

TEST_F(CategoryEditsTest, AfterAFailedStatementTheTreeShowsWhatTheDatabaseHolds)
{
    db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (2, 'HP Laptop', 1, 1), (3, 'Locked', 1, 1), "
             u"(4, 'Plain', 2, 3), (5, 'Locked child', 2, 3), (6, 'Tablet', 0, -1);"_s);
    db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 20, 1), (NULL, 0, 20, 3), (NULL, 0, 20, 4), "
             u"(NULL, 0, 20, 5), (NULL, 0, 20, 6);"_s);
    // Created after the seed rows, so the inserts above are not refused.
    const LockedRows locked(*db);
    categories::LiveCategoryReader reader(db->connection(), io);
    // A fresh load from the table, used as the reference each edited tree must equal after a
    // refused statement.
    const auto reloaded = [&](int mode) {
        CategoryTree tree;
        categories::LoadCategories(tree, mode, u"20"_s, reader);
        return paths(tree);
    };
    CategoryTree all;
    categories::LoadCategories(all, categories::AllCategories, {}, reader);
    CategoryTree assigned = productTree(u"20"_s);

    // Each refused statement returns false or noNode, and the tree still equals a reload.
    EXPECT_FALSE(categories::EditItem(all, all.find(u"Locked"_s, 1), u"Renamed"_s, db->connection(), io));
    EXPECT_EQ(categories::AddChildItem(all, all.find(u"HP Laptop"_s, 1), u"Locked new"_s, db->connection(), io),
              CategoryTree::noNode);
    EXPECT_EQ(categories::AddItem(all, all.find(u"Laptop"_s, 0), u"Locked root"_s, db->connection(), io),
              CategoryTree::noNode);
    EXPECT_EQ(paths(all), reloaded(categories::AllCategories));

    // "Plain" goes; the locked child and its parent stay, in the view as in the table.
    io.answerConfirm(true);
    // Children are deleted first. Plain goes, while the refused child and its parent stay in both
    // tree and table.
    categories::DeleteItem(all, all.find(u"Locked"_s, 1), db->connection(), io);
    EXPECT_EQ(paths(all), (QStringList{u"Laptop"_s, u"Laptop~HP Laptop"_s, u"Laptop~Locked"_s,
                                       u"Laptop~Locked~Locked child"_s, u"Tablet"_s}));
    EXPECT_EQ(paths(all), reloaded(categories::AllCategories));

    io.answerConfirm(true);
    // The locked child's assignment cannot be removed, so that node stays in the assigned tree.
    categories::DeleteAssigned(assigned, assigned.find(u"Locked"_s, 1), u"20"_s, db->connection(), io);
    EXPECT_EQ(paths(assigned), reloaded(categories::ProductCategories));
    EXPECT_NE(assigned.find(u"Locked child"_s, 2), CategoryTree::noNode);
    io.answerConfirm(true);
    // DeleteAll likewise leaves the refused rows, so the tree is not emptied.
    categories::DeleteAll(assigned, u"20"_s, db->connection(), io);
    EXPECT_EQ(paths(assigned), reloaded(categories::ProductCategories));
    EXPECT_FALSE(assigned.isEmpty());

    // Eight query errors are expected in all. The four checked by index end with the server's text
    // followed by two carriage returns and the dialog's own note.
    const QStringList failures = io.transcript().filter(u"queryError: "_s);
    ASSERT_EQ(failures.size(), 8) << io.transcript().join(u'\n').toStdString();
    for (const auto& [i, note] : std::initializer_list<std::pair<int, QString>>{
             {0, u"Nem sikerült módosítani a kategória nevét az adatbázisban!"_s},
             {1, u"Nem lehetett az új kategóriát hozzáadni az adatbázishoz!"_s},
             {4, u"Nem lehet törölni az elemet!"_s},
             {7, u"Nem sikerült törölni a kategóriákat az adatbzásiból!"_s}})
        EXPECT_TRUE(failures.at(i).endsWith(u"locked\r\r"_s + note)) << failures.at(i).toStdString();
}

TEST_F(CategoryEditsTest, WithoutASessionNothingChangesInTheView)
{
    db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (2, 'HP Laptop', 1, 1);"_s);
    categories::LiveCategoryReader reader(db->connection(), io);
    CategoryTree tree;
    categories::LoadCategories(tree, categories::AllCategories, {}, reader);
    const QStringList before = paths(tree);
    shell::Connection neverOpened;
    const auto hp = tree.find(u"HP Laptop"_s, 1);
    // Without an open connection each call reports once, returns its failure value and leaves
    // every path in place.
    EXPECT_EQ(categories::AddItem(tree, hp, u"Dell Laptop"_s, neverOpened, io), CategoryTree::noNode);
    EXPECT_EQ(categories::AddChildItem(tree, hp, u"HP ProBook"_s, neverOpened, io), CategoryTree::noNode);
    EXPECT_FALSE(categories::EditItem(tree, hp, u"HP"_s, neverOpened, io));
    EXPECT_FALSE(categories::DeleteEntry(tree, hp, 0, {}, neverOpened, io));
    EXPECT_EQ(paths(tree), before);
    EXPECT_EQ(io.transcript(), (QStringList{u"message: You are not connected to the database"_s,
                                            u"message: You are not connected to database"_s,
                                            u"message: You are not connected to server"_s,
                                            u"message: You are not connected to server"_s}));
}

TEST_F(CategoryEditsTest, SeriesNamesWithoutManufacturers)
{
    // Rows go in without ids, and only level-2 rows are series. The manufacturer word is removed
    // whatever its case, so "Series HP 2" keeps both spaces. The repeated name appears once, at
    // the place of its second row.
    db->exec(u"INSERT INTO categories (cat_category_name, cat_category_level, cat_category_parent_id) VALUES "
             u"('HP ProBook', 2, 1), ('Dell Latitude', 2, 1), ('hp EliteBook', 2, 1), ('HP ProBook', 2, 5), "
             u"('HP Laptop', 1, 1), ('Series HP 2', 2, 1);"_s);
    shell::Query query(db->connection());
    EXPECT_EQ(categories::SeriesNames(io, query, {u"HP"_s, u"Dell"_s}),
              (QStringList{u"Latitude"_s, u"EliteBook"_s, u"ProBook"_s, u"Series  2"_s}));
}

TEST(EnterElem, AsksUntilAnsweredAndExitCancels)
{
    struct Case {
        QString defaultText;
        QList<std::optional<QString>> answers;
        QString result;
    };
    // An empty answer asks again, and "exit" in any case returns empty. Cancel returns the default
    // when there is one and asks again otherwise. Text that only starts with exit is taken as a
    // name.
    const Case cases[] = {
        {{}, {u""_s, u"Új név"_s}, u"Új név"_s},
        {{}, {u"eXit"_s}, {}},
        {u"Régi"_s, {std::nullopt}, u"Régi"_s}, // Cancel keeps the name shown
        {{}, {std::nullopt, u"exit now"_s}, u"exit now"_s},
    };
    for (const Case& c : cases) {
        testing_support::ScriptedInteraction io;
        for (const auto& answer : c.answers)
            io.answerText(answer);
        EXPECT_EQ(categories::EnterElem(io, c.defaultText), c.result);
        // Checks that no answer was left over, so the prompt was shown exactly as many times as
        // the case expects.
        EXPECT_TRUE(io.allAnswersUsed());
        EXPECT_EQ(io.transcript().first(),
                  u"ask: Új hozzáadása | Add meg a nevet, amennyiben nem szeretnél újat megadni írd be az \"exit\" "
                  u"szót idézõjelek nélkül:  | "_s + c.defaultText);
    }
}

} // namespace
