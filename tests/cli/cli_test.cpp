/*
 * Tests the program as a whole: how its options are parsed, its exit codes, the layout of its help
 * text, --override-db, the warning about a readable connection file and --timeout. Each test runs
 * the built program through runCli and checks its exit code, standard output and standard error.
 * The exit codes shown are 0 for success, 1 for a usage error and 2 when the connection file or
 * the server fails. Connection files are written into temporary directories with writeServerConf,
 * sometimes with a port or database name changed first.
 */
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/cli_run.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::CliRun;
using testing_support::runCli;

namespace {

// Takes the settings by value, so it can swap in the database name without touching the caller's
// copy. It returns what writeServerConf returns, which the tests pass to --config.
QString confFor(shell::ConnectionSettings s, const QString& database, const QString& path)
{
    s.database = database;
    return testing_support::writeServerConf(path, s);
}

TEST(CliTest, UsageAndConnectionErrorsHaveTheirExitCodes)
{
    QTemporaryDir dir;
    const shell::ConnectionSettings s = testing_support::serverSettings();
    shell::ConnectionSettings closed = s;
    // Nothing listens on port 1, so connecting is refused and the program must exit 2 with "cannot
    // connect".
    closed.port = 1;
    shell::ConnectionSettings wrapping = s;
    wrapping.port += 65536; // the driver would reach the test server itself

    struct Case {
        const char* name;
        QStringList args;
        int exitCode;
        const char* stderrPart;
    };
    // "bad_products" and "bad_products_usage" show the same bad --products with and without a
    // connection file. The second checks the full usage text, so a bad option value is reported
    // before any file is read. "port_above_range" expects an error that points at a line of the
    // connection file instead of a connection attempt.
    const Case cases[] = {
        {"help", {u"--help"_s}, 0, ""},
        {"no_command", {}, 1, "no command given"},
        {"unknown_command", {u"frobnicate"_s}, 1, "unknown command"},
        {"bad_products", {u"--config"_s, confFor(s, u"x"_s, dir.filePath(u"a.conf"_s)), u"demo"_s,
                          u"--products"_s, u"ten"_s}, 1, "--products needs"},
        {"bad_products_usage", {u"demo"_s, u"--products"_s, u"ten"_s}, 1,
         "usage: varnoka-cli demo --products N\n(varnoka-cli --help lists every command)\n"},
        {"command_help", {u"price"_s, u"--help"_s}, 0, ""},
        {"missing_value", {u"price"_s, u"1"_s, u"--site"_s}, 1, "varnoka-cli: --site needs a value\nusage: varnoka-cli price"},
        {"missing_global_value", {u"--config"_s}, 1, "varnoka-cli: --config needs a value"},
        {"empty_override", {u"--override-db="_s, u"status"_s}, 1, "--override-db needs a database name"},
        {"missing_conf", {u"--config"_s, dir.filePath(u"none.conf"_s), u"demo"_s, u"--products"_s, u"1"_s},
         2, "no usable connection file"},
        {"closed_port", {u"--config"_s, confFor(closed, u"x"_s, dir.filePath(u"b.conf"_s)), u"demo"_s,
                         u"--products"_s, u"1"_s}, 2, "cannot connect"},
        {"port_above_range", {u"--config"_s, confFor(wrapping, u"x"_s, dir.filePath(u"c.conf"_s)), u"demo"_s,
                               u"--products"_s, u"1"_s}, 2, "line 2: '"},
        {"bad_timeout", {u"--timeout"_s, u"soon"_s, u"demo"_s, u"--products"_s, u"1"_s}, 1,
         "--timeout needs a whole number of seconds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = runCli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.stderrPart))) << r.err.toStdString();
        // Connection and server failures (exit 2) must be reported on exactly one line of standard
        // error.
        if (c.exitCode == 2) {
            EXPECT_EQ(r.err.count(u'\n'), 1) << "one line: " << r.err.toStdString();
        }
    }
    EXPECT_TRUE(runCli({u"--help"_s}).out.contains(u"demo --products N"_s));
    EXPECT_TRUE(runCli({u"price"_s, u"--help"_s}).out.startsWith(u"usage: varnoka-cli price ID --site"_s));
}

// Every description of the help starts in one column, beside a short synopsis or under
// a long one; every synopsis starts at the left margin of the list.
TEST(CliTest, HelpDescriptionsStartInOneColumn)
{
    const CliRun r = runCli({u"--help"_s});
    ASSERT_EQ(r.exitCode, 0);
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // Only the lines after "Options:" are checked; the usage lines above it have their own layout.
    const qsizetype options = lines.indexOf(u"Options:"_s);
    ASSERT_GE(options, 0) << r.out.toStdString();
    // The description column as a zero-based index: a description starts after exactly 23
    // characters.
    constexpr qsizetype column = 23;
    int descriptions = 0;
    for (const QString& line : lines.mid(options + 1)) {
        if (line == u"Commands:"_s)
            continue;
        qsizetype indent = 0;
        // Counts the leading blanks of the line.
        while (indent < line.size() && line.at(indent) == u' ')
            ++indent;
        // A line indented to the column or beyond is a description continued below its synopsis,
        // and it must start exactly at the column.
        if (indent >= column) { // a description line of its own
            EXPECT_EQ(indent, column) << line.toStdString();
            ++descriptions;
            continue;
        }
        EXPECT_GE(indent, 2) << line.toStdString();
        // A synopsis, its description after a gap of two blanks or more.
        const qsizetype gap = line.indexOf(u"  "_s, indent);
        if (gap < 0)
            continue;
        qsizetype start = gap;
        while (start < line.size() && line.at(start) == u' ')
            ++start;
        EXPECT_EQ(start, column) << line.toStdString();
        ++descriptions;
    }
    // More than 50 checked descriptions proves the loop really walked the help, so the checks
    // above did not pass on a short or misparsed output.
    EXPECT_GT(descriptions, 50);
    // Both uses of a command with two are listed, each with its description.
    EXPECT_TRUE(lines.contains(u"  product show ID      print the product as the record window shows it in Edit "
                               u"mode: one"_s))
        << r.out.toStdString();
    EXPECT_TRUE(lines.contains(u"  product clone ID     clone the product as the record window's Clone and Save "
                               u"do (new serial,"_s));

    // A command's own help lays out the same way.
    const QStringList product = runCli({u"product"_s, u"--help"_s}).out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(product.value(0), u"usage: varnoka-cli product show ID"_s);
    // QString(column, u' ') builds the 23-blank indent, so a command's own help uses the same
    // column as the main help.
    EXPECT_EQ(product.value(1),
              QString(column, u' ') + u"print the product as the record window shows it in Edit mode: one"_s);
    EXPECT_TRUE(product.contains(u"       varnoka-cli product clone ID"_s));
}

TEST(CliTest, DemoFillsTheDatabaseNamedByOverride)
{
    testing_support::TestDatabase db;
    ASSERT_TRUE(db.ok());
    QTemporaryDir dir;
    // The connection file names another database; only --override-db points the run at the test
    // database.
    const QString conf = confFor(testing_support::serverSettings(), u"not_this_one"_s, dir.filePath(u"server.conf"_s));
    const CliRun r = runCli({u"--config"_s, conf, u"--override-db"_s, db.name(), u"demo"_s, u"--products"_s, u"25"_s});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // 25 rows in laptop_adatbazis prove that the demo filled the overriding database with exactly
    // the requested number of products.
    EXPECT_EQ(db.count(u"laptop_adatbazis"_s), 25);
}

// A connection file whose password others can read is told once, on standard error,
// and the command runs as ever.
TEST(CliTest, APasswordOthersCanReadIsToldOnceAndTheCommandRuns)
{
    testing_support::TestDatabase db;
    ASSERT_TRUE(db.ok());
    // One a_betu row whose second column is '7', which "markers list" prints back.
    db.exec(u"INSERT INTO a_betu VALUES (NULL, '7');"_s);
    QTemporaryDir dir;
    const QString conf = testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db.settings());
    const QStringList command{u"--config"_s, conf, u"markers"_s, u"list"_s};

    const CliRun quiet = runCli(command);
    EXPECT_EQ(quiet.exitCode, 0) << quiet.err.toStdString();
    // The file as written by writeServerConf draws no warning.
    EXPECT_EQ(quiet.err, QString()); // the owner's only

    // Owner read and write plus group and other read (mode 644) make the password readable by
    // others.
    ASSERT_TRUE(QFile::setPermissions(conf, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                                | QFileDevice::ReadOther));
    const CliRun r = runCli(command);
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u"7\n"_s);
    // The warning is one exact line and the output is unchanged, so the command still ran.
    EXPECT_EQ(r.err, u"varnoka-cli: warning: "_s + conf
                         + u" holds the database password and can be read by other users (make it private: chmod 600)\n"_s);
}

// A table the test holds locked freezes every statement on it: the command gives up
// after --timeout, says why and exits 2, a single read as much as a whole export.
TEST(CliTest, FrozenServerIsGivenUpAfterTheTimeout)
{
    testing_support::TestDatabase db;
    ASSERT_TRUE(db.ok());
    db.exec(u"INSERT INTO laptop_adatbazis (id, nev) VALUES (1, 'One');"_s);
    QTemporaryDir dir;
    const QString conf = testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db.settings());
    // The lock is held by the test's own connection. The program's connection then blocks on any
    // statement that touches laptop_adatbazis.
    db.exec(u"LOCK TABLES laptop_adatbazis WRITE;"_s);
    const QStringList commands[] = {{u"list"_s}, {u"export"_s, u"all"_s, u"--out"_s, dir.filePath(u"out"_s)}};
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        QElapsedTimer clock;
        clock.start();
        const CliRun r = runCli(QStringList{u"--config"_s, conf, u"--timeout"_s, u"2"_s} + command);
        // Well under 20 seconds shows that the 2-second --timeout, not a server-side lock wait,
        // ended the run.
        EXPECT_LT(clock.elapsed(), 20000);
        EXPECT_EQ(r.exitCode, 2) << r.err.toStdString() << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(u"did not answer within 2 seconds"_s)) << r.err.toStdString();
    }
    // Every check above is an EXPECT, so the loop always finishes and the tables are always
    // unlocked.
    db.exec(u"UNLOCK TABLES;"_s);
}

// With every table it reads locked, status gives up after --timeout and says why:
// the session the time-out dropped must not leave an empty reason.
TEST(CliTest, StatusGivenUpAfterTheTimeoutSaysWhy)
{
    testing_support::TestDatabase db;
    ASSERT_TRUE(db.ok());
    QTemporaryDir dir;
    const QString conf = testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db.settings());
    // All five tables read by the status panels are locked, so every panel's query blocks.
    db.exec(u"LOCK TABLES laptop_adatbazis WRITE, categories WRITE, product_categories WRITE, "
            u"product_raktaron WRITE, a_betu WRITE;"_s);
    const CliRun r = runCli({u"--config"_s, conf, u"--timeout"_s, u"2"_s, u"status"_s});
    // The tables are unlocked before the checks, so nothing stays locked whatever their outcome.
    db.exec(u"UNLOCK TABLES;"_s);
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u"varnoka-cli: status: The database server did not answer within 2 seconds"_s))
        << r.err.toStdString();
    EXPECT_EQ(r.out, QString());
}

} // namespace
