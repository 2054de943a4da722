/*
 * Checks the side-table registry against the test database's schema, and checks the laptop
 * condition text built from a registry entry. The first two cases read column lists and
 * information_schema through the shared database suite. The last needs no database.
 */
#include <gtest/gtest.h>

#include <QSet>

#include "model/side_tables.h"
#include "shell/sql_text.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;

namespace {

// The registry against db/schema.sql: what it names exists, and no table that holds a
// product id is forgotten.
class SideTablesTest : public testing_support::DatabaseSuite<SideTablesTest> {
protected:
    QStringList columnsOf(const QString& table) { return db->columns(table); }
};

TEST_F(SideTablesTest, EveryTableItNamesHasItsColumns)
{
    for (const model::SideTable& t : model::sideTables()) {
        const QStringList columns = columnsOf(t.name);
        // An empty column list means the named table is missing from the schema. ASSERT ends the
        // case here, before any column checks.
        ASSERT_FALSE(columns.isEmpty()) << t.name.toStdString();
        for (const QString& column : {t.key, t.productColumn, t.typeColumn, t.otherTypeColumn}) {
            // An empty name marks a column the entry does not have, so it is skipped rather than
            // looked up.
            if (!column.isEmpty())
                EXPECT_TRUE(columns.contains(column)) << t.name.toStdString() << "." << column.toStdString();
        }
        EXPECT_EQ(columns.first(), t.key) << t.name.toStdString(); // the copies insert NULL first
        // Archiving copies whole rows by column name.
        if (t.archive != model::SideRows::None)
            EXPECT_EQ(columnsOf(u"archive_"_s + t.name), columns) << t.name.toStdString();
    }
}

TEST_F(SideTablesTest, EveryTableWithAProductIdIsInItOrLeftOutOnPurpose)
{
    shell::Query q(db->connection());
    // The backslashes make the underscores in LIKE literal; unescaped, '_' matches any single
    // character. Archive copies and laptop_adatbazis are excluded from the search.
    ASSERT_TRUE(q.exec(u"SELECT DISTINCT TABLE_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA="_s
                       + shell::sqlQuote(db->name())
                       + u" AND TABLE_NAME NOT LIKE 'archive\\_%' AND TABLE_NAME<>'laptop_adatbazis'"
                         u" AND (COLUMN_NAME LIKE '%product\\_id' OR COLUMN_NAME LIKE '%laptop\\_id'"
                         u" OR COLUMN_NAME LIKE '%gep\\_id') ORDER BY TABLE_NAME;"_s));
    // A table counts as known if either registry names it.
    QSet<QString> known;
    for (const model::SideTable& t : model::sideTables())
        known.insert(t.name);
    for (const model::OtherProductTable& t : model::otherProductTables())
        known.insert(t.name);
    QStringList found;
    while (q.next())
        found.append(q.text(0));
    // This floor keeps the loop below from passing vacuously when the query matches no tables.
    EXPECT_GE(found.size(), 15);
    for (const QString& table : found)
        EXPECT_TRUE(known.contains(table)) << table.toStdString() << " holds a product id but is not registered";
}

TEST(SideTables, LaptopConditionOnlyForTypedTablesAndLaptopRows)
{
    const model::SideTable& blogs = model::sideTable(u"product_blogs"_s);
    // Only Laptop rows get the type filter, with 0 as the laptop type id. AnyType gets an empty
    // condition, and so does jellemzok even for Laptop rows.
    EXPECT_EQ(model::laptopCondition(blogs, model::SideRows::Laptop), u" AND prod_blog_product_type_id='0'"_s);
    EXPECT_EQ(model::laptopCondition(blogs, model::SideRows::AnyType), QString());
    EXPECT_EQ(model::laptopCondition(model::sideTable(u"jellemzok"_s), model::SideRows::Laptop), QString());
}

} // namespace
