/*
 * Tests the export command on a database loaded once per suite with the description and export
 * fixtures, plus markers in b_betu for products 3, 1, 5 and 4 and two SK translations. Each test
 * gets its own config file and an empty output folder, which run() passes as --config and --out
 * around the export arguments. Standard output carries only the written paths. Standard error
 * carries the per-site summaries, the left-out products and the errors. The exit codes checked are
 * 0 when all is written, 4 when files are written with something left out or a warning, 2 when
 * nothing could be written, 1 for bad arguments or nothing to export, 3 for missing translations
 * and 130 for a stop signal. DemoExportTest runs the same command on the demo catalogue.
 */
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "export/export_files.h"
#include "shell/sql_text.h"
#include "support/cli_run.h"
#include "support/command_suite.h"
#include "support/test_db.h"
#include "textgen/description_golden.h"

using namespace Qt::StringLiterals;
using testing_support::CliRun;

namespace {

// Returns the serial of each data row of a CSV file, skipping the header line. Rows are split on
// CRLF. Each serial is the text from the second character up to the first '/', so a row beginning
// "11129/HP", gives 11129. A file that cannot be opened gives the single entry <missing>, so a
// comparison fails with a readable value instead of an empty list.
QStringList serials(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {u"<missing>"_s};
    QStringList result;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i)
        result.append(lines.at(i).mid(1, lines.at(i).indexOf(u'/') - 1));
    return result;
}

class ExportCommandTest : public testing_support::DatabaseSuite<ExportCommandTest> {
protected:
    // Returns early without loading anything when the base setup got no working database. The
    // export fixture load is asserted, so a broken fixture stops the suite here.
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        if (!db->ok())
            return;
        description_golden::loadFixture(*db);
        ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"tests/export/fixture/fixture.sql"_s)));
        // The marking order 3, 1, 5, 4 is the order that the marked exports below keep in their
        // files.
        db->exec(u"INSERT INTO b_betu (a_product_id) VALUES (3), (1), (5), (4);"_s);
        db->addTranslation(u"Lenovo Laptop"_s, u"SK"_s, u"Lenovo Notebook"_s);
        db->addTranslation(u"lenovo-laptop"_s, u"SK"_s, u"lenovo-notebook"_s);
    }
    // QTemporaryDir members are made anew for each test, so every test writes a fresh server.conf
    // and starts with an empty output folder.
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db->settings());
    }
    // Each command is wrapped as --config <server.conf> export <command> --out <folder>, so the
    // tests pass only the export arguments.
    CliRun run(const QStringList& command) const
    {
        return testing_support::runCli(QStringList{u"--config"_s, dir.filePath(u"server.conf"_s), u"export"_s}
                                       + command + QStringList{u"--out"_s, out.path()});
    }
    QString file(const QString& relative) const { return QDir(out.path()).filePath(relative); }

    QTemporaryDir dir;
    QTemporaryDir out;
};

TEST_F(ExportCommandTest, MarkedWritesBothSetsAndSummarisesEachSiteOnStandardError)
{
    const CliRun r = run({u"marked"_s, u"--sites"_s, u"hu"_s});
    // Product 3 keeps its line in products.csv (serial 11129 below), yet the "~" in its short
    // description is reported, which turns the exit code into 4.
    EXPECT_EQ(r.exitCode, 4) << r.err.toStdString(); // written, but a "~" cuts product 3's line in the shop
    // Standard output: the written paths and nothing else.
    const QStringList paths = r.out.split(u'\n', Qt::SkipEmptyParts);
    EXPECT_EQ(paths.size(), 10);
    for (const QString& path : paths)
        EXPECT_TRUE(path.startsWith(file(u"hu/"_s))) << path.toStdString();
    EXPECT_TRUE(r.err.startsWith(u"Site HU:\n"_s)) << r.err.toStdString();
    // One summary at the end: the folder, what each file got, who was left out and why.
    EXPECT_TRUE(r.err.contains(u"\nSite HU: files in "_s + file(u"hu"_s)
                               + u"\n  products.csv: 2 products"
                                 u"\n    1 left out: no data sheet, and not both stored descriptions of the site: 4"
                                 u"\n  no_adatlap_products.csv: 2 products"
                                 u"\n    1 left out: a data sheet, and not both stored descriptions of the site: 1"
                                 u"\n1 product(s) left out: their serial (AKC) keeps them for the Grando feed only\n"_s))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u"Product 3 (HU, products.csv): \"~\" in product_s_desc"_s));
    // The split's counts and id lists only with --verbose.
    EXPECT_FALSE(r.err.contains(u"3|4|"_s)) << r.err.toStdString();
    EXPECT_FALSE(r.err.contains(u"Original List"_s));
    // The file order follows the markers: product 3 (11129) before product 1 (11001).
    EXPECT_EQ(serials(file(u"hu/products.csv"_s)), (QStringList{u"11129"_s, u"11001"_s}));
    EXPECT_EQ(serials(file(u"hu/no_adatlap_pictures02.csv"_s)), (QStringList{u"11129"_s, u"11200"_s}));

    // --verbose is a global option, so it comes before "export" and cannot be added through run().
    const CliRun verbose = testing_support::runCli({u"--config"_s, dir.filePath(u"server.conf"_s), u"--verbose"_s,
                                                    u"export"_s, u"marked"_s, u"--sites"_s, u"hu"_s, u"--out"_s,
                                                    out.path()});
    EXPECT_EQ(verbose.exitCode, 4) << verbose.err.toStdString();
    EXPECT_EQ(verbose.out, r.out);
    // The verbose list counts 3 because the AKC product is already gone, and 2 after filtering.
    EXPECT_TRUE(verbose.err.contains(u"\n  Original List (lista): 3\n  Filtered List (lista): 2\n"_s))
        << verbose.err.toStdString();
    EXPECT_TRUE(verbose.err.contains(u"\n  marked, without a data sheet: 3|4|\n  marked, with a data sheet: 1|\n"_s));

    // With --sheet yes only the data-sheet set is written, so no no_adatlap file appears. The SK
    // run reports nothing, so it exits 0.
    const CliRun sheetOnly = run({u"marked"_s, u"--sites"_s, u"sk"_s, u"--sheet"_s, u"yes"_s});
    EXPECT_EQ(sheetOnly.exitCode, 0) << sheetOnly.err.toStdString();
    EXPECT_EQ(serials(file(u"sk/products.csv"_s)), (QStringList{u"11129"_s, u"11001"_s}));
    EXPECT_FALSE(QFile::exists(file(u"sk/no_adatlap_products.csv"_s)));
}

// Markers that outlived their products (an import with --clean before it, say) would
// give lines with no SKU, name or price: they are left out and counted.
TEST_F(ExportCommandTest, MarkedIdsWithoutAProductAreLeftOutAndTold)
{
    // Ids 9999 and 9998 are markers with no product behind them.
    db->exec(u"INSERT INTO b_betu (a_product_id) VALUES (9999), (9998);"_s);
    // The guard removes the two markers even when an assertion ends the test early, so the shared
    // b_betu stays as the suite set it.
    const auto restore = qScopeGuard([&] { db->exec(u"DELETE FROM b_betu WHERE a_product_id > 9000;"_s); });
    const CliRun r = run({u"marked"_s, u"--sites"_s, u"sk"_s, u"--sheet"_s, u"yes"_s});
    EXPECT_EQ(r.exitCode, 4) << r.err.toStdString();
    // Both orders of the two ids are accepted, because the test does not fix the order in which
    // the command reports them.
    EXPECT_TRUE(r.err.contains(u"2 marked product(s) no longer exist and were left out: 9999, 9998"_s)
                || r.err.contains(u"2 marked product(s) no longer exist and were left out: 9998, 9999"_s))
        << r.err.toStdString();
    EXPECT_EQ(serials(file(u"sk/products.csv"_s)), (QStringList{u"11129"_s, u"11001"_s}));
}

TEST_F(ExportCommandTest, ListedTakesTheRowsListPrintsInTheirOrder)
{
    const QStringList options{u"--sort"_s, u"1"_s, u"--order"_s, u"0"_s};
    // The list command is run with the same sort options, and its order is used as the expected
    // order of the listed export.
    const CliRun list = testing_support::runCli(QStringList{u"--config"_s, dir.filePath(u"server.conf"_s), u"list"_s}
                                                + options);
    ASSERT_EQ(list.exitCode, 0) << list.err.toStdString();
    QStringList listed;
    // The first line is skipped as a header. The serial is the second tab-separated field, and AKC
    // serials are dropped because the export leaves those products out.
    for (const QString& line : list.out.split(u'\n', Qt::SkipEmptyParts).mid(1)) {
        const QString serial = line.section(u'\t', 1, 1);
        if (!serial.contains(u"AKC"_s))
            listed.append(serial);
    }
    ASSERT_EQ(listed.size(), 4);

    const CliRun r = run(QStringList{u"listed"_s, u"--sites"_s, u"hu"_s} + options);
    EXPECT_EQ(r.exitCode, 4) << r.err.toStdString(); // product 3's "~", as above
    EXPECT_EQ(serials(file(u"hu/products.csv"_s)), listed);
}

// A folder the files cannot go to is told once, not once for every file of it.
TEST_F(ExportCommandTest, AnExportFolderThatCannotBeMadeIsToldOnce)
{
    // A plain file named taken makes taken/export impossible to create as a directory, so every
    // file of the site fails for the same reason.
    QFile taken(dir.filePath(u"taken"_s));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.close();
    const QString root = dir.filePath(u"taken/export"_s);
    const CliRun r = testing_support::runCli({u"--config"_s, dir.filePath(u"server.conf"_s), u"export"_s, u"marked"_s,
                                              u"--sites"_s, u"hu"_s, u"--out"_s, root});
    // Exit 2 because not a single file could be written.
    EXPECT_EQ(r.exitCode, 2) << r.err.toStdString();
    for (const char* site : {"hu"}) {
        const QString told = u"Cannot create the directory "_s + root + u'/' + QString::fromLatin1(site);
        EXPECT_EQ(r.err.count(told), 1) << r.err.toStdString();
    }
    EXPECT_EQ(r.out, QString());
}

TEST_F(ExportCommandTest, WithoutATerminalEveryMissingPhraseIsListedAndNothingIsWritten)
{
    const int rows = db->count(u"laptop_adatbazis_forditasok"_s);
    // The hu and cz sites are exported together. The cz site misses translations, so the run exits
    // 3 before anything is written for either site.
    const CliRun r = run({u"marked"_s, u"--sites"_s, u"hu,cz"_s});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, QString());
    QStringList missing = r.err.split(u'\n').filter(u"missing translation: "_s);
    EXPECT_TRUE(missing.contains(u"missing translation: MERIDANT laptop bolt és webáruház (CZ)"_s)) << r.err.toStdString();
    EXPECT_TRUE(missing.contains(u"missing translation: Laptop (CZ)"_s)); // the category levels too
    EXPECT_GT(missing.size(), 10);
    // removeDuplicates returns how many entries it dropped, so 0 means every missing phrase was
    // listed once.
    EXPECT_EQ(missing.removeDuplicates(), 0);
    EXPECT_EQ(db->count(u"laptop_adatbazis_forditasok"_s), rows);
    EXPECT_FALSE(QFile::exists(file(u"hu/products.csv"_s))); // the HU files were complete, but not written
}

TEST_F(ExportCommandTest, NothingWrittenIsNeverSuccess)
{
    // Hiding a_betu makes the export unable to read its data. The table is renamed back right
    // after the run, before any expectation can end the test.
    db->exec(u"RENAME TABLE a_betu TO a_betu_hidden;"_s);
    const CliRun unreadable = run({u"all"_s, u"--sites"_s, u"hu"_s});
    db->exec(u"RENAME TABLE a_betu_hidden TO a_betu;"_s);
    EXPECT_EQ(unreadable.exitCode, 2) << unreadable.err.toStdString();
    EXPECT_TRUE(unreadable.err.contains(u"No file was written"_s)) << unreadable.err.toStdString();
    EXPECT_EQ(unreadable.out, QString());

    // An empty --override-db= leaves the command without a database, which counts as bad input and
    // gives 1, not 2.
    const CliRun noDatabase = testing_support::runCli({u"--config"_s, dir.filePath(u"server.conf"_s),
                                                       u"--override-db="_s, u"export"_s, u"all"_s});
    EXPECT_EQ(noDatabase.exitCode, 1) << noDatabase.err.toStdString();

    // An empty copy of b_betu stands in for it during the run, and the real table is put back
    // right after. No product is marked, so the run exits 1 and writes nothing.
    db->exec(u"RENAME TABLE b_betu TO b_betu_kept;"_s);
    db->exec(u"CREATE TABLE b_betu LIKE b_betu_kept;"_s);
    const CliRun nothingMarked = run({u"marked"_s, u"--sites"_s, u"hu"_s});
    db->exec(u"DROP TABLE b_betu;"_s);
    db->exec(u"RENAME TABLE b_betu_kept TO b_betu;"_s);
    EXPECT_EQ(nothingMarked.exitCode, 1) << nothingMarked.err.toStdString();
    // The earlier runs of this test that used this folder wrote nothing either, so the whole
    // folder must still be empty.
    EXPECT_TRUE(QDir(out.path()).isEmpty());
}

TEST_F(ExportCommandTest, FeedsGoToTheHuFolderAndAFailedConverterIsNoSuccess)
{
    const QStringList feeds{u"all"_s, u"--sites"_s, u"hu"_s, u"--files"_s, u"arukereso,argep,shopmania,olcsobbat"_s};
    // A converter path that does not exist is reported once. The run still exits 0, and
    // olcsobbat.xlsx is still written and listed.
    CliRun r = run(feeds + QStringList{u"--converter"_s, dir.filePath(u"none"_s)});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // The paths are in file-name order, not in the order --files names the kinds.
    EXPECT_EQ(r.out.split(u'\n', Qt::SkipEmptyParts),
              (QStringList{file(u"hu/argep.xml"_s), file(u"hu/arukereso.csv"_s), file(u"hu/olcsobbat.xlsx"_s),
                           file(u"hu/shopmania.csv"_s)}));
    EXPECT_EQ(r.err.count(u"No converter at "_s + dir.filePath(u"none"_s)), 1) << r.err.toStdString();

    // /bin/false exits with code 1, so the run exits 4 and keeps the xlsx file the converter was
    // given.
    r = run(feeds + QStringList{u"--converter"_s, u"/bin/false"_s});
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_TRUE(r.err.contains(u"The converter /bin/false ended with exit code 1; "_s + file(u"hu/olcsobbat.xlsx"_s)
                               + u" is kept."_s))
        << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(file(u"hu/olcsobbat.xlsx"_s)));
}

// One product whose line cannot be built is left out and told; the set is written
// and the run exits 4, never 2.
TEST_F(ExportCommandTest, AProductWhoseLineCannotBeBuiltIsLeftOutAndTheRestIsWritten)
{
    // A serial that is not a whole number makes product 1's line impossible to build. The guard
    // puts back 11001 even if the test fails.
    db->exec(u"UPDATE laptop_adatbazis SET sorszam = 'NB-001' WHERE id = 1;"_s);
    const auto restore =
        qScopeGuard([&] { db->exec(u"UPDATE laptop_adatbazis SET sorszam = '11001' WHERE id = 1;"_s); });
    const CliRun r = run({u"marked"_s, u"--sites"_s, u"sk"_s, u"--sheet"_s, u"yes"_s});
    EXPECT_EQ(r.exitCode, 4) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u"Product 1 (SK) left out: the serial 'NB-001' is not a whole number"_s))
        << r.err.toStdString();
    // The bad serial is reported as a left-out product, not as a failed query.
    EXPECT_FALSE(r.err.contains(u"query failed"_s)) << r.err.toStdString();
    // Only product 3 remains in the SK data-sheet set.
    EXPECT_EQ(serials(file(u"sk/products.csv"_s)), QStringList{u"11129"_s});
    EXPECT_TRUE(r.out.contains(file(u"sk/products.csv"_s))) << r.out.toStdString();
}

// Another run is putting its files into the folder: this one, its set made, waits and
// says so. SIGTERM or SIGINT then stops it: exit 130, every previous file as it was and
// nothing of the run left in the folder.
TEST_F(ExportCommandTest, AStopSignalReplacesNoFileAndLeavesNothingOfTheRun)
{
    // The same scenario is run once for each signal, each time in a fresh folder.
    for (const int stop : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(stop);
        QTemporaryDir folder;
        const QString hu = QDir(folder.path()).filePath(u"hu"_s);
        // The two previous files are named in sorted order, which is the order entryList returns
        // them in below.
        const QStringList names{u"olcsobbat.xlsx"_s, u"products.csv"_s};
        ASSERT_TRUE(QDir().mkpath(hu));
        for (const QString& name : names) {
            QFile previous(QDir(hu).filePath(name));
            ASSERT_TRUE(previous.open(QIODevice::WriteOnly));
            previous.write("previous");
        }
        // Held as a run putting its set in holds it.
        const QString lock = exporting::ExportFiles::lockPath(folder.path());
        // O_CLOEXEC keeps this descriptor out of the started program, so only this process holds
        // the lock the program will wait for.
        const int other = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(other, 0);
        // Closing the descriptor at the end of each round releases the lock, so the next round
        // starts with a free lock.
        const auto letGo = qScopeGuard([other] { ::close(other); });
        ASSERT_EQ(::flock(other, LOCK_EX), 0);

        QProcess cli;
        cli.setProgram(QStringLiteral(VARNOKA_CLI_PATH));
        cli.setArguments({u"--config"_s, dir.filePath(u"server.conf"_s), u"export"_s, u"all"_s, u"--sites"_s, u"hu"_s,
                          u"--files"_s, u"products,olcsobbat"_s, u"--out"_s, folder.path()});
        // Standard error is read because the waiting message is printed there.
        cli.setReadChannel(QProcess::StandardError);
        cli.start();
        ASSERT_TRUE(cli.waitForStarted());
        const QByteArray waiting = "Waiting: another export is putting its files into " + QFile::encodeName(folder.path());
        QByteArray err;
        // The loop reads standard error until the waiting message shows up, 60 seconds pass, or
        // the program ends. It stops on exit, so a program that quits early does not cost the full
        // minute.
        for (QDeadlineTimer deadline(60000); !err.contains(waiting) && !deadline.hasExpired();) {
            if (cli.state() == QProcess::NotRunning)
                break;
            cli.waitForReadyRead(100);
            err += cli.readAllStandardError();
        }
        ASSERT_TRUE(err.contains(waiting)) << err.toStdString();
        // Its set is made: something of it waits beside the targets.
        EXPECT_GT(QDir(hu).entryList(QDir::Files | QDir::Hidden).size(), names.size());

        ::kill(pid_t(cli.processId()), stop);
        ASSERT_TRUE(cli.waitForFinished(60000));
        err += cli.readAllStandardError();
        // NormalExit with code 130 means the program handled the signal and exited itself. Being
        // killed by the signal would give a crash exit.
        EXPECT_EQ(cli.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(cli.exitCode(), 130) << err.toStdString();
        EXPECT_TRUE(err.contains("The export was cancelled: no file was replaced")) << err.toStdString();
        EXPECT_EQ(cli.readAllStandardOutput(), QByteArray());
        // Hidden files are listed too, so no staged file may be left beside the two previous ones.
        EXPECT_EQ(QDir(hu).entryList(QDir::Files | QDir::Hidden), names);
        for (const QString& name : names) {
            QFile kept(QDir(hu).filePath(name));
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), "previous") << name.toStdString();
        }
        // In the folder itself only the other run's lock.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(lock).fileName()});
    }
}

// Every case must exit 1 with the output folder still empty. Only the start of standard error is
// compared.
TEST_F(ExportCommandTest, BadArguments)
{
    struct Case {
        QStringList args;
        const char* err;
    };
    const Case cases[] = {
        {{u"some"_s}, "varnoka-cli: export needs marked, listed or all, not \"some\""},
        {{u"marked"_s, u"--sites"_s, u"hu,de"_s}, "varnoka-cli: --sites takes hu, sk and cz, not \"de\""},
        {{u"all"_s, u"--sheet"_s, u"maybe"_s}, "varnoka-cli: --sheet needs yes, no or both, not \"maybe\""},
        {{u"all"_s, u"--sheet"_s, u"yes"_s}, "varnoka-cli: --sheet goes with marked only"},
        {{u"all"_s, u"--files"_s, u"products,pdf"_s}, "varnoka-cli: --files takes products,filters,"},
        {{u"all"_s, u"--files"_s, u","_s}, "varnoka-cli: --files needs at least one file kind"},
        {{u"all"_s, u"--converter"_s, QString()}, "varnoka-cli: --converter needs a program"},
        {{u"marked"_s, u"--search"_s, u"HP"_s}, "varnoka-cli: unknown export argument \"--search\" (list options go with listed)"},
        {{u"listed"_s, u"--limit"_s, u"9"_s},
         "varnoka-cli: --limit needs one of all, 10, 25, 50, 100, 250, 500, 1000, not \"9\""},
        {{u"listed"_s, u"--limit"_s, u"1"_s}, "varnoka-cli: --limit needs one of"}, // the box's index is no value
        {{u"listed"_s, u"--field"_s, u"a_product_id"_s, u"--search"_s, u"123"_s},
         "varnoka-cli: --field: a_product_id is a filter column (--facet); it cannot be searched or sorted"},
        {{u"listed"_s, u"--sort"_s, u"42"_s}, "varnoka-cli: --sort needs a product column name or its index from 0 to 41"},
        {{u"listed"_s, u"--sort"_s, u"colour"_s}, "varnoka-cli: --sort needs a product column name"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.err))) << r.err.toStdString();
        EXPECT_TRUE(QDir(out.path()).isEmpty());
    }
}

} // namespace

namespace {

// A CommandSuite with no setup of its own. Its test loads the demo catalogue and grows it itself.
class DemoExportTest : public testing_support::CommandSuite<DemoExportTest> {};

// The README's way to try the program at scale works at once: the demo catalogue and
// generated products export to every site without a single question.
TEST_F(DemoExportTest, TheGrownDemoCatalogueExportsEverySiteWithoutAQuestion)
{
    ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"db/demo/demo.sql"_s)));
    // The demo command generates 300 more products before the export.
    const CliRun demo = run({u"demo"_s, u"--products"_s, u"300"_s});
    ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    QTemporaryDir out;
    const CliRun r = run({u"export"_s, u"all"_s, u"--sites"_s, u"hu,sk,cz"_s, u"--out"_s, out.path()});
    // Only the first 3000 characters of standard error are printed on failure, to keep the message
    // short.
    EXPECT_EQ(r.exitCode, 0) << r.err.left(3000).toStdString();
    EXPECT_FALSE(r.err.contains(u"missing translation"_s));
    // The three sites together must give 15 written paths.
    EXPECT_EQ(r.out.split(u'\n', Qt::SkipEmptyParts).size(), 15);
}

} // namespace

namespace {

// Related products go with the marked export only: a listed or full export asked for
// them says so instead of leaving the file out without a word.
TEST_F(ExportCommandTest, RelatedProductsOfAListedOrFullExportAreNamedAsNotWritten)
{
    for (const QString& command : {u"listed"_s, u"all"_s}) {
        SCOPED_TRACE(command.toStdString());
        // Asking only for related products leaves nothing to export, so the run exits 1 instead of
        // writing an empty set.
        const CliRun r = run({command, u"--sites"_s, u"hu"_s, u"--files"_s, u"related"_s});
        EXPECT_EQ(r.exitCode, 1) << r.err.toStdString(); // nothing was exported
        EXPECT_TRUE(r.err.contains(u"\nSite HU: no file written\n  related_products.csv: not written: only "
                                   u"\"Export only products selected With \"A\"\" (export marked) writes related "
                                   u"products\n"_s))
            << r.err.toStdString();
        EXPECT_FALSE(QFile::exists(file(u"hu/related_products.csv"_s)));
    }
}

TEST_F(ExportCommandTest, FilesChoosesTheKindsWritten)
{
    const CliRun r = run({u"marked"_s, u"--sites"_s, u"hu"_s, u"--files"_s, u"custom-fields,related"_s});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Only the two kinds asked for are written, and they are printed in that order.
    EXPECT_EQ(r.out, file(u"hu/custom_fields.csv"_s) + u'\n' + file(u"hu/related_products.csv"_s) + u'\n');
    EXPECT_EQ(serials(file(u"hu/related_products.csv"_s)), (QStringList{u"11129"_s, u"11001"_s}));

    // A misspelled kind is rejected with the full list of accepted kinds.
    const CliRun wrong = run({u"marked"_s, u"--files"_s, u"products,filterz"_s});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains(u"--files takes products,filters,related,custom-fields,arukereso,argep,shopmania,olcsobbat,grando,vatera,heureka, not \"filterz\""_s))
        << wrong.err.toStdString();
}

} // namespace

namespace {

// Each product file's changes against the file it replaced: one product renamed shows
// as changed, with the fields it changed; a run that changes nothing says so.
TEST_F(ExportCommandTest, ChangesAgainstThePreviousFilesAreSummarisedAndListed)
{
    const QStringList hu{u"marked"_s, u"--sites"_s, u"hu"_s};
    // The output folder is empty at the start of each test, so the first run counts every product
    // as added.
    const CliRun first = run(hu);
    EXPECT_TRUE(first.err.contains(u"\nhu/products.csv: 2 added, 0 removed, 0 changed\n"
                                   u"hu/no_adatlap_products.csv: 2 added, 0 removed, 0 changed\n"_s))
        << first.err.toStdString();

    // The current name is kept so the product can be renamed back after both runs.
    const QString name = db->scalar(u"SELECT nev FROM laptop_adatbazis WHERE id=3;"_s);
    db->exec(u"UPDATE laptop_adatbazis SET nev='ProBook 455' WHERE id=3;"_s);
    const QString list = dir.filePath(u"changes.csv"_s);
    const CliRun changed = run(hu + QStringList{u"--changes"_s, list});
    // This run writes the same data as the previous one, so no product changed against the files
    // it replaced.
    const CliRun same = run(hu);
    // The name is restored right after the runs, before any expectation can end the test, so the
    // shared database is restored even on failure.
    db->exec(u"UPDATE laptop_adatbazis SET nev="_s + shell::sqlQuote(name) + u" WHERE id=3;"_s);
    EXPECT_TRUE(same.err.contains(u"\nNo product changed in the files this run replaced.\n"_s)) << same.err.toStdString();
    EXPECT_TRUE(changed.err.contains(u"\nhu/products.csv: 0 added, 0 removed, 1 changed\n"
                                     u"hu/no_adatlap_products.csv: 0 added, 0 removed, 1 changed\n"_s))
        << changed.err.toStdString();
    QFile file(list);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << changed.exitCode << changed.err.toStdString();
    // The changes file has a header and one row per changed product per file: product 3, keyed
    // 11129/HP, in both files, with name among its changed fields.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines.at(0), u"product id,key,file,change,fields"_s);
    EXPECT_TRUE(lines.at(1).startsWith(u"3,\"11129/HP\",\"hu/products.csv\",changed,\"name;"_s))
        << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(2).startsWith(u"3,\"11129/HP\",\"hu/no_adatlap_products.csv\",changed,\"name;"_s));

}

} // namespace
