#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include "model/query_table_model.h"
#include "shell/connection.h"
#include "support/model_checks.h"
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
        // The server sends a listing's keys in packets of some kilobytes: a listing still
        // coming after its first packet needs more rows than that.
        db->exec(u"CREATE TABLE win_many (id INT PRIMARY KEY, name VARCHAR(40))"_s);
        db->exec(u"INSERT INTO win_many SELECT seq, CONCAT('many ', seq) FROM seq_1_to_20000"_s);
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
        if (!windowed.run(db->connection(), sql))
            return false;
        windowed.waitForRows(); // every key, however long the reading takes on this machine
        return whole.run(db->connection(), sql);
    }

    // Lets queued work run until the listing's keys have all come (or ms have passed).
    void processEventsWhileListing(int ms)
    {
        QElapsedTimer waited;
        waited.start();
        while (windowed.listing() && waited.elapsed() < ms)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }

    // Statements of this test's listings the server is still working on.
    int keyReadingsOnTheServer()
    {
        shell::Query q(db->connection());
        EXPECT_TRUE(q.exec(u"SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                           u"WHERE INFO LIKE 'SELECT id FROM win_%';"_s));
        return q.next() ? q.value(0).toInt() : -1;
    }

    model::QueryTableModel windowed;
    model::QueryTableModel whole;
    // Both follow Qt's item model rules through every listing, keys coming late included.
    testing_support::ModelChecks windowedChecks{&windowed};
    testing_support::ModelChecks wholeChecks{&whole};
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

// Each key costs the server a moment here, so the listing is still coming when run()
// returns: its first page is there, the rest arrive as rows, in order, and the page that
// ended at the last key so far is read again in full.
TEST_F(WindowedListingTest, KeysThatComeLaterAreAddedAsRowsInTheirOrder)
{
    constexpr int manyCount = 20000;
    ASSERT_TRUE(whole.run(db->connection(), u"SELECT * FROM win_many ORDER BY id;"_s));
    int inserted = 0;
    QObject::connect(&windowed, &QAbstractItemModel::rowsInserted, [&inserted] { ++inserted; });
    ASSERT_TRUE(windowed.run(db->connection(), u"SELECT * FROM win_many WHERE SLEEP(0.00001) = 0 ORDER BY id;"_s));
    ASSERT_TRUE(windowed.listing());
    const int first = windowed.rowCount();
    ASSERT_GE(first, 100);
    ASSERT_LT(first, manyCount);
    EXPECT_EQ(windowed.text(first - 1, u"name"_s), u"many "_s + QString::number(first));
    processEventsWhileListing(60000);
    EXPECT_FALSE(windowed.listing());
    EXPECT_GT(inserted, 0);
    std::vector<int> rows;
    for (int row = first - 1; row < std::min(manyCount, first + 101); ++row)
        rows.push_back(row);
    rows.push_back(manyCount - 1);
    expectSameRows(rows);
}

// A new listing while the last one's keys are still coming shows only its own rows,
// and the server stops working on the old one.
TEST_F(WindowedListingTest, AReListWhileKeysAreStillComingShowsOnlyTheNewResult)
{
    // 20,000 keys at half a millisecond each: ten seconds, were it not stopped.
    ASSERT_TRUE(windowed.run(db->connection(), u"SELECT * FROM win_many WHERE SLEEP(0.0005) = 0 ORDER BY id;"_s));
    ASSERT_TRUE(windowed.listing());
    ASSERT_TRUE(runBoth(u"SELECT * FROM win_items WHERE id <= 10 ORDER BY id DESC;"_s));
    EXPECT_FALSE(windowed.listing());
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 300)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(windowed.rowCount(), 10);
    expectSameRows({0, 5, 9});
    EXPECT_EQ(windowed.keys().front(), 10);
    // A killed statement ends at the server's next look, which a busy machine delays.
    while (keyReadingsOnTheServer() > 0 && waited.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    EXPECT_EQ(keyReadingsOnTheServer(), 0);
}

} // namespace
