/*
 * Tests moving archived products back into the live tables. SetUp empties the product, category
 * and marker tables, plus every side table that model::sideTables() archives together with its
 * archive_ copy. It then seeds a category chain 12 → 11 → 10 and a separate root 20. snapshot
 * gathers all of a product's live rows plus the category table; archivedRows counts the rows
 * across every archive table. archive and unarchive call the library functions with a progress
 * from the scripted interaction. Each test archives first, then unarchives, and compares
 * snapshots, outcome lists and row counts.
 */
#include <gtest/gtest.h>

#include "model/side_tables.h"
#include "productlist/archive.h"
#include "productlist/unarchive.h"
#include "shell/catalogue_lock.h"
#include "shell/sql_text.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::ScriptedInteraction;

namespace {

class UnarchiveTest : public testing_support::DatabaseSuite<UnarchiveTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        QStringList tables{u"laptop_adatbazis"_s, u"archive_laptop_adatbazis"_s, u"categories"_s,
                           u"archive_categories"_s, u"a_betu"_s, u"b_betu"_s};
        // Only side tables whose archive kind is not None have an archive_ copy, so only those are
        // emptied.
        for (const model::SideTable& t : model::sideTables()) {
            if (t.archive != model::SideRows::None)
                tables << t.name << u"archive_"_s + t.name;
        }
        db->truncate(tables);
        // The last value links each category to the one above it, -1 for a root. Products get
        // linked to the whole chain 12, 11, 10.
        db->exec(u"INSERT INTO categories VALUES (10, 'Laptop', 0, -1), (11, 'HP Laptop', 1, 10), "
                 u"(12, 'HP ProBook', 2, 11), (20, 'Shared', 0, -1);"_s);
    }

    // A laptop with a row in every archived side table; its serial S<id>.
    void addProduct(int id)
    {
        const QString q = shell::sqlQuote(id);
        // The name holds a doubled quote, a backslash and a four-byte UTF-8 character, so the copy
        // back must keep escapes and the full character set.
        db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, nev, `3g`, netto_darabar, published) VALUES ("_s + q
                 + u", 'S"_s + QString::number(id) + u"', 'It''s \\\\ 😀', '1|HSPA|1', '299', '1');"_s);
        db->exec(u"INSERT INTO fix_arak VALUES (NULL, "_s + q + u", '0', '1', '2', '3');"_s);
        db->exec(u"INSERT INTO product_valuta VALUES (NULL, '0', "_s + q + u", 'EUR');"_s);
        db->exec(u"INSERT INTO extra_jellemzo VALUES (NULL, 'hu', 'x', '0', "_s + q + u");"_s);
        db->exec(u"INSERT INTO laptop_description (lt_laptop_id, lt_description) VALUES ("_s + q + u", 'long');"_s);
        db->exec(u"INSERT INTO product_adatlap VALUES (NULL, "_s + q + u", '0', '1');"_s);
        for (const char* site : {"hu", "sk", "cz"})
            db->exec(u"INSERT INTO modules_"_s + QString::fromLatin1(site)
                     + u" (mod_product_type_id, mod_product_id, mod_text) VALUES ('0', "_s + q + u", 'm');"_s);
        db->exec(u"INSERT INTO product_blogs (prod_blog_blog_id, prod_blog_product_type_id, prod_blog_product_id) "
                 u"VALUES (5, '0', "_s + q + u");"_s);
        // Four category links: the whole chain 12, 11, 10, plus the unrelated root 20.
        db->exec(u"INSERT INTO product_categories VALUES (NULL, '0', "_s + q + u", 12), (NULL, '0', "_s + q
                 + u", 11), (NULL, '0', "_s + q + u", 10), (NULL, '0', "_s + q + u", 20);"_s);
    }

    // Everything of the product in the live tables, and the category tree.
    QString snapshot(int id)
    {
        const QString q = shell::sqlQuote(id);
        // Side rows are ordered by each table's key, so equal data gives equal text whatever order
        // the rows come back in.
        QStringList parts{db->rows(u"SELECT * FROM laptop_adatbazis WHERE id="_s + q + u";"_s)};
        for (const model::SideTable& t : model::sideTables()) {
            if (t.archive != model::SideRows::None)
                parts.append(t.name + u": "_s
                             + db->rows(u"SELECT * FROM "_s + t.name + u" WHERE "_s + t.productColumn + u"="_s + q
                                        + u" ORDER BY "_s + t.key + u";"_s));
        }
        // The whole category table is included, so restored categories and their parents take part
        // in the comparison.
        parts.append(db->rows(u"SELECT * FROM categories ORDER BY cat_id;"_s));
        return parts.join(u'\n');
    }

    int archivedRows()
    {
        int n = db->count(u"archive_laptop_adatbazis"_s);
        for (const model::SideTable& t : model::sideTables()) {
            if (t.archive != model::SideRows::None)
                n += db->count(u"archive_"_s + t.name);
        }
        return n;
    }

    productlist::UnarchiveOutcome unarchive(const QStringList& ids)
    {
        auto progress = io.progress(u"test"_s);
        return productlist::unarchiveProducts(io, db->connection(), ids, *progress);
    }

    void archive(const QStringList& ids)
    {
        auto progress = io.progress(u"test"_s);
        const productlist::ArchiveOutcome outcome = productlist::archiveProducts(io, db->connection(), ids, *progress);
        // An ASSERT in a void helper only leaves the helper; the test itself goes on.
        ASSERT_EQ(outcome.archived, ids.size());
    }

    ScriptedInteraction io;
};

TEST_F(UnarchiveTest, ArchiveThenUnarchive_GivesBackTheSameRowsAndMarksTheProduct)
{
    addProduct(1);
    addProduct(2);
    const QString before = snapshot(1);
    archive({u"1"_s, u"2"_s});
    // The categories only these products used go with the next archive run.
    db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam) VALUES (3, 'S3');"_s);
    archive({u"3"_s});
    // After product 3's archive run no live product is left, so the whole tree, root 20 and the
    // parents included, must be gone.
    ASSERT_EQ(db->count(u"categories"_s), 0);

    const productlist::UnarchiveOutcome outcome = unarchive({u"1"_s});
    EXPECT_EQ(outcome.restored, QStringList{u"1"_s}) << io.transcript().join(u'\n').toStdString();
    EXPECT_EQ(outcome.errors, 0);
    // Its categories came back from the archive's copies, parents included.
    EXPECT_EQ(snapshot(1), before);
    // A restored product is marked with "A".
    EXPECT_EQ(db->rows(u"SELECT a_product_id FROM a_betu;"_s), u"1"_s);
    // Products 2 and 3 are left in the archive, and archiving 1 again works.
    EXPECT_EQ(db->rows(u"SELECT id FROM archive_laptop_adatbazis ORDER BY id;"_s), u"2;3"_s);
    // Product 1 is archived again after its round trip, then all three come back in one call.
    // Every archive table ends empty and product 1's snapshot matches the original.
    archive({u"1"_s});
    EXPECT_EQ(unarchive({u"1"_s, u"2"_s, u"3"_s}).restored, (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    EXPECT_EQ(archivedRows(), 0);
    EXPECT_EQ(snapshot(1), before);
}

// An id or a serial that a live product took meanwhile: told, and the product stays
// whole in the archive; the others come back. A side row's key taken meanwhile comes
// back under a new key.
TEST_F(UnarchiveTest, IdOrSerialTakenMeanwhile_IsToldAndSkipped)
{
    for (int id = 1; id <= 4; ++id)
        addProduct(id);
    archive({u"1"_s, u"2"_s, u"3"_s, u"4"_s});
    // All four products were built alike, so each owns the same share of the archived rows.
    const int archivedPerProduct = archivedRows() / 4;
    // Id 1 is taken by a new product, and serial S2 by product 9. Below, the key of product 3's
    // archived fix_arak row is given to one of product 9's rows.
    db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam) VALUES (1, 'NEW'), (9, 'S2');"_s);
    const QString takenKey = db->scalar(u"SELECT MIN(fix_id) FROM archive_fix_arak WHERE fix_product_id=3;"_s);
    db->exec(u"INSERT INTO fix_arak VALUES ("_s + takenKey + u", 9, '0', '7', '7', '7');"_s);

    // Id 5 was never archived, so it goes to notArchived rather than skipped.
    const productlist::UnarchiveOutcome outcome = unarchive({u"1"_s, u"2"_s, u"3"_s, u"5"_s});
    EXPECT_EQ(outcome.restored, QStringList{u"3"_s});
    EXPECT_EQ(outcome.notArchived, QStringList{u"5"_s});
    EXPECT_EQ(outcome.skipped,
              (QStringList{productlist::texts::idTakenText(u"1"_s),
                           productlist::texts::serialTakenText(u"2"_s, u"S2"_s, u"9"_s)}));
    EXPECT_EQ(outcome.skipped.at(0), u"id 1 is taken by a product of the catalogue; product 1 stays in the archive"_s);
    // Products 1 and 2 stay whole and 4 was not asked for, so three products' rows remain
    // archived.
    EXPECT_EQ(archivedRows(), 3 * archivedPerProduct);
    // "3|1;9|7": product 3's row came back under a new key with its own value, and product 9's row
    // kept the taken key.
    EXPECT_EQ(db->rows(u"SELECT fix_product_id, fix_ar_hu FROM fix_arak ORDER BY fix_product_id;"_s),
              u"3|1;9|7"_s);
    // The live product 1 is the new one, which has no name.
    EXPECT_EQ(db->scalar(u"SELECT nev FROM laptop_adatbazis WHERE id=1;"_s), QString());
    // The finished text joins the count, the notArchived lines and the skipped lines with carriage
    // returns.
    EXPECT_EQ(productlist::unarchiveFinishedText(outcome),
              u"Unarchived 1 product(s).\rno archived product with id 5\r"_s + outcome.skipped.join(u'\r'));
}

// A failing statement undoes that product's move alone.
TEST_F(UnarchiveTest, RefusedCopy_LeavesThatProductWholeInTheArchive)
{
    addProduct(1);
    addProduct(2);
    archive({u"1"_s, u"2"_s});
    // The trigger refuses only product 1's insert into modules_cz. It is dropped right after the
    // call, because emptying the tables in the next SetUp does not remove triggers.
    db->exec(u"CREATE TRIGGER refuse_modules_back BEFORE INSERT ON modules_cz FOR EACH ROW "
             u"IF NEW.mod_product_id = 1 THEN SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'full'; END IF"_s);
    const productlist::UnarchiveOutcome outcome = unarchive({u"1"_s, u"2"_s});
    db->exec(u"DROP TRIGGER refuse_modules_back;"_s);
    EXPECT_EQ(outcome.restored, QStringList{u"2"_s});
    // Product 1's rows in fix_arak and modules_hu are still archived and absent from the live
    // tables, so the copies made for other tables were undone as well.
    EXPECT_EQ(outcome.failedProducts, 1);
    EXPECT_EQ(db->rows(u"SELECT id FROM laptop_adatbazis;"_s), u"2"_s);
    EXPECT_EQ(db->count(u"fix_arak"_s, u"fix_product_id=1"_s), 0);
    EXPECT_EQ(db->count(u"archive_fix_arak"_s, u"fix_product_id=1"_s), 1);
    EXPECT_EQ(db->count(u"archive_modules_hu"_s, u"mod_product_id=1"_s), 1);
}

TEST_F(UnarchiveTest, AnotherWriterHoldsTheCatalogue_NothingMoves)
{
    addProduct(1);
    archive({u"1"_s});
    // The test's own connection holds the catalogue as the Fix writer, so unarchive names FIX in
    // refused and moves nothing. The lock is released when held goes out of scope.
    const shell::CatalogueLock held(db->connection(), shell::CatalogueWriter::Fix);
    ASSERT_TRUE(held.isHeld());
    const productlist::UnarchiveOutcome outcome = unarchive({u"1"_s});
    EXPECT_TRUE(outcome.refused.contains(u"FIX"_s)) << outcome.refused.toStdString();
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s), 0);
}

} // namespace
