#include <QStringList>

#include <gtest/gtest.h>

#include "shell/connection.h"
#include "shell/transaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using Step = shell::ProductBatches::Step;

namespace {

class ProductBatchesTest : public testing_support::DatabaseSuite<ProductBatchesTest> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(db->ok()) << db->error().toStdString();
        db->exec(u"DELETE FROM parameters;"_s);
        working = db->connection().openWorkingConnection();
        ASSERT_TRUE(working && working->isConnected());
    }

    // One product: two parameter rows; product 9's second one is refused (not a number).
    Step writeProduct(shell::ProductBatches& batches, const QString& product)
    {
        EXPECT_EQ(batches.begin(), Step::Done);
        shell::Query query(*working);
        const bool first = query.exec(u"INSERT INTO parameters (param_product_id) VALUES ('"_s + product + u"');"_s);
        const QString again = product == u"9"_s ? u"x"_s : product;
        const bool second = query.exec(u"INSERT INTO parameters (param_product_id) VALUES ('"_s + again + u"');"_s);
        if (!first || !second)
            return batches.undo();
        return batches.keep();
    }

    QString kept() { return db->scalar(u"SELECT GROUP_CONCAT(param_product_id ORDER BY param_id) FROM parameters;"_s); }

    std::unique_ptr<shell::Connection> working;
};

// A refused product inside a batch goes back alone; the others of the batch are
// committed with it; nothing is visible before the commit.
TEST_F(ProductBatchesTest, ARefusedProductInsideABatchIsUndoneAlone)
{
    int asked = 0;
    shell::ProductBatches batches(*working, [&] { return ++asked > 0; }, 64);
    ASSERT_EQ(writeProduct(batches, u"1"_s), Step::Done); // the first batch holds one product
    EXPECT_EQ(kept(), u"1,1"_s);
    // The second batch holds two products: 2, then the refused one, then 3.
    EXPECT_EQ(writeProduct(batches, u"2"_s), Step::Done);
    EXPECT_EQ(writeProduct(batches, u"9"_s), Step::Done);
    EXPECT_EQ(batches.pending(), 1);
    EXPECT_EQ(kept(), u"1,1"_s) << "waiting in the batch";
    EXPECT_EQ(writeProduct(batches, u"3"_s), Step::Done);
    EXPECT_EQ(kept(), u"1,1,2,2,3,3"_s);
    EXPECT_EQ(batches.finish(), Step::Done);
    EXPECT_EQ(asked, 2); // once per commit
}

// A commit the caller refuses, or a session lost half way, loses the whole batch and
// nothing of it is in the catalogue; the committed batches stay.
TEST_F(ProductBatchesTest, ARefusedCommitOrALostSessionLosesWholeProductsOnly)
{
    bool allow = true;
    shell::ProductBatches refused(*working, [&] { return allow; }, 64);
    ASSERT_EQ(writeProduct(refused, u"1"_s), Step::Done);
    ASSERT_EQ(writeProduct(refused, u"2"_s), Step::Done);
    allow = false;
    EXPECT_EQ(writeProduct(refused, u"3"_s), Step::Refused); // the second batch is full
    EXPECT_EQ(kept(), u"1,1"_s);

    shell::ProductBatches lost(*working, {}, 64);
    ASSERT_EQ(writeProduct(lost, u"4"_s), Step::Done);
    ASSERT_EQ(writeProduct(lost, u"5"_s), Step::Done);
    db->exec(u"KILL "_s + QString::number(working->serverThreadId()) + u";"_s);
    EXPECT_EQ(lost.finish(), Step::Failed);
    EXPECT_FALSE(lost.errorText().isEmpty());
    EXPECT_EQ(kept(), u"1,1,4,4"_s);
}

} // namespace
