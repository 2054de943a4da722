#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "shell/sql_text.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "tools/offline_copy.h"

using namespace Qt::StringLiterals;
using testing_support::ScriptedInteraction;

namespace {

const QString awkwardText = u"O'Brien \\ 😀 \"x\""_s;

class OfflineCopyTest : public testing_support::DatabaseSuite<OfflineCopyTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        ASSERT_TRUE(dir.isValid());
        target = testing_support::serverSettings();
        target.database = db->name() + u"_copy"_s; // this test's own copy, never a shared restored_db
        paths.dumpFile = dir.filePath(u"database_to_import.sql"_s);
    }

    void TearDown() override
    {
        shell::Query q(db->connection());
        q.exec(u"DROP DATABASE IF EXISTS "_s + target.database + u";"_s);
    }

    bool hasProgress(const QString& caption) const
    {
        return io.transcript().contains(u"progress: "_s + caption);
    }

    QTemporaryDir dir;
    shell::ConnectionSettings target;
    tools::OfflineCopyPaths paths;
    ScriptedInteraction io;
};

TEST_F(OfflineCopyTest, CopiesEveryTableAndAwkwardTextUnchanged)
{
    db->truncate({u"laptop_adatbazis"_s});
    db->exec(u"INSERT INTO laptop_adatbazis (id, nev) VALUES ('7', "_s + shell::sqlQuote(awkwardText) + u");"_s);
    // A table the source does not have is gone from the copy afterwards.
    db->exec(u"CREATE DATABASE IF NOT EXISTS "_s + target.database + u";"_s);
    db->exec(u"CREATE TABLE "_s + target.database + u".stale (x INT);"_s);

    EXPECT_TRUE(tools::MakeOfflineBackup(io, db->settings(), target, paths))
        << io.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(hasProgress(u"Progress Window -> Dump"_s));
    EXPECT_TRUE(hasProgress(u"Progress Window -> Restore"_s));
    EXPECT_FALSE(io.transcript().join(u'\n').contains(u"queryError"_s));
    EXPECT_FALSE(QFile::exists(paths.dumpFile));

    const QString source = db->name();
    const QString sourceTables = db->scalar(
        u"SELECT GROUP_CONCAT(TABLE_NAME ORDER BY TABLE_NAME) FROM information_schema.TABLES WHERE TABLE_SCHEMA='"_s
        + source + u"';"_s);
    const QString copiedTables = db->scalar(
        u"SELECT GROUP_CONCAT(TABLE_NAME ORDER BY TABLE_NAME) FROM information_schema.TABLES WHERE TABLE_SCHEMA='"_s
        + target.database + u"';"_s);
    EXPECT_EQ(copiedTables, sourceTables);
    EXPECT_EQ(db->scalar(u"SELECT nev FROM "_s + target.database + u".laptop_adatbazis WHERE id='7';"_s), awkwardText);
}

TEST_F(OfflineCopyTest, UnreachableLocalServer_DumpMadeRestoreFailsDumpDeleted)
{
    target.port = 1;
    EXPECT_FALSE(tools::MakeOfflineBackup(io, db->settings(), target, paths));
    EXPECT_TRUE(hasProgress(u"Progress Window -> Restore"_s));
    EXPECT_TRUE(io.transcript().last().startsWith(u"queryError: "_s)) << io.transcript().last().toStdString();
    EXPECT_FALSE(QFile::exists(paths.dumpFile));
}

TEST_F(OfflineCopyTest, FailedOrIncompleteDump_NothingIsRestored)
{
    // A stand-in dump tool that notes what it was given and how the dump file is
    // protected, then writes a dump cut short.
    const QString notes = dir.filePath(u"notes"_s);
    const QString script = dir.filePath(u"fake-dump"_s);
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(("#!/bin/sh\necho \"$@\" > '" + notes.toUtf8() + "'\n"
                "for a in \"$@\"; do case $a in --result-file=*) f=${a#--result-file=};; esac; done\n"
                "stat -c %a \"$f\" >> '" + notes.toUtf8() + "'\n"
                "echo 'CREATE TABLE half (x INT);' > \"$f\"\nexit ${FAKE_EXIT:-0}\n"));
    file.close();
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    paths.dumpProgram = script;

    for (const char* exitCode : {"0", "3"}) {
        SCOPED_TRACE(exitCode);
        qputenv("FAKE_EXIT", exitCode);
        io.clear();
        EXPECT_FALSE(tools::MakeOfflineBackup(io, db->settings(), target, paths));
        EXPECT_FALSE(hasProgress(u"Progress Window -> Restore"_s));
        EXPECT_TRUE(io.transcript().last().startsWith(u"queryError: "_s));
        EXPECT_FALSE(QFile::exists(paths.dumpFile));
        QFile noted(notes);
        ASSERT_TRUE(noted.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(noted.readAll());
        EXPECT_TRUE(text.endsWith(u"\n600\n"_s)) << text.toStdString();
        EXPECT_FALSE(text.contains(db->settings().password)) << "a password on the command line";
    }
    qunsetenv("FAKE_EXIT");
    shell::Query q(db->connection());
    EXPECT_TRUE(q.exec(u"SHOW DATABASES LIKE '"_s + target.database + u"';"_s));
    EXPECT_FALSE(q.next());
}

TEST(OfflineCopyOptions, ValuesAreEscapedForTheOptionFile)
{
    const QString text = tools::clientOptionText({u"db.example"_s, 3307, u"us\"er"_s, u"p\\w#d"_s, u"x"_s});
    EXPECT_EQ(text, u"[client]\nhost=\"db.example\"\nport=3307\nuser=\"us\\\"er\"\npassword=\"p\\\\w#d\"\nprotocol=TCP\n"_s);
    EXPECT_EQ(tools::offlineCopySettings().database, u"restored_db"_s);
    EXPECT_EQ(tools::offlineCopySettings().port, 3306);
}

} // namespace
