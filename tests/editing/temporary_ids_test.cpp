#include <QSet>

#include <gtest/gtest.h>

#include "editing/temporary_ids.h"
#include "shell/connection.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::ScriptedInteraction;

namespace {

class TemporaryIdTest : public testing_support::DatabaseSuite<TemporaryIdTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        db->exec(u"DELETE FROM temporary_ids;"_s); // never TRUNCATE: the counter must keep growing
        db->truncate({u"product_categories"_s, u"modules_hu"_s, u"jellemzok"_s, u"related_categories"_s});
        io.clear();
    }

    ScriptedInteraction io;
};

// Two copies of the program (two sessions), ids given back, every hold removed as by a
// start-up: none of it hands out an id twice, nor one of the old random range.
TEST_F(TemporaryIdTest, HeldIdsNeverRepeat)
{
    const std::unique_ptr<shell::Connection> other = db->connection().openWorkingConnection();
    QSet<qint32> seen;
    const auto hold = [&](shell::Connection& connection, const QString& machine) {
        const std::optional<qint32> id = editing::holdTemporaryId(connection, io, machine);
        EXPECT_TRUE(id.has_value()) << io.transcript().join(u'\n').toStdString();
        if (!id)
            return 0;
        EXPECT_LT(*id, -100000);
        EXPECT_FALSE(seen.contains(*id)) << *id;
        seen.insert(*id);
        return *id;
    };
    for (int round = 0; round < 3; ++round) {
        const qint32 here = hold(db->connection(), u"pc-1"_s);
        hold(*other, u"pc-2"_s);
        editing::releaseTemporaryId(db->connection(), io, here);
        EXPECT_EQ(db->count(u"temporary_ids"_s, u"tmp_id="_s + QString::number(-qint64(here))), 0);
        ASSERT_TRUE(editing::removeAbandonedTemporaryRows(db->connection(), io, u"pc-2"_s).has_value());
    }
    EXPECT_EQ(seen.size(), 6);
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

// At start-up of pc-1: its own holds are stale, another machine's recent hold is not, a
// week-old one is; rows of other products and of accessories stay.
TEST_F(TemporaryIdTest, StartUpRemovesTheRowsOfIdsNobodyHoldsAndSaysHowMany)
{
    db->exec(u"INSERT INTO temporary_ids VALUES (501, 'pc-1', NOW()), (502, 'pc-2', NOW() - INTERVAL 6 DAY), "
             u"(503, 'pc-2', NOW() - INTERVAL 8 DAY);"_s);
    const struct {
        int id;
        bool kept;
    } cases[] = {
        {-501, false}, // this machine's: no window of it is open at start-up
        {-502, true},  // held on another machine
        {-503, false}, // held so long that its machine is gone
        {-504, false}, // never held (an earlier version's random id)
        {7, true},     // a saved product
    };
    for (const auto& c : cases) {
        const QString id = QString::number(c.id);
        db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, "_s + id + u", 1);"_s);
        db->exec(u"INSERT INTO modules_hu VALUES (NULL, 'top', 'c', 1, 't', 0, "_s + id + u");"_s);
        db->exec(u"INSERT INTO jellemzok VALUES (NULL, "_s + id + u", 'all', 0, 0, 't', 'v');"_s);
        db->exec(u"INSERT INTO related_categories VALUES (NULL, "_s + id + u", 0, 7, 0, 'n');"_s);
    }
    // A category row of an accessory (type 1) is not a new laptop's.
    db->exec(u"INSERT INTO product_categories VALUES (NULL, 1, -504, 1);"_s);

    EXPECT_EQ(editing::removeAbandonedTemporaryRows(db->connection(), io, u"pc-1"_s), 12);
    EXPECT_EQ(io.transcript(),
              QStringList{u"message: Rows that new products never saved had left under temporary ids were removed: 12."_s});
    for (const auto& c : cases) {
        const QString id = QString::number(c.id);
        const int expected = c.kept ? 1 : 0;
        EXPECT_EQ(db->count(u"product_categories"_s, u"prod_cat_type_id=0 AND prod_cat_product_id="_s + id), expected)
            << c.id;
        EXPECT_EQ(db->count(u"modules_hu"_s, u"mod_product_id="_s + id), expected) << c.id;
        EXPECT_EQ(db->count(u"jellemzok"_s, u"jell_gep_id="_s + id), expected) << c.id;
        EXPECT_EQ(db->count(u"related_categories"_s, u"rel_product_id="_s + id), expected) << c.id;
    }
    EXPECT_EQ(db->count(u"product_categories"_s, u"prod_cat_type_id=1"_s), 1);
    EXPECT_EQ(db->rows(u"SELECT tmp_id FROM temporary_ids;"_s), u"502"_s);

    // Nothing left to remove: nothing to say.
    io.clear();
    EXPECT_EQ(editing::removeAbandonedTemporaryRows(db->connection(), io, u"pc-1"_s), 0);
    EXPECT_TRUE(io.transcript().isEmpty());
}

} // namespace
