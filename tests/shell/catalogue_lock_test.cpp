#include <gtest/gtest.h>

#include <QThread>

#include "shell/catalogue_lock.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;

namespace {

class CatalogueLockTest : public testing_support::DatabaseSuite<CatalogueLockTest> {
protected:
    QString lockName() const { return shell::CatalogueLock::lockName(db->name()); }
};

TEST_F(CatalogueLockTest, OneWriterAtATime_TheSecondIsToldWhoHoldsIt)
{
    {
        shell::CatalogueLock fix(db->connection(), shell::CatalogueWriter::Fix);
        ASSERT_TRUE(fix.isHeld()) << fix.refusal().toStdString();
        shell::CatalogueLock deleteAll(db->connection(), shell::CatalogueWriter::DeleteAll);
        EXPECT_FALSE(deleteAll.isHeld());
        EXPECT_EQ(deleteAll.refusal(), shell::catalogueBusyText(u"FIX"_s));
        EXPECT_TRUE(fix.stillHeld());
    }
    // Freed with its holder.
    shell::CatalogueLock import(db->connection(), shell::CatalogueWriter::Import);
    EXPECT_TRUE(import.isHeld()) << import.refusal().toStdString();
}

// The lock lives in its session: a lost session is a lost lock, even though the
// connection opens a new session for the next statement.
TEST_F(CatalogueLockTest, LostSession_LosesTheLock)
{
    shell::CatalogueLock archive(db->connection(), shell::CatalogueWriter::Archive);
    ASSERT_TRUE(archive.isHeld());
    db->exec(u"KILL "_s + db->scalar(u"SELECT IS_USED_LOCK('"_s + lockName() + u"');"_s) + u";"_s);
    EXPECT_FALSE(archive.stillHeld());
    EXPECT_FALSE(archive.stillHeld()) << "the new session does not hold it either";
    for (int i = 0; i < 50 && db->scalar(u"SELECT IS_FREE_LOCK('"_s + lockName() + u"');"_s) != u"1"_s; ++i)
        QThread::msleep(20);
    shell::CatalogueLock next(db->connection(), shell::CatalogueWriter::Fix);
    EXPECT_TRUE(next.isHeld()) << next.refusal().toStdString();
}

} // namespace
