/*
 * Runs the product-list bulk commands against a test database and checks the rows they leave. The
 * commands cover marking products into the A and B tables, copying A to B, the published and stock
 * flags, restoring B from a picture CSV, deleting one or all products, archiving products and
 * categories, creating datasheet rows, and cleaning up stock. addProduct builds a product with one
 * row in each side table under type 0, and sideRows counts seven of those tables, so a whole
 * product reads 7 and a removed one reads 0. Rows of type 1 belong to accessories and must
 * survive. Each command works through a ScriptedInteraction whose queued answers and transcript
 * are compared exactly, so the order and wording of prompts is part of what is tested.
 */
#include <gtest/gtest.h>

#include "productlist/archive.h"
#include "productlist/bulk_commands.h"
#include "model/markers.h"
#include "shell/sql_text.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::ScriptedInteraction;

namespace {

// Every table a test here writes to or a command empties. SetUp truncates all of them so no test
// sees another test's rows.
const QStringList touchedTables{
    u"laptop_adatbazis"_s, u"a_betu"_s, u"b_betu"_s, u"product_raktaron"_s, u"product_categories"_s,
    u"fix_arak"_s, u"product_valuta"_s, u"extra_jellemzo"_s, u"modules"_s, u"laptop_description"_s,
    u"product_adatlap"_s, u"modules_hu"_s, u"modules_sk"_s, u"modules_cz"_s, u"product_blogs"_s,
    u"categories"_s, u"archive_laptop_adatbazis"_s, u"archive_extra_jellemzo"_s, u"archive_fix_arak"_s,
    u"archive_laptop_description"_s, u"archive_modules_hu"_s, u"archive_modules_sk"_s, u"archive_modules_cz"_s,
    u"archive_product_adatlap"_s, u"archive_product_blogs"_s, u"archive_product_categories"_s,
    u"archive_product_valuta"_s, u"archive_categories"_s};

// Every side row a laptop can have, of type '0', plus an accessory's rows of type '1'.
class BulkCommandsTest : public testing_support::DatabaseSuite<BulkCommandsTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        // Triggers created by earlier tests stay in the schema, so they are dropped before the
        // tables are emptied. Otherwise a refusal meant for one test would hit the next one.
        for (const char* trigger : {"refuse_b", "refuse_fix_delete", "refuse_archive_fix", "refuse_valuta_delete",
                                    "refuse_archive_category", "refuse_product_delete"})
            db->exec(u"DROP TRIGGER IF EXISTS "_s + QString::fromLatin1(trigger) + u";"_s);
        db->truncate(touchedTables);
    }

    // The serial defaults to S followed by the id, every side row is of type 0, and the category
    // is 10. A product_raktaron row is made too, but sideRows does not count it.
    void addProduct(int id, const QString& serial = {}, const QString& description = u"plain"_s)
    {
        const QString q = shell::sqlQuote(id);
        db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, nev, published) VALUES ("_s + q + u", "_s
                 + shell::sqlQuote(serial.isEmpty() ? u"S%1"_s.arg(id) : serial) + u", 'Name', '0');"_s);
        db->exec(u"INSERT INTO product_raktaron VALUES (NULL, '0', "_s + q + u");"_s);
        db->exec(u"INSERT INTO fix_arak VALUES (NULL, "_s + q + u", '0', '1', '2', '3');"_s);
        db->exec(u"INSERT INTO product_valuta VALUES (NULL, '0', "_s + q + u", 'EUR');"_s);
        db->exec(u"INSERT INTO extra_jellemzo VALUES (NULL, 'hu', 'x', '0', "_s + q + u");"_s);
        db->exec(u"INSERT INTO laptop_description (lt_laptop_id, lt_description) VALUES ("_s + q + u", "_s
                 + shell::sqlQuote(description) + u");"_s);
        db->exec(u"INSERT INTO product_adatlap VALUES (NULL, "_s + q + u", '0', '1');"_s);
        db->exec(u"INSERT INTO modules_hu (mod_product_type_id, mod_product_id) VALUES ('0', "_s + q + u");"_s);
        db->exec(u"INSERT INTO product_categories VALUES (NULL, '0', "_s + q + u", '10');"_s);
    }

    // The laptop's own side rows (type '0'), in every table that holds them.
    int sideRows(int id)
    {
        const QString q = shell::sqlQuote(id);
        // Seven tables with one row each from addProduct, so an untouched product gives 7.
        return db->count(u"fix_arak"_s, u"fix_product_type_id='0' AND fix_product_id="_s + q)
               + db->count(u"product_valuta"_s, u"prod_val_product_type_id='0' AND prod_val_product_id="_s + q)
               + db->count(u"extra_jellemzo"_s, u"ex_product_type_id='0' AND ex_product_id="_s + q)
               + db->count(u"laptop_description"_s, u"lt_laptop_id="_s + q)
               + db->count(u"product_adatlap"_s, u"pa_product_type_id='0' AND pa_product_id="_s + q)
               + db->count(u"modules_hu"_s, u"mod_product_type_id='0' AND mod_product_id="_s + q)
               + db->count(u"product_categories"_s, u"prod_cat_type_id='0' AND prod_cat_product_id="_s + q);
    }

    // Returns the first column of every row the query gives, in order. A failing query is reported
    // as a test failure and gives an empty list.
    QStringList column(const QString& sql)
    {
        shell::Query q(db->connection());
        EXPECT_TRUE(q.exec(sql)) << q.errorText().toStdString();
        QStringList values;
        while (q.next())
            values.append(q.text(0));
        return values;
    }

    ScriptedInteraction io;
};

TEST_F(BulkCommandsTest, AddToABetu_MarkedTwice_KeepsOneRow)
{
    shell::Query q(db->connection());
    QString label;
    // The label receives the statement only when a row is written. Marking the same product a
    // second time leaves the label empty and a_betu still at one row.
    EXPECT_TRUE(model::AddToABetu(io, q, u"7"_s, true, &label));
    EXPECT_EQ(label, u"INSERT INTO a_betu VALUES (NULL, '7') ON DUPLICATE KEY UPDATE a_id=a_id;"_s);
    label.clear();
    EXPECT_TRUE(model::AddToABetu(io, q, u"7"_s, true, &label));
    EXPECT_TRUE(label.isEmpty());
    EXPECT_EQ(db->count(u"a_betu"_s), 1);
}

TEST_F(BulkCommandsTest, CopyToB_MovesASetNewestFirstAndEmptiesA)
{
    db->exec(u"INSERT INTO a_betu VALUES (NULL, '5'), (NULL, '3'), (NULL, '9');"_s);
    db->exec(u"INSERT INTO b_betu VALUES (NULL, '1');"_s);
    io.answerConfirm(true);
    // B is replaced, not added to. Its old row 1 is gone, A's rows arrive in reverse order of A's
    // ids (9, 3, 5), and A ends empty.
    model::copyAToB(io, db->connection());
    EXPECT_EQ(io.transcript(), (QStringList{u"confirm: Copy A betu to B betu"_s, u"message: Finished Copying DATA"_s}));
    EXPECT_EQ(column(u"SELECT a_product_id FROM b_betu ORDER BY a_id;"_s), (QStringList{u"9"_s, u"3"_s, u"5"_s}));
    EXPECT_EQ(db->count(u"a_betu"_s), 0);
}

TEST_F(BulkCommandsTest, DeleteAMarkers_AsksAsDestructiveAndEmptiesAOnlyOnYes)
{
    db->exec(u"INSERT INTO a_betu VALUES (NULL, '5'), (NULL, '3');"_s);
    // Declining leaves both markers, and the same question is asked as a destructive one each
    // time.
    io.answerConfirm(false);
    model::deleteAllAMarkers(io, db->connection());
    EXPECT_EQ(db->count(u"a_betu"_s), 2);
    io.answerConfirm(true);
    model::deleteAllAMarkers(io, db->connection());
    EXPECT_EQ(db->count(u"a_betu"_s), 0);
    EXPECT_EQ(io.transcript(), QStringList(2, u"confirm: Delete \"A\" Markers?"_s));
    EXPECT_EQ(io.destructiveQuestions(), QStringList(2, u"Delete \"A\" Markers?"_s));
}

TEST_F(BulkCommandsTest, CopyToB_EmptyA_LeavesBAsItIsAndSaysThereIsNothingToCopy)
{
    db->exec(u"INSERT INTO b_betu VALUES (NULL, '1'), (NULL, '4');"_s);
    io.answerConfirm(true);
    // With A empty, B keeps its rows 1 and 4, and the message says that nothing was copied.
    model::copyAToB(io, db->connection());
    EXPECT_EQ(io.transcript(), (QStringList{u"confirm: Copy A betu to B betu"_s,
                                            u"message: There are no \"A\" markers, so there is nothing to copy; "
                                            u"\"B\" is left as it is."_s}));
    EXPECT_EQ(column(u"SELECT a_product_id FROM b_betu ORDER BY a_id;"_s), (QStringList{u"1"_s, u"4"_s}));
}

TEST_F(BulkCommandsTest, CopyToB_InsertFailsHalfWay_KeepsAAndBUnchanged)
{
    db->exec(u"INSERT INTO a_betu VALUES (NULL, '5'), (NULL, '3'), (NULL, '9');"_s);
    db->exec(u"INSERT INTO b_betu VALUES (NULL, '1');"_s);
    // The second insert (product 3) is refused by the server.
    db->exec(u"CREATE TRIGGER refuse_b BEFORE INSERT ON b_betu FOR EACH ROW IF NEW.a_product_id = 3 THEN "
             u"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'; END IF"_s);
    io.answerConfirm(true);
    model::copyAToB(io, db->connection());
    // The transcript holds the confirmation, the refused insert and the finish message with its
    // error count. A and B are both as before, so product 9, inserted before the refused 3, is not
    // left in B.
    ASSERT_EQ(io.transcript().size(), 3);
    EXPECT_TRUE(io.transcript().at(1).startsWith(u"queryError: "_s)) << io.transcript().at(1).toStdString();
    EXPECT_TRUE(io.transcript().at(2).contains(u"There were 1 error(s)."_s));
    EXPECT_EQ(column(u"SELECT a_product_id FROM a_betu ORDER BY a_id;"_s), (QStringList{u"5"_s, u"3"_s, u"9"_s}));
    EXPECT_EQ(column(u"SELECT a_product_id FROM b_betu;"_s), QStringList{u"1"_s});
}

TEST_F(BulkCommandsTest, FlagCommands_ChangeTheFlagAndMarkTheProduct)
{
    addProduct(4);
    // The stock row addProduct made is removed so the flag commands start with none.
    db->exec(u"DELETE FROM product_raktaron;"_s);
    shell::Query q(db->connection());
    EXPECT_TRUE(model::ChangePublish(io, q, u"published"_s, u"4"_s, u"1"_s));
    EXPECT_TRUE(model::ChangePublish(io, q, u"special"_s, u"4"_s, u"1"_s));
    EXPECT_EQ(db->scalar(u"SELECT CONCAT(published, special) FROM laptop_adatbazis WHERE id='4';"_s), u"11"_s);
    EXPECT_TRUE(model::ChangeRaktaron(io, q, u"4"_s, u"1"_s));
    // Setting stock twice leaves one row, and setting it to 0 removes that row.
    EXPECT_TRUE(model::ChangeRaktaron(io, q, u"4"_s, u"1"_s));
    EXPECT_EQ(db->count(u"product_raktaron"_s, u"prod_rak_product_id='4' AND prod_rak_product_type_id='0'"_s), 1);
    EXPECT_TRUE(model::ChangeRaktaron(io, q, u"4"_s, u"0"_s));
    EXPECT_EQ(db->count(u"product_raktaron"_s), 0);
    // Every flag change also marks the product in A, yet A holds it only once.
    EXPECT_EQ(column(u"SELECT a_product_id FROM a_betu;"_s), QStringList{u"4"_s});
    EXPECT_TRUE(io.transcript().isEmpty());
}

TEST_F(BulkCommandsTest, AddToA_GuardsAndAllListedWalk)
{
    // The braced argument carries, as the messages show, whether there is a connection, how many
    // rows are listed, which row is selected and that row's id.
    productlist::addSelectedToA(io, db->connection(), {true, 0, -1, {}});
    productlist::addSelectedToA(io, db->connection(), {true, 2, -1, {}});
    productlist::addListedToA(io, db->connection(), {true, 0, -1, {}}, {});
    productlist::addListedToA(io, db->connection(), {true, 2, -1, {}}, {});
    QList<int> visited;
    // Walking three listed ids visits rows 0, 1 and 2 through the callback. It adds 8 and 2 to A
    // once each and does not add the repeated 8 again.
    productlist::addListedToA(io, db->connection(), {true, 3, 1, u"8"_s}, {u"8"_s, u"2"_s, u"8"_s},
                              [&](int row) { visited.append(row); });
    EXPECT_EQ(io.transcript(), (QStringList{u"message: There are no items listed"_s,
                                            u"message: You have not selected an item"_s,
                                            u"message: No records listed"_s, u"message: No record selected"_s,
                                            u"message: Finished"_s}));
    EXPECT_EQ(visited, (QList<int>{0, 1, 2}));
    EXPECT_EQ(column(u"SELECT a_product_id FROM a_betu ORDER BY a_id;"_s), (QStringList{u"8"_s, u"2"_s}));
}

TEST_F(BulkCommandsTest, RestoreFromPictureCsv_RebuildsBFromSerials)
{
    addProduct(1, u"1001"_s);
    addProduct(2, u"O'Hara"_s);
    // Fields are wrapped in ~, and the serial is the text before the first /. The header, a line
    // with no slash and an unknown serial are skipped. The repeated 1001 adds product 1 once, and
    // the serial with an apostrophe still finds product 2.
    const QString path = testing_support::writeTempFile(
        u"pictures01.csv"_s, "~sku~,~picture~\r\n"
                             "~1001/1001_1.jpg~,~x~\r\n"
                             "~1001/1001_2.jpg~,~x~\r\n"
                             "~O'Hara/a.jpg~\r\n"
                             "no slash here\r\n"
                             "~9999/gone.jpg~\r\n");
    io.answerFile(path);
    // The file is asked for with a *.csv filter, and B then holds the two matched products in file
    // order.
    model::restoreABetu(io, db->connection(), QString());
    EXPECT_EQ(io.transcript(), (QStringList{u"open file: *.csv"_s, u"message: Finished"_s}));
    EXPECT_EQ(column(u"SELECT a_product_id FROM b_betu ORDER BY a_id;"_s), (QStringList{u"1"_s, u"2"_s}));

    io.clear();
    // An empty file answer ends with a message saying no file was chosen.
    io.answerFile(QString());
    model::restoreABetu(io, db->connection(), QString());
    EXPECT_EQ(io.transcript().last(), u"message: You have not selected the picture output csv file."_s);
}

TEST_F(BulkCommandsTest, Delete_RemovesProductAndSideRowsButNotAccessories)
{
    addProduct(1);
    addProduct(2);
    db->exec(u"INSERT INTO fix_arak VALUES (NULL, '1', '1', '9', '9', '9');"_s); // accessory 1
    io.answerConfirm(true);
    // Deleting product 1 asks once, as a destructive question, and removes that product's type-0
    // side rows.
    EXPECT_TRUE(productlist::deleteProduct(io, db->connection(), {true, 2, 0, u"1"_s}));
    EXPECT_EQ(io.transcript(), QStringList{u"confirm: Delete Selected Record?"_s});
    EXPECT_EQ(io.destructiveQuestions(), QStringList{u"Delete Selected Record?"_s});
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s, u"id='1'"_s), 0);
    // The per-site modules are left in place, and so is the accessory with the same id.
    EXPECT_EQ(sideRows(1), 1);
    EXPECT_EQ(db->count(u"modules_hu"_s, u"mod_product_id='1'"_s), 1);
    EXPECT_EQ(db->count(u"fix_arak"_s, u"fix_product_type_id='1'"_s), 1);
    EXPECT_EQ(sideRows(2), 7);
}

TEST_F(BulkCommandsTest, Delete_FailingStepSkipsTheRest)
{
    addProduct(1);
    db->exec(u"CREATE TRIGGER refuse_fix_delete BEFORE DELETE ON fix_arak FOR EACH ROW "
             u"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'locked'"_s);
    // The steps run in a fixed order: product_categories is emptied before fix_arak is refused,
    // and no step after it runs. deleteProduct still returns true once the user has confirmed.
    io.answerConfirm(true);
    EXPECT_TRUE(productlist::deleteProduct(io, db->connection(), {true, 1, 0, u"1"_s}));
    ASSERT_EQ(io.transcript().size(), 2);
    // The error text is the failed statement with the server's message, followed by that step's
    // own explanation.
    EXPECT_EQ(io.transcript().at(1),
              u"queryError: "_s + shell::queryErrorText(u"DELETE FROM fix_arak WHERE fix_product_id='1' AND fix_product_type_id='0';"_s,
                                                         u"locked\r\rCouldn't delete assigned fix arak!"_s));
    EXPECT_EQ(db->count(u"product_categories"_s), 0); // the step before ran
    EXPECT_EQ(db->count(u"product_valuta"_s), 1);     // the steps after did not
    EXPECT_EQ(db->count(u"product_adatlap"_s), 1);
}

TEST_F(BulkCommandsTest, Delete_GuardsAndRowAfterwards)
{
    // Each call stops at its first guard: no connection, no rows listed, no selection, and a
    // declined confirmation.
    productlist::deleteProduct(io, db->connection(), {false, 3, 0, u"1"_s});
    productlist::deleteProduct(io, db->connection(), {true, 0, -1, {}});
    productlist::deleteProduct(io, db->connection(), {true, 3, -1, {}});
    io.answerConfirm(false);
    productlist::deleteProduct(io, db->connection(), {true, 3, 0, u"1"_s});
    EXPECT_EQ(io.transcript(), (QStringList{u"message: You are not connected to mysql server!"_s,
                                            u"message: There are no records in database!"_s,
                                            u"message: No record is selected!"_s,
                                            u"confirm: Delete Selected Record?"_s}));
    // Rows 0..2 listed before; 2 left afterwards.
    EXPECT_EQ(productlist::rowAfterDelete(1, 2), 1);
    EXPECT_EQ(productlist::rowAfterDelete(2, 2), 0);
    EXPECT_EQ(productlist::rowAfterDelete(0, 0), -1);
}

TEST_F(BulkCommandsTest, DeleteAll_LeavesNothingANewProductWouldInherit)
{
    addProduct(1);
    db->exec(u"INSERT INTO a_betu VALUES (NULL, '1');"_s);
    db->exec(u"INSERT INTO b_betu VALUES (NULL, '1');"_s);
    db->exec(u"INSERT INTO product_valuta VALUES (NULL, '1', '1', 'HUF');"_s);   // accessory
    db->exec(u"INSERT INTO product_adatlap VALUES (NULL, '1', '1', '1');"_s);    // accessory
    io.answerConfirm(true);
    // The question counts the whole product table, in the singular for 1 product, and it is the
    // only entry in the transcript.
    EXPECT_TRUE(productlist::deleteAllProducts(io, db->connection(), {true, 1, 0, u"1"_s}));
    EXPECT_EQ(io.transcript(), QStringList{u"confirm: Truncate DB laptop_adatbazis?\r1 product will be deleted."_s});
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s), 0);
    EXPECT_EQ(sideRows(1), 0);
    // Accessory rows of type 1 survive, while A, B and every description are emptied.
    EXPECT_EQ(db->count(u"product_valuta"_s, u"prod_val_product_type_id='1'"_s), 1);
    EXPECT_EQ(db->count(u"product_adatlap"_s, u"pa_product_type_id='1'"_s), 1);
    EXPECT_EQ(db->count(u"a_betu"_s) + db->count(u"b_betu"_s) + db->count(u"laptop_description"_s), 0);
    // Ids start again at 1.
    db->exec(u"INSERT INTO laptop_adatbazis (id) VALUES (NULL);"_s);
    EXPECT_EQ(db->scalar(u"SELECT MAX(id) FROM laptop_adatbazis;"_s), u"1"_s);
}

// Every table the schema has with a product id column, not only those the registry names:
// a laptop row (the type columns default to 0) in each, and Delete All leaves none.
TEST_F(BulkCommandsTest, DeleteAll_EmptiesTheLaptopRowsOfEveryTableWithAProductId)
{
    // Finds every non-archive column whose name ends in product_id, laptop_id or gep_id, leaving
    // out related_product_id. The doubled backslash reaches the server as \_, so the underscore is
    // matched literally rather than as any single character.
    const QStringList productTables = column(
        u"SELECT CONCAT(TABLE_NAME, '.', COLUMN_NAME) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA="_s
        + shell::sqlQuote(db->name())
        + u" AND TABLE_NAME NOT LIKE 'archive\\_%' AND COLUMN_NAME NOT LIKE '%related\\_product\\_id'"
          u" AND (COLUMN_NAME LIKE '%product\\_id' OR COLUMN_NAME LIKE '%laptop\\_id'"
          u" OR COLUMN_NAME LIKE '%gep\\_id') ORDER BY TABLE_NAME;"_s);
    // At least 15 columns are expected, so a query that finds too few fails here instead of
    // checking nothing.
    ASSERT_GE(productTables.size(), 15);
    QStringList tables;
    for (const QString& t : productTables)
        tables.append(t.section(u'.', 0, 0));
    // Not all of these tables are in touchedTables, so they are emptied here and again at the end.
    db->truncate(tables);
    addProduct(1);
    for (const QString& t : productTables)
        db->exec(u"INSERT IGNORE INTO "_s + t.section(u'.', 0, 0) + u" ("_s + t.section(u'.', 1) + u") VALUES (1);"_s);
    io.answerConfirm(true);
    EXPECT_TRUE(productlist::deleteAllProducts(io, db->connection(), {true, 1, 0, u"1"_s}));
    for (const QString& t : productTables) {
        // Delete All leaves the characteristics (jellemzok) as they are.
        if (t.startsWith(u"jellemzok."_s))
            continue;
        EXPECT_EQ(db->count(t.section(u'.', 0, 0), t.section(u'.', 1) + u"=1"_s), 0) << t.toStdString();
    }
    // Leaves no rows behind in tables the other tests do not truncate.
    db->truncate(tables);
}

TEST_F(BulkCommandsTest, DeleteAll_AsksAsDestructiveWithTheCountOfTheWholeTableNotOfTheListing)
{
    for (int id = 1; id <= 3; ++id)
        addProduct(id);
    io.answerConfirm(false);
    // The listing shows one row (a search or LIMIT); the table holds three.
    EXPECT_FALSE(productlist::deleteAllProducts(io, db->connection(), {true, 1, 0, u"1"_s}));
    // The count covers the whole table, 3 products in the plural. Declining deletes nothing, and
    // the 21 side rows are the three products' 7 each.
    const QString question = u"Truncate DB laptop_adatbazis?\r3 products will be deleted."_s;
    EXPECT_EQ(io.transcript(), QStringList{u"confirm: "_s + question});
    EXPECT_EQ(io.destructiveQuestions(), QStringList{question});
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s), 3);
    EXPECT_EQ(sideRows(1) + sideRows(2) + sideRows(3), 21);
}

TEST_F(BulkCommandsTest, DeleteAll_FailingStepSkipsTheRest)
{
    addProduct(1);
    db->exec(u"CREATE TRIGGER refuse_valuta_delete BEFORE DELETE ON product_valuta FOR EACH ROW "
             u"SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'locked'"_s);
    io.answerConfirm(true);
    productlist::deleteAllProducts(io, db->connection(), {true, 1, 0, u"1"_s});
    ASSERT_EQ(io.transcript().size(), 2);
    // modules and fix_arak were emptied before the refused valuta step, while laptop_description,
    // which comes after it, is kept.
    EXPECT_TRUE(io.transcript().at(1).endsWith(u"locked\r\rCouldn't delete assigned valuta!"_s));
    EXPECT_EQ(db->count(u"modules"_s) + db->count(u"fix_arak"_s), 0);
    EXPECT_EQ(db->count(u"laptop_description"_s), 1);
}

TEST_F(BulkCommandsTest, Archive_OneCopyFails_ThatProductKeepsEveryRowOthersAreArchived)
{
    // The description mixes an apostrophe, a backslash, double quotes and a four-byte character,
    // and it must reach the archive unchanged.
    addProduct(1, {}, u"It's a \\ \"quoted\" 😀 text"_s);
    addProduct(2);
    addProduct(3);
    // Category 10 is used by all three products and 11 by none. Category 12 is used only by an
    // accessory, which does not count as a use here.
    db->exec(u"INSERT INTO categories VALUES ('10', 'Used', '0', '-1'), ('11', 'Unused', '0', '-1');"_s);
    db->exec(u"INSERT INTO product_categories VALUES (NULL, '1', '3', '12');"_s); // accessory: not a use
    db->exec(u"INSERT INTO categories VALUES ('12', 'Accessory only', '0', '-1');"_s);
    // Only product 2's fix_arak copy is refused.
    db->exec(u"CREATE TRIGGER refuse_archive_fix BEFORE INSERT ON archive_fix_arak FOR EACH ROW "
             u"IF NEW.fix_product_id = 2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'full'; END IF"_s);
    auto progress = io.progress(u"test"_s);
    const productlist::ArchiveOutcome outcome =
        productlist::archiveProducts(io, db->connection(), {u"1"_s, u"2"_s, u"3"_s}, *progress);
    // Products 1 and 3 are archived. Product 2 keeps its row and all 7 side rows, and none of its
    // copies is left in the archive.
    EXPECT_EQ(outcome.archived, 2);
    EXPECT_EQ(outcome.failedProducts, 1);
    EXPECT_EQ(productlist::archiveFinishedText(outcome),
              u"Finished\r\rThere were 1 error(s).\r\r1 product(s) could not be archived and were kept."_s);

    EXPECT_EQ(column(u"SELECT id FROM laptop_adatbazis;"_s), QStringList{u"2"_s});
    EXPECT_EQ(sideRows(2), 7);
    EXPECT_EQ(db->count(u"archive_laptop_adatbazis"_s, u"id='2'"_s)
                  + db->count(u"archive_extra_jellemzo"_s, u"ex_product_id='2'"_s),
              0);
    EXPECT_EQ(sideRows(1) + sideRows(3), 0);
    // Two archived products give two module copies and two category copies.
    EXPECT_EQ(db->count(u"archive_modules_hu"_s), 2);
    EXPECT_EQ(db->count(u"archive_product_categories"_s), 2);
    EXPECT_EQ(db->scalar(u"SELECT lt_description FROM archive_laptop_description WHERE lt_laptop_id='1';"_s),
              u"It's a \\ \"quoted\" 😀 text"_s);
    // Category 10 is still used by product 2, which stays; 11 and 12 have no laptop.
    EXPECT_EQ(column(u"SELECT cat_id FROM categories;"_s), QStringList{u"10"_s});
    // All three categories are copied to the archive, but only the unused ones are removed from
    // categories.
    EXPECT_EQ(db->count(u"archive_categories"_s), 3);
}

// The archive names every column it copies; one of them is `3g`.
// The server reads `3g` unquoted as well, but a column name is never left to chance:
// the copy names every column in backticks.
TEST_F(BulkCommandsTest, Archive_ValueInTheColumn3g_IsArchived)
{
    addProduct(1);
    db->exec(u"UPDATE laptop_adatbazis SET `3g`='1|HSPA+ 3G|1' WHERE id=1;"_s);
    auto progress = io.progress(u"test"_s);
    const productlist::ArchiveOutcome outcome =
        productlist::archiveProducts(io, db->connection(), {u"1"_s}, *progress);
    EXPECT_EQ(outcome.archived, 1) << io.transcript().join(u'\n').toStdString();
    // The pipe-separated value reaches the archive, and the product leaves the main table.
    EXPECT_EQ(db->scalar(u"SELECT `3g` FROM archive_laptop_adatbazis WHERE id=1;"_s), u"1|HSPA+ 3G|1"_s);
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s), 0);
    // The copy statement appears in the transcript, where its column list can be checked for
    // backticks.
    const QStringList copies = io.transcript().filter(u"INSERT INTO archive_laptop_adatbazis ("_s);
    ASSERT_EQ(copies.size(), 1) << io.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(copies.first().contains(u"(`id`, `sorszam`, "_s) && copies.first().contains(u", `3g`, "_s))
        << copies.first().toStdString();
}

// Each product moves in one transaction: a delete the server refuses leaves that product
// whole where it was, with no archive copy.
TEST_F(BulkCommandsTest, Archive_DeleteRefused_ThatProductStaysInOneTableOnly)
{
    addProduct(1);
    addProduct(2);
    db->exec(u"CREATE TRIGGER refuse_product_delete BEFORE DELETE ON laptop_adatbazis FOR EACH ROW "
             u"IF OLD.id = 2 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'in use'; END IF"_s);
    auto progress = io.progress(u"test"_s);
    const productlist::ArchiveOutcome outcome =
        productlist::archiveProducts(io, db->connection(), {u"1"_s, u"2"_s}, *progress);
    // Product 1, whose delete is not refused, still moves in full.
    EXPECT_EQ(outcome.archived, 1);
    EXPECT_EQ(outcome.failedProducts, 1);
    EXPECT_EQ(column(u"SELECT id FROM laptop_adatbazis;"_s), QStringList{u"2"_s});
    EXPECT_EQ(sideRows(2), 7);
    EXPECT_EQ(db->count(u"archive_laptop_adatbazis"_s, u"id='2'"_s)
                  + db->count(u"archive_fix_arak"_s, u"fix_product_id='2'"_s)
                  + db->count(u"archive_product_categories"_s, u"prod_cat_product_id='2'"_s),
              0);
    EXPECT_EQ(sideRows(1), 0);
    EXPECT_EQ(db->count(u"archive_laptop_adatbazis"_s, u"id='1'"_s), 1);
}

// A run that stopped between a product's copies and its deletes left it in both
// tables; the next run finishes the move. A different row under an archived key is
// never overwritten: that product is kept.
TEST_F(BulkCommandsTest, Archive_ProductAlreadyCopied_MoveIsFinishedUnlessTheCopyDiffers)
{
    addProduct(1);
    addProduct(2);
    // Product 1 is half moved by hand: its main row and its fix_arak row are already in the
    // archive. Product 2 already has a different archive row under its id.
    db->exec(u"INSERT INTO archive_laptop_adatbazis SELECT * FROM laptop_adatbazis WHERE id=1;"_s);
    db->exec(u"INSERT INTO archive_fix_arak SELECT * FROM fix_arak WHERE fix_product_id=1;"_s);
    db->exec(u"INSERT INTO archive_laptop_adatbazis (id, sorszam, nev) VALUES (2, 'OLD', 'Another product');"_s);
    auto progress = io.progress(u"test"_s);
    const productlist::ArchiveOutcome outcome =
        productlist::archiveProducts(io, db->connection(), {u"1"_s, u"2"_s}, *progress);
    EXPECT_EQ(outcome.archived, 1);
    EXPECT_EQ(outcome.failedProducts, 1);
    EXPECT_EQ(column(u"SELECT id FROM laptop_adatbazis;"_s), QStringList{u"2"_s});
    EXPECT_EQ(sideRows(1), 0);
    EXPECT_EQ(db->count(u"archive_laptop_adatbazis"_s, u"id='1'"_s), 1);
    // The fix_arak row that was already copied is not doubled, and rows not yet copied, such as
    // modules_hu, are added.
    EXPECT_EQ(db->count(u"archive_fix_arak"_s, u"fix_product_id='1'"_s), 1);
    EXPECT_EQ(db->count(u"archive_modules_hu"_s, u"mod_product_id='1'"_s), 1);
    EXPECT_EQ(sideRows(2), 7);
    // The differing archive row stays as it was, and the one error names the table and the id.
    EXPECT_EQ(db->scalar(u"SELECT nev FROM archive_laptop_adatbazis WHERE id=2;"_s), u"Another product"_s);
    const QStringList errors = io.transcript().filter(u"queryError: "_s);
    ASSERT_EQ(errors.size(), 1) << io.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(errors.first().contains(u"archive_laptop_adatbazis already holds a different row with id 2"_s));
}

// A category is deleted only once its archive copy is there.
TEST_F(BulkCommandsTest, Archive_CategoryCopyFails_CategoryIsKept)
{
    addProduct(1);
    db->exec(u"INSERT INTO categories VALUES ('10', 'Used by 1', '0', '-1'), ('11', 'Unused', '0', '-1'), "
             u"('12', 'Unused too', '0', '-1');"_s);
    // Only the copy of category 11 is refused.
    db->exec(u"CREATE TRIGGER refuse_archive_category BEFORE INSERT ON archive_categories FOR EACH ROW "
             u"IF NEW.cat_id = 11 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'full'; END IF"_s);
    auto progress = io.progress(u"test"_s);
    const productlist::ArchiveOutcome outcome = productlist::archiveProducts(io, db->connection(), {u"1"_s}, *progress);
    // The product still counts as archived, and the refused category adds one error and stays.
    // Category 12 is copied and removed, while 10, used by the archived product, is copied and
    // kept.
    EXPECT_EQ(outcome.archived, 1);
    EXPECT_EQ(outcome.errors, 1);
    EXPECT_EQ(column(u"SELECT cat_id FROM categories ORDER BY cat_id;"_s), (QStringList{u"10"_s, u"11"_s}));
    EXPECT_EQ(column(u"SELECT cat_id FROM archive_categories ORDER BY cat_id;"_s), (QStringList{u"10"_s, u"12"_s}));
}

TEST_F(BulkCommandsTest, Archive_CategoryOfTheArchivedProductSurvivesTheRun)
{
    addProduct(1);
    db->exec(u"INSERT INTO categories VALUES ('10', 'Only product 1', '0', '-1');"_s);
    io.answerConfirm(true);
    // The ids come from a callback, and an empty list stops at a message before any work.
    productlist::archiveCommand(io, db->connection(), [] { return QStringList{u"1"_s}; });
    EXPECT_EQ(io.transcript().first(), u"progress: Progress (Arvhiving products...)"_s);
    EXPECT_TRUE(io.transcript().contains(u"log: IDS Found: 1"_s));
    EXPECT_EQ(io.transcript().last(), u"message: Finished"_s);
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s), 0);
    // The archived product's category is copied to the archive but also stays in categories.
    EXPECT_EQ(db->count(u"categories"_s), 1);
    EXPECT_EQ(db->count(u"archive_categories"_s), 1);
    io.clear();
    productlist::archiveCommand(io, db->connection(), [] { return QStringList{}; });
    EXPECT_EQ(io.transcript().last(), u"message: No records selected!"_s);
}

TEST_F(BulkCommandsTest, ArchiveUnusedCategories_MovesThenDeletesCategoriesNoProductUses)
{
    db->exec(u"INSERT INTO categories VALUES ('10', 'Laptop', '0', '-1'), ('11', 'Tablet', '0', '-1'), "
             u"('12', 'Bag', '0', '-1');"_s);
    // Category 10 has a laptop, 12 only an accessory, and 11 nothing at all. In this command an
    // accessory counts as a use, so only 11 is moved and deleted.
    db->exec(u"INSERT INTO product_categories VALUES (NULL, '0', '1', '10'), (NULL, '1', '5', '12');"_s);
    io.answerConfirm(true);
    io.answerConfirm(true);
    EXPECT_EQ(productlist::archiveUnusedCategories(io, db->connection()), 0);
    EXPECT_TRUE(io.transcript().contains(u"confirm: Do you want to first move (1db) than delete (1db) categories?"_s));
    EXPECT_TRUE(io.transcript().contains(u"log: Moving category: 11"_s));
    EXPECT_EQ(io.transcript().last(), u"message: Finished"_s);
    EXPECT_EQ(column(u"SELECT cat_id FROM categories ORDER BY cat_id;"_s), (QStringList{u"10"_s, u"12"_s}));
    EXPECT_EQ(db->scalar(u"SELECT cat_category_name FROM archive_categories WHERE cat_id='11';"_s), u"Tablet"_s);
}

TEST_F(BulkCommandsTest, InitiateAdatlap_OnlyMissingCountsWhatItAdds)
{
    addProduct(1);
    addProduct(2);
    db->exec(u"DELETE FROM product_adatlap WHERE pa_product_id='2';"_s);
    io.answerConfirm(true);
    // With only-missing set, product 2 alone gets a datasheet row, and the finish message counts
    // it. A second run walks both products and adds 0.
    EXPECT_EQ(productlist::initiateAdatlap(io, db->connection(), true), 1);
    EXPECT_EQ(io.transcript().last(), u"message: Finished\rAdded: 1 items"_s);
    io.answerConfirm(true);
    EXPECT_EQ(productlist::initiateAdatlap(io, db->connection(), true), 0);
    EXPECT_EQ(io.transcript().last(), u"message: Finished\rAdded: 0 items"_s);
    EXPECT_TRUE(io.transcript().contains(u"progress: Progress | 2 of 2"_s));

    io.answerConfirm(true);
    // The All run returns 2 and ends without a count, and afterwards both products have a row with
    // pa_adatlap 1 of type 0.
    EXPECT_EQ(productlist::initiateAdatlap(io, db->connection(), false), 2);
    EXPECT_EQ(io.transcript().last(), u"message: Finished"_s);
    EXPECT_EQ(db->count(u"product_adatlap"_s, u"pa_adatlap='1' AND pa_product_type_id='0'"_s), 2);
    // Only "All" empties the table first.
    EXPECT_EQ(io.destructiveQuestions(), QStringList{u"Initiate table product_adatlap?"_s});
}

TEST_F(BulkCommandsTest, StockCleanUp_OnlyWithTheAccessWord)
{
    addProduct(1);
    addProduct(2);
    db->exec(u"UPDATE laptop_adatbazis SET published='1' WHERE id='2';"_s);
    // The first answer is refused and changes nothing, and the second one is accepted.
    io.answerText(u"tulip"_s);
    productlist::cleanUpUnpublishedStock(io, db->connection());
    EXPECT_EQ(db->count(u"product_raktaron"_s), 2);
    io.answerText(u"tulip_stem"_s);
    productlist::cleanUpUnpublishedStock(io, db->connection());
    EXPECT_EQ(io.transcript(),
              (QStringList{u"ask: Magic Box | Please Input Magic Word to verify your identity | "_s,
                           u"ask: Magic Box | Please Input Magic Word to verify your identity | "_s,
                           u"message: Finished"_s}));
    // Only the stock row of unpublished product 1 is removed, while published product 2 keeps its
    // row.
    EXPECT_EQ(column(u"SELECT prod_rak_product_id FROM product_raktaron;"_s), QStringList{u"2"_s});
}

} // namespace
