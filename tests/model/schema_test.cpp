/*
 * Checks the database schema against what the program relies on: the column order of positionally
 * filled tables, the product column list, engine and collation, and indexes behind lookup keys. It
 * also checks that the schema reloads cleanly, that set tables fold duplicates and then refuse
 * them, and how SQL scripts are split. SchemaTest reaches the database through db from
 * DatabaseSuite, and SetUp ends a test at once when that database is not ok.
 */
#include <gtest/gtest.h>

#include <QSqlError>

#include "model/product_columns.h"
#include "model/schema_order_cases.h"
#include "model/sql_script.h"
#include "shell/sql_text.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::TestDatabase;

namespace {

class SchemaTest : public testing_support::DatabaseSuite<SchemaTest> {
protected:
    void SetUp() override { ASSERT_TRUE(db->ok()) << db->error().toStdString(); }

    QStringList columnsOf(const QString& table) { return db->columns(table); }

};

TEST_F(SchemaTest, EveryPositionallyFilledTableHasItsColumnsInOrder)
{
    for (const TableOrderCase& c : tableOrderCases()) {
        QStringList expected;
        for (const char* column : c.columns)
            expected.append(QString::fromUtf8(column));
        // A mismatch prints the table's name, so one wrong table among the many cases is easy to
        // find.
        EXPECT_EQ(columnsOf(QString::fromUtf8(c.table)), expected) << c.table;
    }
}

TEST_F(SchemaTest, ProductTableMatchesTheProgramsColumnList)
{
    QStringList expected;
    for (int i = 0; i < model::productColumnCount; ++i)
        expected.append(model::productColumnName(i));
    EXPECT_EQ(columnsOf(u"laptop_adatbazis"_s), expected);
    EXPECT_EQ(columnsOf(u"archive_laptop_adatbazis"_s), expected);
}

// The join keeps one row per table of the test schema, paired with the EXTRA of its first column.
// That gives engine, collation and key kind in one pass, and the 40-table floor catches a query
// that matched too little.
TEST_F(SchemaTest, EveryTableIsInnoDbUtf8mb4WithAnAutoIncrementKeyFirst)
{
    shell::Query q(db->connection());
    ASSERT_TRUE(q.exec(u"SELECT t.TABLE_NAME, t.ENGINE, t.TABLE_COLLATION, c.EXTRA FROM information_schema.TABLES t "
                       u"JOIN information_schema.COLUMNS c ON c.TABLE_SCHEMA=t.TABLE_SCHEMA AND c.TABLE_NAME=t.TABLE_NAME "
                       u"AND c.ORDINAL_POSITION=1 WHERE t.TABLE_SCHEMA="_s + shell::sqlQuote(db->name()) + u";"_s));
    int tables = 0;
    while (q.next()) {
        ++tables;
        SCOPED_TRACE(q.text(0).toStdString());
        EXPECT_EQ(q.text(1), u"InnoDB"_s);
        // Any utf8mb4 collation passes; only the character set is fixed.
        EXPECT_TRUE(q.text(2).startsWith(u"utf8mb4"_s));
        // Archive tables are exempt from the auto_increment rule; only their engine and collation
        // are checked.
        if (!q.text(0).startsWith(u"archive_"_s)) {
            EXPECT_TRUE(q.text(3).contains(u"auto_increment"_s));
        }
    }
    EXPECT_GE(tables, 40);
}

// Builds a complete row by position: NULL for id, '1' at positions 38 and 39 (published and
// special), and the text v1, v2 and so on elsewhere. The insert runs under the database's strict
// mode, so a wrong type or count would fail.
TEST_F(SchemaTest, PositionalInsertWithNullKeyWorksInStrictMode)
{
    QStringList values{u"NULL"_s};
    for (int i = 1; i < model::productColumnCount; ++i)
        values.append(shell::sqlQuote(i == 38 || i == 39 ? u"1"_s : u"v%1"_s.arg(i)));
    db->exec(u"INSERT INTO laptop_adatbazis VALUES ("_s + values.join(u", "_s) + u");"_s);
    // The key the driver reports must be the highest id in the table, which shows the NULL was
    // replaced by a fresh auto-increment value.
    const QString id = QString::number(db->connection().lastInsertId());
    EXPECT_EQ(db->scalar(u"SELECT id FROM laptop_adatbazis ORDER BY id DESC LIMIT 1;"_s), id);
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s, u"published='1' AND special='1' AND id='"_s + id + u"'"_s), 1);
}

TEST_F(SchemaTest, EveryLookupKeyLeadsAnIndex)
{
    struct Lookup {
        const char* table;
        QStringList columns; // in any order, as the first columns of one index
    };
    const Lookup lookups[] = {
        {"laptop_adatbazis_forditasok", {u"szocikk"_s, u"language"_s}},
        {"laptop_adatbazis", {u"sorszam"_s}},
        {"laptop_adatbazis", {u"product_number"_s}},
        {"laptop_adatbazis", {u"published"_s, u"special"_s}}, // the status bar's counts
        {"categories", {u"cat_category_name"_s, u"cat_category_level"_s, u"cat_category_parent_id"_s}},
        {"product_categories", {u"prod_cat_product_id"_s, u"prod_cat_type_id"_s}},
        {"product_categories", {u"prod_cat_category_id"_s}},
        {"product_raktaron", {u"prod_rak_product_id"_s, u"prod_rak_product_type_id"_s}},
        {"product_valuta", {u"prod_val_product_id"_s, u"prod_val_product_type_id"_s}},
        {"product_adatlap", {u"pa_product_id"_s, u"pa_product_type_id"_s}},
        {"fix_arak", {u"fix_product_id"_s, u"fix_product_type_id"_s}},
        {"a_betu", {u"a_product_id"_s}},
        {"b_betu", {u"a_product_id"_s}},
        {"fieldnames", {u"fieldname"_s}},
    };
    // For each lookup, the query reads, per index, only as many leading columns as the lookup
    // names. Both sides are then sorted, so the columns may come in any order. A longer composite
    // index still counts, while an index with fewer columns than wanted never matches.
    for (const Lookup& l : lookups) {
        shell::Query q(db->connection());
        ASSERT_TRUE(q.exec(u"SELECT INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA="_s
                           + shell::sqlQuote(db->name()) + u" AND TABLE_NAME="_s
                           + shell::sqlQuote(QString::fromUtf8(l.table)) + u" AND SEQ_IN_INDEX<="_s
                           + QString::number(l.columns.size()) + u" ORDER BY INDEX_NAME, SEQ_IN_INDEX;"_s));
        QMap<QString, QStringList> leading;
        while (q.next())
            leading[q.text(0)].append(q.text(1));
        bool found = false;
        // Each index's column list is taken by value because it is sorted in place.
        for (QStringList columns : leading) {
            columns.sort();
            QStringList wanted = l.columns;
            wanted.sort();
            found = found || columns == wanted;
        }
        EXPECT_TRUE(found) << l.table << ": " << l.columns.join(u',').toStdString();
    }
}

// Loading the schema file a second time over the loaded schema must still succeed.
TEST_F(SchemaTest, LoadingTwiceIsHarmless)
{
    EXPECT_TRUE(db->loadFile(testing_support::sourcePath(u"db/schema.sql"_s)));
}

// The rows the program treats as a set: a database made before their keys had
// doubled rows; loading the schema keeps each set's oldest row and adds the key, which
// then refuses a doubled row whatever writes it.
TEST_F(SchemaTest, SetTables_DoubledRowsFoldedThenRefusedByTheKey)
{
    struct SetTable {
        const char* table;
        const char* key;
        const char* row; // the values after the auto-increment key
        const char* other; // a row of another set member
    };
    const SetTable tables[] = {
        {"product_categories", "uq_prod_cat_pair", "'0', '7', '3'", "'1', '7', '3'"},
        {"product_raktaron", "uq_prod_rak_product", "'0', '7'", "'1', '7'"},
        {"a_betu", "uq_a_betu_product", "'7'", "'8'"},
        {"b_betu", "uq_b_betu_product", "'7'", "'8'"},
        {"related_products", "uq_rel_prod_pair", "'7', '0', '9', '1', 'bag'", "'7', '0', '9', '0', 'laptop'"},
        {"category_implications", "uq_impl_pair", "'3', 'Laptop', '5'", "'3', 'Laptop', '6'"},
    };
    // Each table is emptied and loses its unique key. It then gets ids 101 to 104, where 101, 103
    // and 104 hold the same row and 102 holds a different set member.
    for (const SetTable& t : tables) {
        const QString table = QString::fromUtf8(t.table);
        const QString row = QString::fromUtf8(t.row);
        SCOPED_TRACE(t.table);
        db->exec(u"DELETE FROM "_s + table + u";"_s);
        db->exec(u"ALTER TABLE "_s + table + u" DROP INDEX "_s + QString::fromUtf8(t.key) + u";"_s);
        db->exec(u"INSERT INTO "_s + table + u" VALUES (101, "_s + row + u"), (102, "_s + QString::fromUtf8(t.other)
                 + u"), (103, "_s + row + u"), (104, "_s + row + u");"_s);
    }
    // Reloading the schema must fold the doubled rows and bring each dropped key back.
    ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"db/schema.sql"_s)));
    for (const SetTable& t : tables) {
        const QString table = QString::fromUtf8(t.table);
        SCOPED_TRACE(t.table);
        // The first column is the auto-increment key, whatever its name in this table.
        const QString key = db->columns(table).first();
        // Only 101 and 102 remain: the copies 103 and 104 go, and the oldest copy, 101, is kept.
        EXPECT_EQ(db->rows(u"SELECT "_s + key + u" FROM "_s + table + u" ORDER BY 1;"_s), u"101;102"_s);
        shell::Query q(db->connection());
        // Inserting the same values again with a fresh key must fail with MySQL error 1062, a
        // duplicate entry, on the restored key.
        EXPECT_FALSE(q.exec(u"INSERT INTO "_s + table + u" VALUES (NULL, "_s + QString::fromUtf8(t.row) + u");"_s));
        EXPECT_EQ(q.sqlQuery().lastError().nativeErrorCode(), u"1062"_s);
    }
}

TEST(SqlScriptTest, SplitsOnlyAtStatementEnds)
{
    const QString script = u"-- comment; here\nCREATE TABLE a (x TEXT DEFAULT ';');\n"
                           u"/* block; */ INSERT INTO a VALUES ('it''s; \\' ok');# tail; comment\n"
                           u"SELECT \"a;b\""_s;
    EXPECT_EQ(model::splitSqlScript(script),
              (QStringList{u"CREATE TABLE a (x TEXT DEFAULT ';')"_s,
                           u"INSERT INTO a VALUES ('it''s; \\' ok')"_s, u"SELECT \"a;b\""_s}));
}

} // namespace
