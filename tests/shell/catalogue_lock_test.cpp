#include <gtest/gtest.h>

#include <QThread>

#include "shell/catalogue_lock.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;

namespace {

class CatalogueLockTest : public testing_support::DatabaseSuite<CatalogueLockTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        db->exec(u"DELETE FROM catalogue_locks;"_s);
    }
    QString lockName() const { return shell::CatalogueLock::lockName(db->name()); }
    // A row as a holder elsewhere leaves it: its command, server and heartbeat's age.
    void rowOf(const QString& writer, const QString& server, int secondsOld)
    {
        db->exec(u"INSERT INTO catalogue_locks (lock_name, lock_writer, lock_machine, lock_session, lock_server, "
                 u"lock_heartbeat) VALUES ('catalogue', '"_s
                 + writer + u"', 'elsewhere', 'their-session', "_s + server + u", UTC_TIMESTAMP(6) - INTERVAL "_s
                 + QString::number(secondsOld) + u" SECOND);"_s);
    }
    static QString thisServer() { return u"CONCAT(@@hostname, ':', @@port, ':', @@datadir)"_s; }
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
        EXPECT_EQ(db->rows(u"SELECT lock_writer, lock_machine <> '', lock_session <> '' FROM catalogue_locks;"_s),
                  u"fix|1|1"_s);
    }
    // Freed with its holder, row and all.
    EXPECT_EQ(db->count(u"catalogue_locks"_s), 0);
    shell::CatalogueLock import(db->connection(), shell::CatalogueWriter::Import);
    EXPECT_TRUE(import.isHeld()) << import.refusal().toStdString();
}

// The row is what servers of a cluster share: a holder on another server is known
// only by its heartbeat. Fresh, it refuses and is named; old, it is taken over; and
// a holder that died on this server is taken over at once (its named lock is free).
TEST_F(CatalogueLockTest, RowOfAnotherHolder_RefusesUntilItsHeartbeatIsOld)
{
    struct Case {
        const char* server;
        int secondsOld;
        bool taken;
    };
    const Case cases[] = {
        {"'node2:3306:/var/lib/mysql/'", 5, false},
        {"'node2:3306:/var/lib/mysql/'", 120, true},
        {nullptr, 5, true}, // this server
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server ? c.server : "this server");
        db->exec(u"DELETE FROM catalogue_locks;"_s);
        rowOf(u"import"_s, c.server ? QString::fromUtf8(c.server) : thisServer(), c.secondsOld);
        shell::CatalogueLock fix(db->connection(), shell::CatalogueWriter::Fix, {60000, 60});
        EXPECT_EQ(fix.isHeld(), c.taken);
        if (!c.taken) {
            EXPECT_EQ(fix.refusal(), shell::catalogueBusyText(u"import"_s));
            EXPECT_EQ(db->scalar(u"SELECT lock_session FROM catalogue_locks;"_s), u"their-session"_s);
            continue;
        }
        EXPECT_EQ(db->scalar(u"SELECT lock_writer FROM catalogue_locks;"_s), u"fix"_s);
        EXPECT_TRUE(fix.stillHeld());
    }
}

// A holder whose row was taken over (its heartbeat had stopped) stops at its next
// check; the heartbeat, run by the lock itself, keeps a busy holder's row fresh.
TEST_F(CatalogueLockTest, HeartbeatKeepsTheRowFresh_ARowTakenOverIsLost)
{
    shell::CatalogueLock fix(db->connection(), shell::CatalogueWriter::Fix, {50, 60});
    ASSERT_TRUE(fix.isHeld()) << fix.refusal().toStdString();
    const QString beat = u"SELECT lock_beat FROM catalogue_locks;"_s;
    for (int i = 0; i < 100 && db->scalar(beat).toInt() < 3; ++i)
        QThread::msleep(20);
    EXPECT_GE(db->scalar(beat).toInt(), 3) << "beats without stillHeld()";
    db->exec(u"UPDATE catalogue_locks SET lock_session='their-session';"_s);
    EXPECT_FALSE(fix.stillHeld());
    EXPECT_FALSE(fix.stillHeld());
}

// The lock lives in its session: a lost session is a lost lock, even though the
// connection opens a new session for the next statement.
// A database made before the lock became a table is told how to bring it up to date.
TEST_F(CatalogueLockTest, DatabaseWithoutTheLockTable_SaysToLoadTheSchema)
{
    db->exec(u"RENAME TABLE catalogue_locks TO catalogue_locks_hidden;"_s);
    QString refusal;
    {
        shell::CatalogueLock fix(db->connection(), shell::CatalogueWriter::Fix);
        EXPECT_FALSE(fix.isHeld());
        refusal = fix.refusal();
    }
    db->exec(u"RENAME TABLE catalogue_locks_hidden TO catalogue_locks;"_s);
    EXPECT_TRUE(refusal.contains(u"load db/schema.sql"_s)) << refusal.toStdString();
}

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
