/*
 * These tests cover MakeOfflineBackup, which dumps the source database into a file under
 * paths.dumpDirectory and restores that file into the target database, reporting through the
 * scripted interaction as progress lines or a queryError. Each test gets its own target, the
 * source name plus "_copy", and an empty dumps directory. TearDown drops the target and requires
 * that the directory holds no files. The tests replace paths.dumpProgram or paths.clientProgram
 * with shell scripts from script() to break a run off at a chosen point. They then check that the
 * earlier copy survives, that bad database names are refused before anything runs, and that the
 * option-file text is escaped.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "shell/sql_text.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "tools/offline_copy.h"

using namespace Qt::StringLiterals;
using testing_support::ScriptedInteraction;

namespace {

// A single quote, a backslash, a four-byte emoji and double quotes. Each one must come through
// quoting, the dump and the restore unchanged.
const QString awkwardText = u"O'Brien \\ 😀 \"x\""_s;

class OfflineCopyTest : public testing_support::DatabaseSuite<OfflineCopyTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        ASSERT_TRUE(dir.isValid());
        target = testing_support::serverSettings();
        target.database = db->name() + u"_copy"_s; // this test's own copy, never a shared restored_db
        // The dumps go in a subdirectory of their own, so the TearDown check sees only dump files
        // and not the scripts and notes the tests write into dir.
        ASSERT_TRUE(QDir(dir.path()).mkdir(u"dumps"_s));
        paths.dumpDirectory = dir.filePath(u"dumps"_s);
    }

    void TearDown() override
    {
        shell::Query q(db->connection());
        // Runs through the source connection and ends with "IF EXISTS", so it works whether or not
        // the run ever created the target.
        q.exec(u"DROP DATABASE IF EXISTS "_s + target.database + u";"_s);
        // Whatever happened, no dump file is left.
        EXPECT_EQ(QDir(paths.dumpDirectory).entryList(QDir::Files | QDir::Hidden), QStringList());
    }

    bool hasProgress(const QString& caption) const
    {
        // Matches a whole transcript line, so the caption must be given in full.
        return io.transcript().contains(u"progress: "_s + caption);
    }

    QString copiedProducts() const
    {
        // Gives the target's ids in order joined by commas, such as "1,2,3". This lets a single
        // comparison say whether the copy changed.
        return db->scalar(u"SELECT GROUP_CONCAT(id ORDER BY id) FROM "_s + target.database + u".laptop_adatbazis;"_s);
    }

    // An executable shell script in the test's directory.
    QString script(const QString& name, const QByteArray& text)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + text);
        file.close();
        // Owner read, write and execute, so the program can run the file as a command.
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        return path;
    }

    QTemporaryDir dir;
    shell::ConnectionSettings target;
    tools::OfflineCopyPaths paths;
    ScriptedInteraction io;
};

TEST_F(OfflineCopyTest, CopiesEveryTableAndAwkwardTextUnchanged)
{
    db->truncate({u"laptop_adatbazis"_s});
    // The text goes through sqlQuote on its way in, so the row holds exactly awkwardText.
    db->exec(u"INSERT INTO laptop_adatbazis (id, nev) VALUES ('7', "_s + shell::sqlQuote(awkwardText) + u");"_s);
    // A table the source does not have is gone from the copy afterwards.
    db->exec(u"CREATE DATABASE IF NOT EXISTS "_s + target.database + u";"_s);
    db->exec(u"CREATE TABLE "_s + target.database + u".stale (x INT);"_s);

    EXPECT_TRUE(tools::MakeOfflineBackup(io, db->settings(), target, paths))
        << io.transcript().join(u'\n').toStdString();
    EXPECT_TRUE(hasProgress(u"Progress Window -> Dump"_s));
    EXPECT_TRUE(hasProgress(u"Progress Window -> Restore"_s));
    EXPECT_FALSE(io.transcript().join(u'\n').contains(u"queryError"_s));

    const QString source = db->name();
    const QString sourceTables = db->scalar(
        u"SELECT GROUP_CONCAT(TABLE_NAME ORDER BY TABLE_NAME) FROM information_schema.TABLES WHERE TABLE_SCHEMA='"_s
        + source + u"';"_s);
    const QString copiedTables = db->scalar(
        u"SELECT GROUP_CONCAT(TABLE_NAME ORDER BY TABLE_NAME) FROM information_schema.TABLES WHERE TABLE_SCHEMA='"_s
        + target.database + u"';"_s);
    // The copy has exactly the source's tables, so the table "stale" created above is gone.
    EXPECT_EQ(copiedTables, sourceTables);
    EXPECT_EQ(db->scalar(u"SELECT nev FROM "_s + target.database + u".laptop_adatbazis WHERE id='7';"_s), awkwardText);
}

TEST_F(OfflineCopyTest, UnreachableLocalServer_NothingIsDumped)
{
    // Nothing listens on port 1 of the target server. The run fails with a single queryError line,
    // and no progress line means nothing was dumped.
    target.port = 1;
    EXPECT_FALSE(tools::MakeOfflineBackup(io, db->settings(), target, paths));
    EXPECT_EQ(io.transcript().size(), 1);
    EXPECT_TRUE(io.transcript().last().startsWith(u"queryError: "_s)) << io.transcript().last().toStdString();
}

// A name that would be read as an option, or would need quoting, is refused before
// anything runs, whether it names the source or the copy.
TEST_F(OfflineCopyTest, DatabaseNamesOutsideThePlainPatternAreRefused)
{
    const QString victim = db->name() + u"_victim"_s;
    db->exec(u"CREATE DATABASE "_s + victim + u";"_s);
    const QString names[] = {u"--execute=DROP DATABASE "_s + victim, u"-e"_s, u"a b"_s, u"x`y"_s, QString(),
                             QString(65, u'a'), u"né"_s};
    for (const QString& name : names) {
        for (const bool ofSource : {false, true}) {
            SCOPED_TRACE(QString(name + (ofSource ? u" (source)"_s : u" (target)"_s)).toStdString());
            shell::ConnectionSettings source = db->settings();
            shell::ConnectionSettings copy = target;
            (ofSource ? source : copy).database = name;
            io.clear();
            EXPECT_FALSE(tools::MakeOfflineBackup(io, source, copy, paths));
            // A single line is the refusal itself. No progress line means no program was started.
            ASSERT_EQ(io.transcript().size(), 1);
            EXPECT_TRUE(io.transcript().first().contains(u"is not a database name the offline copy takes"_s))
                << io.transcript().first().toStdString();
        }
    }
    // The victim database is still there, so the --execute text never reached any program.
    EXPECT_EQ(db->scalar(u"SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME='"_s + victim + u"';"_s),
              u"1"_s);
    db->exec(u"DROP DATABASE "_s + victim + u";"_s);
    EXPECT_TRUE(tools::isPlainDatabaseName(QString(64, u'a')));
    EXPECT_TRUE(tools::isPlainDatabaseName(u"restored_db"_s));
}

// The previous copy stays whole until the new one is complete.
TEST_F(OfflineCopyTest, RestoreCutShort_PreviousCopyIsKept)
{
    db->truncate({u"laptop_adatbazis"_s});
    db->exec(u"INSERT INTO laptop_adatbazis (id, nev) VALUES (1, 'a'), (2, 'b');"_s);
    ASSERT_TRUE(tools::MakeOfflineBackup(io, db->settings(), target, paths)) << io.transcript().join(u'\n').toStdString();
    ASSERT_EQ(copiedProducts(), u"1,2"_s);
    // This row exists only in the source until a restore succeeds.
    db->exec(u"INSERT INTO laptop_adatbazis (id, nev) VALUES (3, 'c');"_s);

    // The client receives a part of the dump and stops, as when the restore is broken off.
    paths.clientProgram = script(u"cut-client"_s, "head -c 4000 | mariadb \"$@\"\nexit 1\n");
    io.clear();
    EXPECT_FALSE(tools::MakeOfflineBackup(io, db->settings(), target, paths));
    EXPECT_TRUE(io.transcript().last().startsWith(u"queryError: "_s)) << io.transcript().last().toStdString();
    EXPECT_EQ(copiedProducts(), u"1,2"_s);
    // The copy has as many tables as the source, so the cut-short restore left the earlier copy
    // whole rather than half replaced.
    EXPECT_EQ(db->scalar(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA='"_s + target.database
                         + u"';"_s),
              db->scalar(u"SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA='"_s + db->name()
                         + u"';"_s));

    paths.clientProgram = u"mariadb"_s;
    // With the real client again the copy catches up, and row 3 appears.
    EXPECT_TRUE(tools::MakeOfflineBackup(io, db->settings(), target, paths));
    EXPECT_EQ(copiedProducts(), u"1,2,3"_s);
}

TEST_F(OfflineCopyTest, FailedOrIncompleteDump_NothingIsRestored)
{
    // A previous copy, which a failed run leaves as it is.
    db->exec(u"CREATE DATABASE "_s + target.database + u";"_s);
    db->exec(u"CREATE TABLE "_s + target.database + u".laptop_adatbazis (id INT);"_s);
    db->exec(u"INSERT INTO "_s + target.database + u".laptop_adatbazis VALUES (5);"_s);
    // A stand-in dump tool that notes what it was given and how the dump file is
    // protected, then writes a dump cut short.
    const QString notes = dir.filePath(u"notes"_s);
    // Records its arguments, then appends the octal mode of its --result-file. It writes one
    // CREATE TABLE line there and exits with FAKE_EXIT, or 0 when that is unset.
    paths.dumpProgram = script(u"fake-dump"_s,
                               "echo \"$@\" > '" + notes.toUtf8() + "'\n"
                               "for a in \"$@\"; do case $a in --result-file=*) f=${a#--result-file=};; esac; done\n"
                               "stat -c %a \"$f\" >> '" + notes.toUtf8() + "'\n"
                               "echo 'CREATE TABLE half (x INT);' > \"$f\"\nexit ${FAKE_EXIT:-0}\n");

    QStringList dumpFiles;
    // With exit 3 the tool reports failure. With exit 0 the short dump has to be judged incomplete
    // by itself. Either way no restore may start.
    for (const char* exitCode : {"0", "3"}) {
        SCOPED_TRACE(exitCode);
        qputenv("FAKE_EXIT", exitCode);
        io.clear();
        EXPECT_FALSE(tools::MakeOfflineBackup(io, db->settings(), target, paths));
        EXPECT_FALSE(hasProgress(u"Progress Window -> Restore"_s));
        EXPECT_TRUE(io.transcript().last().startsWith(u"queryError: "_s));
        QFile noted(notes);
        ASSERT_TRUE(noted.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(noted.readAll());
        // Mode 600 was already set when the tool ran, so only the owner could read the dump file
        // from its creation.
        EXPECT_TRUE(text.endsWith(u"\n600\n"_s)) << text.toStdString();
        EXPECT_FALSE(text.contains(db->settings().password)) << "a password on the command line";
        // The run's own file in the directory given; the database after the options' end.
        EXPECT_TRUE(text.contains(u" --result-file="_s + paths.dumpDirectory + u"/database_to_import-"_s))
            << text.toStdString();
        EXPECT_TRUE(text.contains(u" -- "_s + db->name() + u'\n')) << text.toStdString();
        // Takes the path between " --result-file=" and the next space.
        dumpFiles.append(text.section(u" --result-file="_s, 1).section(u' ', 0, 0));
    }
    // Removed so that later tests do not inherit the exit code.
    qunsetenv("FAKE_EXIT");
    // Each run its own file: two copies at once never write into one.
    EXPECT_NE(dumpFiles.value(0), dumpFiles.value(1));
    // The earlier copy's single row, 5, is untouched after both runs.
    EXPECT_EQ(copiedProducts(), u"5"_s);
}

TEST(OfflineCopyOptions, ValuesAreEscapedForTheOptionFile)
{
    const QString text = tools::clientOptionText({u"db.example"_s, 3307, u"us\"er"_s, u"p\\w#d"_s, u"x"_s});
    EXPECT_EQ(text, u"[client]\nhost=\"db.example\"\nport=3307\nuser=\"us\\\"er\"\npassword=\"p\\\\w#d\"\nprotocol=TCP\n"_s);
    EXPECT_EQ(tools::offlineCopySettings().database, u"restored_db"_s);
    EXPECT_EQ(tools::offlineCopySettings().port, 3306);
}

} // namespace
