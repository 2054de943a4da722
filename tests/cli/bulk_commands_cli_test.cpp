/*
 * Runs the command-line program end to end through CommandSuite's run() against a test database,
 * covering the marker sets A and B, archiving, the catalogue lock that long-running writers take,
 * and offline copying into another database. Each test checks the exit code, standard output and
 * standard error of a run, then reads the tables back through the db helpers (count, rows, scalar)
 * to see what was written. The exit codes the tests expect are 0 for success, 1 for a usage error
 * or a run that did nothing, 2 for a failed statement, lock or connection, and 4 when only some of
 * the given ids could be handled.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "shell/catalogue_lock.h"
#include "shell/connection.h"
#include "support/command_suite.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::CliRun;

namespace {

// Every test starts from the same catalogue: the product, marker, category and archive tables are
// emptied, and only products 1, 2 and 3 exist.
class BulkCliTest : public testing_support::CommandSuite<BulkCliTest> {
protected:
    void SetUp() override
    {
        CommandSuite::SetUp();
        // The archive tables are emptied too, so rows one test archives never show up in another.
        db->truncate({u"laptop_adatbazis"_s, u"a_betu"_s, u"b_betu"_s, u"categories"_s, u"product_categories"_s,
                      u"archive_laptop_adatbazis"_s, u"archive_categories"_s});
        db->exec(u"INSERT INTO laptop_adatbazis (id, nev) VALUES (1, 'One'), (2, 'Two'), (3, 'Three');"_s);
    }
};

TEST_F(BulkCliTest, Markers_AddCopyListClear)
{
    // The id 2 is given twice here. The listing below shows the A set in the order the ids were
    // added, and holds 2 only once.
    EXPECT_EQ(run({u"markers"_s, u"add"_s, u"2"_s, u"1"_s, u"2"_s}).exitCode, 0);
    CliRun r = run({u"markers"_s, u"list"_s});
    EXPECT_EQ(r.out, u"2\n1\n"_s);
    // copy-to-b moves the set rather than copying it: B then lists 1 and 2 in ascending order, and
    // A is left empty.
    r = run({u"markers"_s, u"copy-to-b"_s});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(run({u"markers"_s, u"list"_s, u"b"_s}).out, u"1\n2\n"_s);
    EXPECT_EQ(run({u"markers"_s, u"list"_s, u"a"_s}).out, QString());
    EXPECT_EQ(run({u"markers"_s, u"clear"_s, u"b"_s}).exitCode, 0);
    EXPECT_EQ(db->count(u"b_betu"_s), 0);
}

// Each case fixes the exit code and a fragment of the error text. The last case mixes a real id
// with a missing one.
TEST_F(BulkCliTest, Markers_RejectedInput)
{
    struct Case {
        QStringList args;
        int exitCode;
        const char* err;
    } cases[] = {
        {{u"markers"_s, u"add"_s, u"1x"_s}, 1, "markers add"},
        {{u"markers"_s, u"add"_s}, 1, "at least one ID"},
        {{u"markers"_s, u"clear"_s, u"c"_s}, 1, "a or b"},
        {{u"markers"_s, u"shuffle"_s}, 1, "unknown action"},
        {{u"markers"_s, u"add"_s, u"1"_s, u"99"_s}, 4, "no product with id 99"},
    };
    // SCOPED_TRACE tags any failure with the command line of the case that caused it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
    }
    // The valid id of the last case was still marked.
    EXPECT_EQ(db->count(u"a_betu"_s), 1);
}

// Every command that takes product ids tells an id that names no product alike: on its
// own it is exit 1 and nothing is done; beside ids that name products, those are done,
// only the missing one is told and the exit code is 4.
TEST_F(BulkCliTest, AnIdThatNamesNoProductIsToldAlikeByEveryCommand)
{
    // The error is compared whole, including the program-name prefix and the trailing newline.
    const QString no98 = u"varnoka-cli: no product with id 98\n"_s;
    const QString no99 = u"varnoka-cli: no product with id 99\n"_s;
    struct Case {
        QStringList args;
        QString err;
    };
    // Every case here names no existing product, so each run must exit 1 and print nothing.
    // Missing ids are told in the order they were first given: 98 99 98 yields no98 then no99,
    // while archive 99 98 yields no99 then no98.
    const Case nothingDone[] = {
        {{u"markers"_s, u"add"_s, u"99"_s}, no99},
        {{u"archive"_s, u"99"_s}, no99},
        {{u"fix"_s, u"99"_s}, no99},
        {{u"pictures"_s, u"99"_s}, no99},
        {{u"counts"_s, u"99"_s}, no99},
        // An id given twice is told once.
        {{u"markers"_s, u"add"_s, u"98"_s, u"99"_s, u"98"_s}, no98 + no99},
        {{u"archive"_s, u"99"_s, u"98"_s}, no99 + no98},
        {{u"fix"_s, u"98"_s, u"99"_s, u"--dry-run"_s}, no98 + no99},
    };
    for (const Case& c : nothingDone) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, QString());
    }
    // Nothing from the loop was marked or archived.
    EXPECT_EQ(db->count(u"a_betu"_s), 0);
    EXPECT_EQ(db->count(u"archive_laptop_adatbazis"_s), 0);

    // With 99 and 2 given, product 2 is marked, only 99 is reported, and the exit code is 4.
    const CliRun marked = run({u"markers"_s, u"add"_s, u"99"_s, u"2"_s});
    EXPECT_EQ(marked.exitCode, 4);
    EXPECT_EQ(marked.err, no99);
    EXPECT_EQ(db->rows(u"SELECT a_product_id FROM a_betu;"_s), u"2"_s);

    // Archive also writes progress lines to stderr, so the test counts the "no product" lines
    // instead of comparing the text whole.
    const CliRun archived = run({u"archive"_s, u"3"_s, u"99"_s});
    EXPECT_EQ(archived.exitCode, 4) << archived.err.toStdString();
    EXPECT_EQ(archived.err.count(u"no product with id"_s), 1) << archived.err.toStdString();
    EXPECT_TRUE(archived.err.contains(no99)) << archived.err.toStdString();
    EXPECT_EQ(db->scalar(u"SELECT GROUP_CONCAT(id) FROM archive_laptop_adatbazis;"_s), u"3"_s);
}

// Category 10 is used by product 2 and category 11 by no product. Products 1 and 3 are marked in A
// and B alongside product 2.
TEST_F(BulkCliTest, Archive_MovesTheProductsWithAProgressLineEachAndDropsTheirMarkers)
{
    db->exec(u"INSERT INTO categories VALUES (10, 'Laptop', 0, -1), (11, 'Unused', 0, -1);"_s);
    db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 2, 10);"_s);
    db->exec(u"INSERT INTO a_betu VALUES (NULL, '1'), (NULL, '2');"_s);
    db->exec(u"INSERT INTO b_betu VALUES (NULL, '3'), (NULL, '2');"_s);
    const CliRun r = run({u"archive"_s, u"1"_s, u"3"_s});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The single category counted is 11, since no product uses it. Category 10 stays because
    // product 2 remains.
    EXPECT_EQ(r.out, u"archived 2 of 2 products and 1 categories no product uses\n"_s);
    // One progress line per archived product, two here, all on stderr. Statements are printed only
    // with --verbose.
    EXPECT_EQ(r.err.count(u"Archiving product with ID: "_s), 2) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(u"SELECT "_s)) << "statements only with --verbose";
    EXPECT_EQ(db->scalar(u"SELECT GROUP_CONCAT(id ORDER BY id) FROM archive_laptop_adatbazis;"_s), u"1,3"_s);
    EXPECT_EQ(db->scalar(u"SELECT GROUP_CONCAT(id ORDER BY id) FROM laptop_adatbazis;"_s), u"2"_s);
    // Markers of the archived products 1 and 3 are dropped from both sets; only product 2's
    // markers survive.
    EXPECT_EQ(db->rows(u"SELECT a_product_id FROM a_betu;"_s), u"2"_s);
    EXPECT_EQ(db->rows(u"SELECT a_product_id FROM b_betu;"_s), u"2"_s);
    EXPECT_EQ(db->rows(u"SELECT cat_id FROM categories;"_s), u"10"_s);
    EXPECT_EQ(run({u"archive"_s, u"42"_s}).exitCode, 1);

    // In verbose output each executed statement appears, with the id quoted as a string inside the
    // IN list.
    const CliRun verbose = run({u"--verbose"_s, u"archive"_s, u"2"_s});
    EXPECT_EQ(verbose.exitCode, 0) << verbose.err.toStdString();
    EXPECT_TRUE(verbose.err.contains(u"DELETE FROM laptop_adatbazis WHERE id IN ('2');"_s)) << verbose.err.toStdString();
}

// Renaming a_betu makes the marker-dropping DELETE fail partway through the archive run.
TEST_F(BulkCliTest, AFailedStatementIsOneLineUnlessVerbose)
{
    db->exec(u"RENAME TABLE a_betu TO a_betu_hidden;"_s);
    // Both runs happen before the table gets its name back, and the rename is undone before any
    // assertion can stop the test.
    const CliRun plain = run({u"archive"_s, u"1"_s});
    const CliRun verbose = run({u"--verbose"_s, u"archive"_s, u"1"_s});
    db->exec(u"RENAME TABLE a_betu_hidden TO a_betu;"_s);
    EXPECT_EQ(plain.exitCode, 2);
    // Without --verbose the failure is one line: the server's message, then the statement in
    // parentheses, then a hint to use --verbose.
    EXPECT_TRUE(plain.err.contains(u"\nquery failed: Table '"_s + db->name()
                                   + u".a_betu' doesn't exist (DELETE FROM a_betu WHERE a_product_id='1';) "
                                     u"(--verbose shows it whole)\n"_s))
        << plain.err.toStdString();
    EXPECT_EQ(verbose.exitCode, 2);
    EXPECT_TRUE(verbose.err.contains(u"Error in Query: \n\nDELETE FROM a_betu WHERE a_product_id='1';\n\nSQL Return Message: "_s))
        << verbose.err.toStdString();
    // Exit 2, and the product is still in laptop_adatbazis because its move was rolled back.
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s), 3); // the product's move was undone
}

// While one long writer holds the catalogue another one refuses with exit 2, says which
// command holds it and changes nothing; afterwards it runs.
TEST_F(BulkCliTest, LongWriters_RefuseWhileAnotherHoldsTheCatalogue)
{
    // Markers are seeded so each refused run can be shown to have left them alone.
    db->exec(u"INSERT INTO a_betu VALUES (NULL, '3');"_s);
    db->exec(u"INSERT INTO b_betu VALUES (NULL, '1');"_s);
    // holder is the writer that takes the lock; holderName is how the refusal names it, and one
    // writer is named in capitals.
    struct Case {
        shell::CatalogueWriter holder;
        QStringList command;
        const char* holderName;
    } cases[] = {
        {shell::CatalogueWriter::Archive, {u"fix"_s, u"--all"_s}, "archive"},
        {shell::CatalogueWriter::Fix, {u"archive"_s, u"1"_s}, "FIX"},
        {shell::CatalogueWriter::Import, {u"markers"_s, u"copy-to-b"_s}, "import"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command.join(u' ').toStdString());
        // The lock is scoped to one loop iteration, so each case starts with only its own holder.
        const shell::CatalogueLock held(db->connection(), c.holder);
        // If the lock cannot be taken, the case is meaningless, so the test stops and prints the
        // refusal.
        ASSERT_TRUE(held.isHeld()) << held.refusal().toStdString();
        const CliRun r = run(c.command);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(u"The catalogue is being changed by "_s + QString::fromUtf8(c.holderName)))
            << r.err.toStdString();
        EXPECT_EQ(db->count(u"laptop_adatbazis"_s), 3);
        EXPECT_EQ(db->rows(u"SELECT a_product_id FROM a_betu;"_s), u"3"_s);
        EXPECT_EQ(db->rows(u"SELECT a_product_id FROM b_betu;"_s), u"1"_s);
    }
    // A lock taken by hand (no command named) refuses as well.
    {
        // A second connection takes the same named server lock directly with GET_LOCK and a zero
        // timeout. Because no writer is recorded this way, the refusal can only say "another
        // command".
        shell::Connection other;
        ASSERT_TRUE(other.open(db->settings()));
        shell::Query q(other);
        ASSERT_TRUE(q.exec(u"SELECT GET_LOCK('"_s + shell::CatalogueLock::lockName(db->name()) + u"', 0);"_s));
        const CliRun r = run({u"archive"_s, u"1"_s});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(u"being changed by another command"_s)) << r.err.toStdString();
    }
    // Once the scoped holders and the separate connection are gone, the same archive run succeeds
    // and one product moves out.
    const CliRun r = run({u"archive"_s, u"1"_s});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s), 2);
}

// An empty A set is not an error: exit 0, a message saying so, and B keeps product 1.
TEST_F(BulkCliTest, CopyToB_EmptyA_KeepsB)
{
    db->exec(u"INSERT INTO b_betu VALUES (NULL, '1');"_s);
    const CliRun r = run({u"markers"_s, u"copy-to-b"_s});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u"nothing to copy: the A set is empty; B is left as it is\n"_s);
    EXPECT_EQ(run({u"markers"_s, u"list"_s, u"b"_s}).out, u"1\n"_s);
}

// The target database name is derived from the test database with a "_cli" suffix. All three
// products must arrive there, and the database is dropped afterwards.
TEST_F(BulkCliTest, OfflineCopy_CopiesIntoTheNamedDatabase)
{
    shell::ConnectionSettings local = testing_support::serverSettings();
    local.database = db->name() + u"_cli"_s;
    testing_support::writeServerConf(dir.filePath(u"local.conf"_s), local);
    const CliRun r = run({u"offline-copy"_s, u"--local-config"_s, dir.filePath(u"local.conf"_s)});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(db->scalar(u"SELECT COUNT(*) FROM "_s + local.database + u".laptop_adatbazis;"_s), u"3"_s);
    db->exec(u"DROP DATABASE "_s + local.database + u";"_s);

    // Port 1 makes the connection fail, which is exit 2.
    local.port = 1;
    testing_support::writeServerConf(dir.filePath(u"local.conf"_s), local);
    EXPECT_EQ(run({u"offline-copy"_s, u"--local-config"_s, dir.filePath(u"local.conf"_s)}).exitCode, 2);
}

// The fifth line is a database name, never an option of the client tool.
TEST_F(BulkCliTest, OfflineCopy_DatabaseLineThatReadsAsAnOptionIsRefused)
{
    const QString victim = db->name() + u"_victim"_s;
    db->exec(u"CREATE DATABASE "_s + victim + u";"_s);
    shell::ConnectionSettings local = testing_support::serverSettings();
    local.database = u"--execute=DROP DATABASE "_s + victim;
    const QString conf = testing_support::writeServerConf(dir.filePath(u"local.conf"_s), local);
    const CliRun r = run({u"offline-copy"_s, u"--local-config"_s, conf});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, QString());
    EXPECT_TRUE(r.err.contains(u"line 5: '--execute=DROP DATABASE "_s)) << r.err.toStdString();
    EXPECT_EQ(db->scalar(u"SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME='"_s + victim + u"';"_s),
              u"1"_s);
    db->exec(u"DROP DATABASE "_s + victim + u";"_s);
}

} // namespace
