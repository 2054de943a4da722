/*
 * Tests the name, summary and price commands, which read one product by id and print its generated
 * name, its spec summary or its price. The suite seeds the database once with two products stored
 * as pipe-separated records, two translations of one accessory text and a fixed price. Each test
 * writes a connection file into its temporary directory and runs the tool with it. Exits are 0 on
 * success, 1 for bad arguments or an unknown id, 2 for a failed statement, 3 for a missing
 * translation and 4 for an unusable price. Arguments are checked before any connection is made.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/cli_run.h"
#include "support/test_db.h"
#include "support/utf8.h"

using namespace Qt::StringLiterals;
using testing_support::CliRun;
using testing_support::TestDatabase;

namespace {

class NameCommandTest : public testing_support::DatabaseSuite<NameCommandTest> {
protected:
    // Runs once for the suite, so every test sees these rows. If the base setup left the database
    // unusable, seeding is skipped and SetUp fails each test instead.
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        if (!db->ok())
            return;
        // Product 2 has a maker with an apostrophe, doubled for SQL, and mostly empty parts. Its
        // summary therefore starts with an empty processor, and its accessories are empty.
        db->exec(u8("INSERT INTO laptop_adatbazis (id, gyarto, nev, processzor, kijelzo, memoria, merevlemez, "
                    "grafikus_kartya, optikai_meghajto, `3g`, operacios_rendszer, kiegeszitok, extra_mezo) VALUES "
                    "(1, 'HP', 'ProBook 450', 'Intel|Core i5-4200M|2.5GHz|3.1GHz|2|3MB', "
                    "'15.6\"|HD|1366x768|1|1|0|', '4GB|DDR3|1600MHz', '1|500 GB|SATA|7200rpm|1', "
                    "'1|AMD|Radeon HD 8750M|1GB|DDR3||1', '1|DVD Super Multi DL|1', '0||0', "
                    "'1|1|Microsoft Windows 8 Pro 64 bit|1', 'táska; egér', ''), "
                    "(2, 'O''Neil', 'Tab', '', '10.1\"||1280x800|1|0|1|', '1GB||', '1|16 GB|Flash||1', "
                    "'1||Integ.||||1', '0||0', '1|3G|1', '1|1|Android 4.2|1', '', '');"));
        // Keyed with a comma, while product 1 stores "táska; egér". The SK name below still shows
        // "taška, myš", so the accessories are looked up in their comma form.
        db->exec(u8("INSERT INTO laptop_adatbazis_forditasok VALUES (NULL, 'táska, egér', 'SK', 'taška, myš'), "
                    "(NULL, 'táska, egér', 'HU', 'táska, egér');"));
        // Product 1 has a fixed price; with a tax rate any id could be priced, missing or not.
        db->exec(u"INSERT INTO fix_arak (fix_product_id, fix_product_type_id, fix_ar_hu) VALUES (1, 0, '123990');"_s);
        // A HU tax rate, with which any id could be priced; the id checks below therefore cannot
        // rely on a missing price.
        db->exec(u"INSERT INTO taxes VALUES (NULL, 'hu', '27');"_s);
        // A net price far beyond what prices are calculated with.
        db->exec(u"INSERT INTO laptop_adatbazis (id, nev, uj_netto_darabar) VALUES (3, 'Huge', '99999999999999999999');"_s);
    }
    // Runs before every test: it stops the test when the database is unusable and writes the
    // connection file that run uses by default.
    void SetUp() override
    {
        ASSERT_TRUE(db->ok());
        testing_support::writeServerConf(dir.filePath(u"server.conf"_s), db->settings());
    }
    // Puts --config ahead of the command. An empty config means the per-test server.conf; any
    // other path is passed as given, including one that does not exist.
    CliRun run(const QStringList& command, const QString& config = {}) const
    {
        return testing_support::runCli(
            QStringList{u"--config"_s, config.isEmpty() ? dir.filePath(u"server.conf"_s) : config} + command);
    }

    // Created per test fixture and removed with it, along with the connection file inside.
    QTemporaryDir dir;
};

TEST_F(NameCommandTest, PrintsNameAndSummary)
{
    // Product 1's summary, shared by the name and summary cases so both must agree on it.
    const QString summary = u"i5-4200M, 15.6HD, 500 GB, 4GB, Radeon HD 8750M 1GB, DVD RW, Win8 Pro"_s;
    struct Case {
        QStringList command;
        QString out;
    };
    // --site works as a separate argument or in the = form, in any case. Product 2 has no
    // accessories, so its name needs no translation even for cz. Its empty processor leaves the
    // summary starting with ", ".
    const Case cases[] = {
        {{u"name"_s, u"1"_s, u"--site"_s, u"sk"_s}, u"HP ProBook 450 - "_s + summary + u8(" taška, myš\n")},
        {{u"name"_s, u"--site=HU"_s, u"1"_s}, u"HP ProBook 450 - "_s + summary + u8(" táska, egér\n")},
        {{u"name"_s, u"2"_s, u"--site"_s, u"cz"_s}, u"O'Neil Tab - , 10.1, 16 GB, 1GB, Integ., 3G, Android\n"_s},
        {{u"summary"_s, u"1"_s}, summary + u'\n'},
        {{u"summary"_s, u"2"_s}, u", 10.1, 16 GB, 1GB, Integ., 3G, Android\n"_s},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.command);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out, c.out);
        EXPECT_EQ(r.err, QString());
    }
}

TEST_F(NameCommandTest, MissingProductAndMissingTranslationPrintNothing)
{
    // A negative id passes the number check but, like 99, names no product. Both exit 1 with the
    // same message and print nothing.
    for (const QStringList& command : {QStringList{u"name"_s, u"99"_s, u"--site"_s, u"sk"_s},
                                       QStringList{u"summary"_s, u"-5"_s}}) {
        const CliRun r = run(command);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.out, QString());
        EXPECT_EQ(r.err, u"varnoka-cli: no product with id "_s + command.at(1) + u'\n');
    }

    // Nobody to ask: nothing printed, nothing stored.
    const CliRun r = run({u"name"_s, u"1"_s, u"--site"_s, u"cz"_s});
    // No CZ translation of the accessories exists, so the run exits 3 with nothing on stdout. The
    // error starts with the phrase and language and ends with how to add the text.
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, QString());
    EXPECT_TRUE(r.err.startsWith(u8("missing translation: táska, egér (CZ)\n"))) << r.err.toStdString();
    EXPECT_TRUE(r.err.endsWith(u"add them with \"varnoka-cli translate PHRASE --lang CODE --set TEXT\" (or without "
                               u"--set on a terminal), \"translate --missing FILE\" and \"translate --load FILE\", "
                               u"or in the window's Translation Manager\n"_s));
    // Still the two seeded rows: the missing phrase was not stored as a placeholder.
    EXPECT_EQ(db->count(u"laptop_adatbazis_forditasok"_s), 2);
}

// Every command about one product reads its id alike: a plain whole number that names
// an existing product.
TEST_F(NameCommandTest, IdCommandsTakeOnlyTheIdOfAnExistingProduct)
{
    // A product command split around where its id goes, with what it must print for product 1.
    struct Command {
        QStringList before; // the command and what stands before the id
        QStringList after;
        QString printedForOne;
    };
    const Command commands[] = {
        {{u"name"_s}, {u"--site"_s, u"hu"_s},
         u"HP ProBook 450 - i5-4200M, 15.6HD, 500 GB, 4GB, Radeon HD 8750M 1GB, DVD RW, Win8 Pro"_s
             + u8(" táska, egér\n")},
        {{u"summary"_s}, {}, u"i5-4200M, 15.6HD, 500 GB, 4GB, Radeon HD 8750M 1GB, DVD RW, Win8 Pro\n"_s},
        {{u"price"_s, u"--site=hu"_s}, {}, u"123990\n"_s},
    };
    // Refused before connecting: the connection file does not exist, reaching it exits 2.
    const QString none = dir.filePath(u"none.conf"_s);
    // Letters, a fraction, trailing text, a leading space, a quoted SQL fragment, an empty string,
    // hex, a plus sign and a leading zero. Each must be refused by the argument check alone, which
    // the nonexistent config file proves.
    const QStringList notIds{u"abc"_s, u"1.5"_s, u"1abc"_s, u" 1"_s, u"1' OR '1"_s, u""_s, u"0x1"_s, u"+1"_s, u"01"_s};
    for (const Command& c : commands) {
        SCOPED_TRACE(c.before.first().toStdString());
        // Control run: id 1 must succeed for each command, so the failures below come from the id
        // and not from the command.
        for (const QString& id : {u"1"_s}) {
            const CliRun r = run(c.before + QStringList{id} + c.after);
            EXPECT_EQ(r.exitCode, 0) << id.toStdString() << ": " << r.err.toStdString();
            EXPECT_EQ(r.out, c.printedForOne) << id.toStdString();
        }
        for (const QString& id : notIds) {
            const CliRun r = run(c.before + QStringList{id} + c.after, none);
            EXPECT_EQ(r.exitCode, 1) << id.toStdString() << ": " << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(u" needs a product id (a whole number), not \""_s + id + u'"'))
                << r.err.toStdString();
            EXPECT_EQ(r.out, QString());
        }
        // Well-formed ids that name no product are refused only after the lookup, with the config
        // that connects.
        for (const QString& id : {u"99"_s, u"-5"_s}) {
            const CliRun r = run(c.before + QStringList{id} + c.after);
            EXPECT_EQ(r.exitCode, 1) << id.toStdString();
            EXPECT_EQ(r.err, u"varnoka-cli: no product with id "_s + id + u'\n');
            EXPECT_EQ(r.out, QString());
        }
    }
}

TEST_F(NameCommandTest, PriceOfAStoredNetPriceThePriceRulesCannotHandleIsRejectedOnce)
{
    // Product 3's stored net price has twenty digits. price exits 4 with exactly one error line
    // and prints nothing.
    const CliRun r = run({u"price"_s, u"3"_s, u"--site"_s, u"hu"_s});
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(r.out, QString());
    EXPECT_EQ(r.err, u"Product 3: the net price \"99999999999999999999\" is not a number: its price cannot be "
                     u"calculated.\n"_s);
}

TEST_F(NameCommandTest, ArgumentsAreCheckedBeforeConnecting)
{
    // The connection file does not exist: reaching it would exit 2.
    const QString none = dir.filePath(u"none.conf"_s);
    // A missing id, name without --site, an unknown site, malformed ids, two ids, and summary
    // given a --site it does not take.
    const QStringList commands[] = {
        {u"name"_s},
        {u"name"_s, u"1"_s},
        {u"name"_s, u"1"_s, u"--site"_s, u"de"_s},
        {u"name"_s, u"12abc"_s, u"--site"_s, u"sk"_s},
        {u"name"_s, u"1' OR '1"_s, u"--site"_s, u"sk"_s},
        {u"name"_s, u"1"_s, u"2"_s, u"--site"_s, u"sk"_s},
        {u"summary"_s},
        {u"summary"_s, u"1"_s, u"--site"_s, u"sk"_s},
    };
    for (const QStringList& command : commands) {
        const CliRun r = run(command, none);
        EXPECT_EQ(r.exitCode, 1) << command.join(u' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(r.out, QString());
    }
}

TEST_F(NameCommandTest, FailedStatementExitsTwo)
{
    // The check that product 1 exists fails on this database, so the run exits 2 and the error
    // quotes the failing statement.
    TestDatabase empty(false);
    ASSERT_TRUE(empty.ok());
    const CliRun none = run({u"--override-db"_s, empty.name(), u"summary"_s, u"1"_s});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_EQ(none.out, QString());
    EXPECT_TRUE(none.err.contains(u"SELECT id FROM laptop_adatbazis WHERE id='1';"_s)) << none.err.toStdString();

    // A part that cannot be read is left out, as in the exports, but the run is no success.
    TestDatabase damaged;
    ASSERT_TRUE(damaged.ok());
    // memoria is dropped after the insert, so the summary's read of it fails. The processor part
    // is still printed, but the exit is 2.
    damaged.exec(u"INSERT INTO laptop_adatbazis (id, processzor, memoria) VALUES (1, 'Intel|Atom N570', '1GB');"_s);
    damaged.exec(u"ALTER TABLE laptop_adatbazis DROP COLUMN memoria;"_s);
    const CliRun partial = run({u"--override-db"_s, damaged.name(), u"summary"_s, u"1"_s});
    EXPECT_EQ(partial.exitCode, 2);
    EXPECT_EQ(partial.out, u"N570\n"_s);
    EXPECT_TRUE(partial.err.contains(u"SELECT memoria FROM laptop_adatbazis WHERE id='1';"_s))
        << partial.err.toStdString();
}

} // namespace
