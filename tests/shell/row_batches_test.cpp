#include <QStringList>

#include <gtest/gtest.h>

#include "shell/connection.h"
#include "shell/row_batches.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using Step = shell::RowBatches::Step;

namespace {

class RowBatchesTest : public testing_support::DatabaseSuite<RowBatchesTest> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db->ok()) << db->error().toStdString();
        db->exec(u"DELETE FROM a_betu;"_s);
        db->exec(u"DELETE FROM b_betu;"_s);
        working = db->connection().openWorkingConnection();
        ASSERT_TRUE(working && working->isConnected());
    }

    // Two kinds: an A marker and a B marker row per product; product 9's B row is
    // refused (not a number).
    static QList<shell::RowBatches::Kind> kinds()
    {
        return {{u"INSERT INTO a_betu (a_product_id) VALUES "_s, u", "_s, u";"_s},
                {u"INSERT INTO b_betu (a_product_id) VALUES "_s, u", "_s, u";"_s}};
    }

    Step writeProduct(shell::RowBatches& batches, int product)
    {
        batches.add(0, u"("_s + QString::number(product) + u')');
        batches.add(1, product == 9 ? u"('x')"_s : u"("_s + QString::number(product) + u')');
        return batches.endProduct(product);
    }

    QString kept(const QString& table)
    {
        return db->scalar(u"SELECT GROUP_CONCAT(a_product_id ORDER BY a_id) FROM "_s + table + u';');
    }

    testing_support::ScriptedInteraction io;
    std::unique_ptr<shell::Connection> working;
};

// A batch goes as one statement per kind; when one is refused, the batch is written
// again product by product and only the refused product is left out (each of its rows),
// told once; nothing is visible before the commit.
TEST_F(RowBatchesTest, ARefusedProductInsideABatchIsLeftOutAlone)
{
    int asked = 0;
    shell::RowBatches batches(*working, io, kinds(), [&] { return ++asked > 0; }, 64);
    QStringList shown;
    batches.setStatementShown([&](const QString& sql) { shown.append(sql); });
    ASSERT_EQ(writeProduct(batches, 1), Step::Done); // the first batch holds one product
    EXPECT_EQ(kept(u"a_betu"_s), u"1"_s);
    EXPECT_EQ(batches.takeCommitted(), QList<qint64>{1});
    // The second batch: 2 and 3 together, two statements.
    shown.clear();
    EXPECT_EQ(writeProduct(batches, 2), Step::Done);
    EXPECT_EQ(batches.pending(), 1);
    EXPECT_EQ(kept(u"a_betu"_s), u"1"_s) << "waiting in the batch";
    EXPECT_EQ(writeProduct(batches, 3), Step::Done);
    EXPECT_EQ(shown, (QStringList{u"INSERT INTO a_betu (a_product_id) VALUES (2), (3);"_s,
                                  u"INSERT INTO b_betu (a_product_id) VALUES (2), (3);"_s}));
    // The third: 4, 9 (refused), 5, 6.
    for (int product : {4, 9, 5})
        ASSERT_EQ(writeProduct(batches, product), Step::Done);
    EXPECT_EQ(writeProduct(batches, 6), Step::Done);
    EXPECT_EQ(kept(u"a_betu"_s), u"1,2,3,4,5,6"_s);
    EXPECT_EQ(kept(u"b_betu"_s), u"1,2,3,4,5,6"_s);
    EXPECT_EQ(batches.takeCommitted(), (QList<qint64>{2, 3, 4, 5, 6}));
    EXPECT_EQ(batches.takeRefused(), QList<qint64>{9});
    EXPECT_EQ(io.transcript().filter(u"queryError: "_s).size(), 1) << io.transcript().join(u'\n').toStdString();
    EXPECT_EQ(batches.finish(), Step::Done);
    EXPECT_EQ(asked, 3); // once per commit
}

// A commit the caller refuses loses the whole batch; the committed batches stay. A
// session lost while a batch fills costs nothing: its rows wait in memory until the
// batch is written, on the session that replaces the lost one.
TEST_F(RowBatchesTest, ARefusedCommitLosesTheBatchALostSessionBeforeItsWritingNothing)
{
    bool allow = true;
    shell::RowBatches refused(*working, io, kinds(), [&] { return allow; }, 64);
    ASSERT_EQ(writeProduct(refused, 1), Step::Done);
    ASSERT_EQ(writeProduct(refused, 2), Step::Done);
    allow = false;
    EXPECT_EQ(writeProduct(refused, 3), Step::Refused); // the second batch is full
    EXPECT_EQ(kept(u"a_betu"_s), u"1"_s);
    EXPECT_TRUE(refused.takeCommitted() == QList<qint64>{1});

    shell::RowBatches lost(*working, io, kinds(), {}, 64);
    ASSERT_EQ(writeProduct(lost, 4), Step::Done);
    ASSERT_EQ(writeProduct(lost, 5), Step::Done);
    db->exec(u"KILL "_s + QString::number(working->serverThreadId()) + u";"_s);
    EXPECT_EQ(lost.finish(), Step::Done) << lost.errorText().toStdString();
    EXPECT_EQ(kept(u"a_betu"_s), u"1,4,5"_s);
    EXPECT_EQ(kept(u"b_betu"_s), u"1,4,5"_s);
}

} // namespace
