/*
 * Tests the counters and the copier for a product's side records, which are spread over many
 * tables. Each counter returns its count as text, "0" when its table or the connection is missing.
 * countSideRecords runs all ten in button order and marks the set incomplete when any count fails.
 * copySideRecords copies product 7's rows to a temporary id, reporting a failing copier and
 * carrying on with the rest. The count suite seeds its rows once, so a test that renames a table
 * must rename it back; the copy suite empties the side tables before each test.
 */
#include <gtest/gtest.h>

#include "editing/side_records.h"
#include "shell/connection.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::ScriptedInteraction;

namespace {

// Every table the copier writes to; all are emptied before each copy test.
const QStringList sideTables{u"product_categories"_s, u"product_blogs"_s,   u"extra_jellemzo"_s,
                             u"modules"_s,            u"modules_hu"_s,      u"modules_sk"_s,
                             u"modules_cz"_s,         u"product_custom_fields"_s, u"jellemzok"_s,
                             u"laptop_description"_s, u"related_products"_s, u"related_categories"_s,
                             u"parameters"_s};

class SideRecordCountTest : public testing_support::DatabaseSuite<SideRecordCountTest> {
protected:
    // Rows are inserted once for the whole suite, so every count test reads the same data.
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        if (!db->ok())
            return;
        // Product 7; product 8 and rows of product type 1 show what must not be counted.
        db->exec(u"INSERT INTO product_categories VALUES (NULL, '0', '7', '10'), (NULL, '0', '7', '11'), "
                 u"(NULL, '0', '7', '12'), (NULL, '1', '7', '13'), (NULL, '0', '8', '10');"_s);
        db->exec(u"INSERT INTO product_blogs VALUES (NULL, '1', '0', '7', 'a'), (NULL, '2', '1', '7', 'b');"_s);
        db->exec(u"INSERT INTO extra_jellemzo VALUES (NULL, 'HU', 'x', '0', '7'), (NULL, 'SK', 'y', '1', '7'), "
                 u"(NULL, 'HU', 'z', '0', '8');"_s);
        db->exec(u"INSERT INTO modules_hu VALUES (NULL, 'top', 'a', '1', 't', '0', '7'), "
                 u"(NULL, 'top', 'b', '1', 't', '0', '7'), (NULL, 'bottom', 'c', '1', 't', '0', '7');"_s);
        db->exec(u"INSERT INTO modules_cz VALUES (NULL, 'top', 'a', '1', 't', '0', '7'), "
                 u"(NULL, 'top', 'b', '1', 't', '0', '7');"_s);
        db->exec(u"INSERT INTO modules VALUES (NULL, 'top', 'old', '1', 't', '0', '7');"_s);
        db->exec(u"INSERT INTO product_custom_fields VALUES (NULL, '1', '0', 'RAM', '7', 'hu'), "
                 u"(NULL, '2', '0', 'CPU', '7', 'sk'), (NULL, '3', '1', 'X', '7', 'hu');"_s);
        db->exec(u"INSERT INTO jellemzok VALUES (NULL, '7', 'none', '0', '0', 'a', 'b'), "
                 u"(NULL, '7', 'HU', '0', '0', 'c', 'd');"_s);
        db->exec(u"INSERT INTO laptop_description VALUES (NULL, '7', 'HU', 'x', 'LD'), (NULL, '7', 'SK', 'y', 'SD');"_s);
        db->exec(u"INSERT INTO related_products VALUES (NULL, '7', '0', '3', '0', 'Other');"_s);
        db->exec(u"INSERT INTO related_categories VALUES (NULL, '7', '0', '5', '0', 'Gamer'), "
                 u"(NULL, '7', '1', '6', '0', 'X');"_s);
        db->exec(u"INSERT INTO parameters VALUES (NULL, '7', '0', 'k', 'v'), (NULL, '7', '0', 'k2', 'v'), "
                 u"(NULL, '7', '1', 'k', 'v');"_s);
    }
};

using CountFunction = QString (*)(shell::Connection&, const QString&);

// One counter with its expected count for product 7, and the table whose loss it must survive.
struct CountCase {
    const char* name;
    CountFunction count;
    const char* expected;
    const char* brokenTable;    // renamed away for the second check
    const char* expectedBroken; // what the count gives then
};

TEST_F(SideRecordCountTest, EachCountOnItsTableAndWithItsTableGone)
{
    // Traced for product 7: categories count 3 of 4 rows, leaving out type 1. Extra features count
    // both the type-0 and type-1 rows. Modules add 3 from modules_hu and 2 from modules_cz,
    // ignoring the table without a suffix. Categories2 is 3 category rows plus the 1 type-0
    // related category.
    const CountCase cases[] = {
        {"CountAssignedCategories", editing::CountAssignedCategories, "3", "product_categories", "0"},
        {"CountAssignedBlogs", editing::CountAssignedBlogs, "1", "product_blogs", "0"},
        {"CountAssignedExtraJellemzok", editing::CountAssignedExtraJellemzok, "2", "extra_jellemzo", "0"},
        // The three site tables add up; one that cannot be read adds nothing.
        {"CountAssignedModules", editing::CountAssignedModules, "5", "modules_hu", "2"},
        {"CountAssignedCustomFields", editing::CountAssignedCustomFields, "2", "product_custom_fields", "0"},
        {"CountAssignedExtraProperties", editing::CountAssignedExtraProperties, "1", "jellemzok", "0"},
        {"CountAssignedDescriptions", editing::CountAssignedDescriptions, "2", "laptop_description", "0"},
        {"CountAssignedRelatedProducts", editing::CountAssignedRelatedProducts, "1", "related_products", "0"},
        // Related categories together with the category assignments.
        {"CountAssignedCategories2", editing::CountAssignedCategories2, "4", "related_categories", "3"},
        {"CountAssignedParameters", editing::CountAssignedParameters, "2", "parameters", "0"},
    };
    for (const CountCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.count(db->connection(), u"7"_s), QString::fromUtf8(c.expected));
        // Product 9 has no rows anywhere, so each count must give the text "0", not an empty
        // string.
        EXPECT_EQ(c.count(db->connection(), u"9"_s), u"0"_s);
        const QString table = QString::fromUtf8(c.brokenTable);
        // The table is renamed back after the checks, so the later cases and tests still find the
        // seeded rows.
        db->exec(u"RENAME TABLE "_s + table + u" TO gone;"_s);
        EXPECT_EQ(c.count(db->connection(), u"7"_s), QString::fromUtf8(c.expectedBroken));
        const editing::SideRecordCounts all = editing::countSideRecords(db->connection(), u"7"_s);
        // One unreadable table is enough to mark the whole set incomplete.
        EXPECT_FALSE(all.complete);
        db->exec(u"RENAME TABLE gone TO "_s + table + u";"_s);
    }
    // The category assignments gone leave the related categories.
    db->exec(u"RENAME TABLE product_categories TO gone;"_s);
    // Only the single type-0 related category is left to count.
    EXPECT_EQ(editing::CountAssignedCategories2(db->connection(), u"7"_s), u"1"_s);
    db->exec(u"RENAME TABLE gone TO product_categories;"_s);
}

TEST_F(SideRecordCountTest, AllTenInButtonOrderAndNothingWithoutAConnection)
{
    const editing::SideRecordCounts all = editing::countSideRecords(db->connection(), u"7"_s);
    EXPECT_TRUE(all.complete);
    QStringList lines;
    // Each entry carries the counter's name and its text result, so order and values are checked
    // together.
    for (const editing::SideRecordCount& c : all.counts)
        lines.append(c.function + u'=' + c.count);
    EXPECT_EQ(lines, (QStringList{u"CountAssignedCategories=3"_s, u"CountAssignedBlogs=1"_s,
                                  u"CountAssignedExtraJellemzok=2"_s, u"CountAssignedModules=5"_s,
                                  u"CountAssignedCustomFields=2"_s, u"CountAssignedExtraProperties=1"_s,
                                  u"CountAssignedDescriptions=2"_s, u"CountAssignedRelatedProducts=1"_s,
                                  u"CountAssignedCategories2=4"_s, u"CountAssignedParameters=2"_s}));

    shell::Connection down; // never opened
    // Without a connection a count still gives "0", and the set is reported incomplete.
    EXPECT_EQ(editing::CountAssignedModules(down, u"7"_s), u"0"_s);
    EXPECT_FALSE(editing::countSideRecords(down, u"7"_s).complete);
    // An id is a value like any other: a quote in it cannot change the statement.
    EXPECT_EQ(editing::CountAssignedCategories(db->connection(), u"x' OR '1'='1"_s), u"0"_s);
}

class SideRecordCopyTest : public testing_support::DatabaseSuite<SideRecordCopyTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        db->truncate(sideTables);
    }
    // Rows of a table under the temporary id, oldest key first, without the key.
    static QString copies(const QString& table, const QString& columns, const QString& idColumn)
    {
        // The rows come back as in the expected strings: values joined by "|", rows by ";", and
        // empty when nothing matches. The replace acts only on the last literal, putting the
        // table's key in place of "ORDER BY 1".
        return db->rows(u"SELECT "_s + columns + u" FROM "_s + table + u" WHERE "_s + idColumn
                        + u"='-42' ORDER BY 1;"_s.replace(u"ORDER BY 1"_s, u"ORDER BY "_s + keyOf(table)));
    }
    static QString keyOf(const QString& table)
    {
        // A table not named here, such as related_products, uses rel_id.
        if (table == u"product_categories"_s)
            return u"prod_cat_id"_s;
        if (table == u"extra_jellemzo"_s)
            return u"ex_id"_s;
        if (table.startsWith(u"modules"_s))
            return u"mod_id"_s;
        if (table == u"product_custom_fields"_s)
            return u"pcf_id"_s;
        if (table == u"product_blogs"_s)
            return u"prod_blog_id"_s;
        return u"rel_id"_s;
    }
    ScriptedInteraction io;
};

TEST_F(SideRecordCopyTest, CloneGetsTheRowsInOrderWithQuotesIntact)
{
    // Keys out of step with the values, so the order copied shows. Rows come from the
    // list statement in its index's order: the keys' here, but the category pair's
    // for product_categories (a set: its order carries nothing).
    db->exec(u"INSERT INTO product_categories VALUES (5, '0', '7', '30'), (6, '1', '7', '99'), "
             u"(7, '0', '7', '10'), (8, '0', '8', '11');"_s);
    // The escaped text holds a quote, a double quote and a backslash, and all must reach the copy
    // unchanged.
    db->exec(u"INSERT INTO extra_jellemzo VALUES (NULL, 'ALL', 'második', '0', '7'), "
             u"(NULL, 'SK', 'type 1', '1', '7'), (NULL, 'HU', 'Apple\\'s 15\\\" C:\\\\x', '0', '7');"_s);
    db->exec(u"INSERT INTO modules_hu VALUES (NULL, 'bottom', 'b', '1', 'y', '0', '7'), "
             u"(NULL, 'top', 'It\\'s', '0', '<b>x</b>', '0', '7');"_s);
    db->exec(u"INSERT INTO modules_cz VALUES (NULL, 'top', 'cz', '1', 'z', '0', '7');"_s);
    // The table without a site suffix is never copied, so its expected copy is empty.
    db->exec(u"INSERT INTO modules VALUES (NULL, 'top', 'old table', '1', 'z', '0', '7');"_s);
    db->exec(u"INSERT INTO product_custom_fields VALUES (NULL, '4', '0', 'O\\'Neil', '7', 'hu'), "
             u"(NULL, '2', '0', 'CPU', '7', 'sk');"_s);
    db->exec(u"INSERT INTO product_blogs VALUES (NULL, '3', '0', '7', 'Why \\'gamer\\'?');"_s);
    db->exec(u"INSERT INTO related_products VALUES (NULL, '7', '0', '4', '0', 'Other'), "
             u"(NULL, '7', '1', '3', '1', 'Dell\\'s bag');"_s);

    shell::Query query(db->connection());
    editing::copySideRecords(query, io, u"7"_s, u"-42"_s);
    EXPECT_EQ(io.transcript(), QStringList{});

    EXPECT_EQ(copies(u"product_categories"_s, u"prod_cat_type_id, prod_cat_category_id"_s, u"prod_cat_product_id"_s),
              u"0|10;0|30"_s);
    EXPECT_EQ(copies(u"extra_jellemzo"_s, u"ex_site, ex_text, ex_product_type_id"_s, u"ex_product_id"_s),
              u"ALL|második|0;HU|Apple's 15\" C:\\x|0"_s);
    EXPECT_EQ(copies(u"modules_hu"_s, u"mod_position, mod_box_caption, mod_box_caption_visible, mod_text, "
                                      u"mod_product_type_id"_s,
                     u"mod_product_id"_s),
              u"bottom|b|1|y|0;top|It's|0|<b>x</b>|0"_s);
    EXPECT_EQ(copies(u"modules_cz"_s, u"mod_box_caption"_s, u"mod_product_id"_s), u"cz"_s);
    EXPECT_EQ(copies(u"modules_sk"_s, u"mod_box_caption"_s, u"mod_product_id"_s), u""_s);
    EXPECT_EQ(copies(u"modules"_s, u"mod_box_caption"_s, u"mod_product_id"_s), u""_s);
    // Custom fields keep their key order, 4 before 2, not their value order.
    EXPECT_EQ(copies(u"product_custom_fields"_s, u"pcf_cf_id, pcf_product_type_id, pcf_name, pcf_site"_s,
                     u"pcf_product_id"_s),
              u"4|0|O'Neil|hu;2|0|CPU|sk"_s);
    EXPECT_EQ(copies(u"product_blogs"_s, u"prod_blog_blog_id, prod_blog_product_type_id, prod_blog_title"_s,
                     u"prod_blog_product_id"_s),
              u"3|0|Why 'gamer'?"_s);
    EXPECT_EQ(copies(u"related_products"_s,
                     u"rel_product_type_id, rel_related_product_id, rel_related_product_type_id, rel_product_name"_s,
                     u"rel_product_id"_s),
              u"0|4|0|Other;0|3|1|Dell's bag"_s);
    // The source keeps its rows.
    EXPECT_EQ(db->count(u"product_categories"_s, u"prod_cat_product_id='7'"_s), 3);
}

TEST_F(SideRecordCopyTest, AFailedCopierIsReportedAndTheOthersStillCopy)
{
    db->exec(u"INSERT INTO product_categories VALUES (NULL, '0', '7', '30');"_s);
    db->exec(u"INSERT INTO product_custom_fields VALUES (NULL, '4', '0', 'RAM', '7', 'hu');"_s);
    db->exec(u"INSERT INTO related_products VALUES (NULL, '7', '0', '4', '0', 'Other');"_s);
    // Only the custom field copier can fail, so exactly one error is expected.
    db->exec(u"RENAME TABLE product_custom_fields TO gone;"_s);
    shell::Query query(db->connection());
    editing::copySideRecords(query, io, u"7"_s, u"-42"_s);
    db->exec(u"RENAME TABLE gone TO product_custom_fields;"_s);

    ASSERT_EQ(io.transcript().size(), 1);
    // The error names the statement that lists the source rows, which is the first to fail.
    EXPECT_TRUE(io.transcript().first().startsWith(
        u"queryError: Error in Query: \r\rSELECT pcf_id FROM product_custom_fields WHERE pcf_product_type_id='0' "
        u"AND pcf_product_id='7';"_s))
        << io.transcript().first().toStdString();
    EXPECT_EQ(db->count(u"product_categories"_s, u"prod_cat_product_id='-42'"_s), 1);
    EXPECT_EQ(db->count(u"related_products"_s, u"rel_product_id='-42'"_s), 1);
    // The renamed table got no copy, while the other two tables got theirs.
    EXPECT_EQ(db->count(u"product_custom_fields"_s, u"pcf_product_id='-42'"_s), 0);
}

} // namespace
