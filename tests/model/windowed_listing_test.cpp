#include <gtest/gtest.h>

#include "model/query_table_model.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int itemCount = 3000;

// A listing kept in pages of 100 rows, at most 300 of them, beside the same statement's
// whole result.
class WindowedListingTest : public testing_support::DatabaseSuite<WindowedListingTest> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite<WindowedListingTest>::SetUpTestSuite();
        if (!db->ok())
            return;
        db->exec(u"CREATE TABLE win_items (id INT PRIMARY KEY, sortkey INT, name VARCHAR(40), shown TINYINT)"_s);
        // The sort key scatters the ids, so that the order is not the key's.
        db->exec(u"INSERT INTO win_items SELECT seq, (seq * 7919) % 3001, CONCAT('item ', seq), seq % 3 = 0 "
                 "FROM seq_1_to_3000"_s);
    }

    void SetUp() override
    {
        DatabaseSuite<WindowedListingTest>::SetUp();
        windowed.setFlagColumns({u"shown"_s});
        windowed.setWindowed(u"id"_s, 100, 300);
        whole.setFlagColumns({u"shown"_s});
    }

    // Every row of the windowed listing reads as the whole result's, with no more
    // rows kept than allowed.
    void expectSameRows(const std::vector<int>& rows)
    {
        ASSERT_EQ(windowed.rowCount(), whole.rowCount());
        ASSERT_EQ(windowed.fieldNames(), whole.fieldNames());
        for (int row : rows) {
            for (int column = 0; column < whole.columnCount(); ++column)
                ASSERT_EQ(windowed.text(row, column), whole.text(row, column)) << row << " " << column;
            ASSERT_LE(windowed.cachedRowCount(), 300);
        }
    }

    bool runBoth(const QString& sql)
    {
        return windowed.run(db->connection(), sql) && whole.run(db->connection(), sql);
    }

    model::QueryTableModel windowed;
    model::QueryTableModel whole;
};

TEST_F(WindowedListingTest, ALongerResultThanTheCacheReadsRightToTheEndAndBack)
{
    ASSERT_TRUE(runBoth(u"SELECT * FROM win_items  ORDER BY sortkey DESC;"_s));
    EXPECT_EQ(windowed.rowCount(), itemCount);
    std::vector<int> rows;
    for (int row = 0; row < itemCount; ++row)
        rows.push_back(row);
    expectSameRows(rows);
    // The first pages were given up on the way down and come back.
    expectSameRows({0, 1, 99, 100, itemCount - 1, 150});
    EXPECT_EQ(windowed.data(windowed.index(itemCount - 1, 3), Qt::CheckStateRole), whole.data(whole.index(itemCount - 1, 3), Qt::CheckStateRole));
    EXPECT_EQ(windowed.statement(), u"SELECT * FROM win_items  ORDER BY sortkey DESC;"_s);
}

TEST_F(WindowedListingTest, AReListShowsOnlyTheNewResult)
{
    ASSERT_TRUE(runBoth(u"SELECT * FROM win_items  ORDER BY sortkey ASC;"_s));
    expectSameRows({0, 50, 2999});
    ASSERT_TRUE(runBoth(u"SELECT * FROM win_items WHERE name LIKE '%7%' ORDER BY sortkey DESC LIMIT 500;"_s));
    EXPECT_EQ(windowed.rowCount(), 500);
    std::vector<int> rows;
    for (int row = 0; row < 500; ++row)
        rows.push_back(row);
    expectSameRows(rows);
    EXPECT_EQ(windowed.text(500, 0), QString());
}

TEST_F(WindowedListingTest, KeysAreReadWithoutFetchingRows)
{
    ASSERT_TRUE(runBoth(u"SELECT * FROM win_items  ORDER BY sortkey ASC;"_s));
    QStringList keys;
    for (int row = 0; row < windowed.rowCount(); ++row)
        keys.append(windowed.text(row, u"id"_s));
    EXPECT_EQ(windowed.cachedRowCount(), 0);
    ASSERT_EQ(size_t(keys.size()), windowed.keys().size());
    for (size_t row = 0; row < windowed.keys().size(); ++row)
        EXPECT_EQ(keys.at(qsizetype(row)), QString::number(windowed.keys()[row]));
    for (int row : {0, 1234, 2999})
        EXPECT_EQ(keys.at(row), whole.text(row, u"id"_s));
}

TEST_F(WindowedListingTest, AFailedStatementKeepsTheRowsAndSaysWhy)
{
    ASSERT_TRUE(runBoth(u"SELECT * FROM win_items  ORDER BY sortkey ASC LIMIT 10;"_s));
    EXPECT_FALSE(windowed.run(db->connection(), u"SELECT * FROM win_items  ORDER BY nosuch ASC;"_s));
    EXPECT_TRUE(windowed.errorText().contains(u"nosuch"_s)) << windowed.errorText().toStdString();
    expectSameRows({0, 9});
    EXPECT_EQ(windowed.statement(), u"SELECT * FROM win_items  ORDER BY sortkey ASC LIMIT 10;"_s);
}

TEST_F(WindowedListingTest, OtherStatementsKeepTheWholeResult)
{
    ASSERT_TRUE(runBoth(u"SELECT id, name FROM win_items ORDER BY id LIMIT 5;"_s));
    expectSameRows({0, 4});
    EXPECT_TRUE(windowed.keys().empty());
}

} // namespace
