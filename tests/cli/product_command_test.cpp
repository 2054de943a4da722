/*
 * Tests product show and product clone against a database reset before each test to one published
 * product 4. It has three category links, a fixed price and a HU module. A clone must save a new
 * product with the next serial, copy the side rows under the new id and add an a_betu row. A
 * missing translation, an unusable price or a run killed half-way must leave only the source,
 * which expectOnlyTheSource checks. translate supplies both HU and SK texts for one phrase.
 */
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include "shell/connection.h"
#include "shell/sql_text.h"
#include "support/command_suite.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::CliRun;

namespace {

class ProductCommandTest : public testing_support::CommandSuite<ProductCommandTest> {
protected:
    // Runs before every test, so each clone starts from product 4 alone and the next id is 5.
    // temporary_ids is cleared as well, since expectOnlyTheSource requires it empty.
    void SetUp() override
    {
        CommandSuite::SetUp();
        db->truncate({u"laptop_adatbazis"_s, u"categories"_s, u"product_categories"_s, u"fix_arak"_s,
                      u"product_valuta"_s, u"modules_hu"_s, u"a_betu"_s, u"laptop_adatbazis_forditasok"_s,
                      u"product_adatlap"_s, u"product_raktaron"_s});
        db->exec(u"DELETE FROM temporary_ids;"_s);
        db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (2, 'HP Laptop', 1, 1), (3, 'HP ProBook', 2, 2);"_s);
        // processzor is a pipe record and kijelzo is plain text. show prints the record's filled
        // parts joined by spaces and the text as stored.
        db->exec(u"INSERT INTO laptop_adatbazis (id, sorszam, gyarto, nev, processzor, kijelzo, kulonlegessegek, "
                 u"published) VALUES (4, '0300', 'HP', 'ProBook 450', 'Intel|Core i5-8250U|||1||1|1', "
                 u"'not a record', 'Háttérvilágítás', 1);"_s);
        // Product 4 sits in categories 1, 2 and 3, one per level of the tree seeded above.
        db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 4, 1), (NULL, 0, 4, 2), (NULL, 0, 4, 3);"_s);
        db->exec(u"INSERT INTO fix_arak VALUES (NULL, 4, 0, '199990', '0', '0');"_s);
        db->exec(u"INSERT INTO modules_hu VALUES (NULL, 'top', 'c', 1, 't', 0, 4);"_s);
    }

    // HU gets the phrase itself and SK the phrase with " (sk)", so the two languages are told
    // apart.
    static void translate(const QString& phrase)
    {
        db->addTranslation(phrase, u"HU"_s, phrase);
        db->addTranslation(phrase, u"SK"_s, phrase + u" (sk)"_s);
    }
    // Nothing of a clone was written: the source product as it was, and no rows anywhere
    // under another id.
    static void expectOnlyTheSource()
    {
        EXPECT_EQ(db->rows(u"SELECT id FROM laptop_adatbazis;"_s), u"4"_s);
        EXPECT_EQ(db->rows(u"SELECT DISTINCT mod_product_id FROM modules_hu;"_s), u"4"_s);
        EXPECT_EQ(db->rows(u"SELECT DISTINCT prod_cat_product_id FROM product_categories;"_s), u"4"_s);
        EXPECT_EQ(db->rows(u"SELECT DISTINCT fix_product_id FROM fix_arak;"_s), u"4"_s);
        EXPECT_EQ(db->count(u"a_betu"_s) + db->count(u"temporary_ids"_s), 0);
    }
};

TEST_F(ProductCommandTest, Show_PrintsTheFieldsAsTheWindowShowsThem)
{
    const CliRun r = run({u"product"_s, u"show"_s, u"4"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // No product_valuta row exists for product 4, so show reports EUR without one.
    for (const QString& expected : {u"ID\t4"_s, u"Sorszám:\t0300"_s, u"Published\t1"_s, u"VALUTA:\tEUR"_s,
                                    u"Processzor:\tIntel Core i5-8250U"_s, u"Kijelző:\tnot a record"_s,
                                    u"FIX ÁRAK: HU\t199990"_s, u"First LEVEL:\tLaptop"_s,
                                    u"Third LEVEL:\tHP ProBook"_s, u"Adatlap elkészítve\t0"_s})
        EXPECT_TRUE(lines.contains(expected)) << expected.toStdString() << "\n" << r.out.toStdString();

    // An unknown id, a malformed id and an unknown subcommand each exit 1.
    for (const QStringList& bad : {QStringList{u"product"_s, u"show"_s, u"99"_s},
                                   QStringList{u"product"_s, u"show"_s, u"4x"_s},
                                   QStringList{u"product"_s, u"open"_s, u"4"_s}})
        EXPECT_EQ(run(bad).exitCode, 1) << bad.join(u' ').toStdString();
}

TEST_F(ProductCommandTest, Clone_SavesANewProductWithNewSerialAndCopiedSideRows)
{
    db->addTranslation(u"Háttérvilágítás"_s, u"HU"_s, u"Háttérvilágítás"_s);
    db->addTranslation(u"Háttérvilágítás"_s, u"SK"_s, u"Podsvietenie"_s);
    const CliRun r = run({u"product"_s, u"clone"_s, u"4"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Prints the new id only. Serial "0300" becomes "301": the number plus one, without its
    // leading zero. The record fields are copied as stored.
    EXPECT_EQ(r.out, u"5\n"_s);
    EXPECT_EQ(db->rows(u"SELECT id, sorszam, nev, processzor, kijelzo FROM laptop_adatbazis ORDER BY id;"_s),
              u"4|0300|ProBook 450|Intel|Core i5-8250U|||1||1|1|not a record;"
              u"5|301|ProBook 450|Intel|Core i5-8250U|||1||1|1|not a record"_s);
    EXPECT_EQ(db->rows(u"SELECT mod_product_id FROM modules_hu ORDER BY mod_id;"_s), u"4;5"_s);
    EXPECT_EQ(db->rows(u"SELECT prod_cat_category_id FROM product_categories WHERE prod_cat_product_id=5 "
                       u"ORDER BY 1;"_s),
              u"1;2;3"_s);
    EXPECT_EQ(db->rows(u"SELECT fix_product_id, fix_ar_hu FROM fix_arak ORDER BY fix_id;"_s), u"4|199990;5|199990"_s);
    EXPECT_EQ(db->rows(u"SELECT a_product_id FROM a_betu;"_s), u"5"_s);
    // No side row remains under a negative id after the clone.
    EXPECT_EQ(db->count(u"modules_hu"_s, u"mod_product_id<0"_s) + db->count(u"product_categories"_s, u"prod_cat_product_id<0"_s), 0);
}

// A clone is one transaction and files nothing under a temporary id: a run killed
// half-way, after its side rows were copied, leaves nothing.
TEST_F(ProductCommandTest, Clone_KilledHalfWayLeavesNothing)
{
    translate(u"Háttérvilágítás"_s);
    // Another session holds the marker table, which the clone writes after the copies.
    const std::unique_ptr<shell::Connection> locker = db->connection().openWorkingConnection();
    shell::Query lock(*locker);
    ASSERT_TRUE(lock.exec(u"LOCK TABLES a_betu WRITE;"_s)) << lock.errorText().toStdString();

    QProcess cli;
    // A separate process, so it can be killed while its statement waits on the lock.
    cli.setProgram(QStringLiteral(VARNOKA_CLI_PATH));
    cli.setArguments({u"--config"_s, configPath(), u"product"_s, u"clone"_s, u"4"_s});
    cli.start();
    ASSERT_TRUE(cli.waitForStarted());
    // Rows of the processlist for this test database whose statement text mentions a_betu.
    const QString waiting = u"information_schema.PROCESSLIST WHERE DB="_s + shell::sqlQuote(db->name())
        + u" AND INFO LIKE '%a_betu%'"_s;
    bool blocked = false;
    // Polls every 50 ms for up to 60 s until the clone is seen waiting; the stderr of the clone is
    // shown if it never is.
    for (QDeadlineTimer deadline(60000); !deadline.hasExpired() && !blocked; QThread::msleep(50))
        blocked = db->scalar(u"SELECT COUNT(*) FROM "_s + waiting + u";"_s) != u"0"_s;
    ASSERT_TRUE(blocked) << cli.readAllStandardError().toStdString();
    cli.kill();
    cli.waitForFinished();
    // Released so the blocked statement can finish and the server can end the killed client's
    // session.
    ASSERT_TRUE(lock.exec(u"UNLOCK TABLES;"_s));
    // The server ends the dead client's session when its statement comes back.
    for (QDeadlineTimer deadline(60000); !deadline.hasExpired(); QThread::msleep(50)) {
        if (db->scalar(u"SELECT COUNT(*) FROM "_s + waiting + u";"_s) == u"0"_s)
            break;
    }
    expectOnlyTheSource();
}

// The texts are checked as they are stored: MagicQuotes turns the quote into a double
// quote, and the exports look that text up.
TEST_F(ProductCommandTest, Clone_ChecksTheFreeTextsAsTheyWillBeStored)
{
    // The stored text has single quotes, and a translation of exactly that text is added.
    db->exec(u"UPDATE laptop_adatbazis SET kulonlegessegek='Gamer ''RGB'' billentyűzet' WHERE id=4;"_s);
    translate(u"Gamer 'RGB' billentyűzet"_s);
    CliRun r = run({u"product"_s, u"clone"_s, u"4"_s});
    EXPECT_EQ(r.exitCode, 3);
    // The clone looks up the double-quoted form it will store, so the single-quoted translation
    // does not count and nothing is written.
    EXPECT_TRUE(r.err.contains(u"missing translation: Gamer \"RGB\" billentyűzet (HU)"_s)) << r.err.toStdString();
    expectOnlyTheSource();

    // With the double-quoted form translated, the clone succeeds and stores that form.
    translate(u"Gamer \"RGB\" billentyűzet"_s);
    r = run({u"product"_s, u"clone"_s, u"4"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(db->scalar(u"SELECT kulonlegessegek FROM laptop_adatbazis WHERE id="_s + r.out.trimmed() + u";"_s),
              u"Gamer \"RGB\" billentyűzet"_s);
}

TEST_F(ProductCommandTest, Clone_OfAPriceThePriceRulesCannotHandleIsRefused)
{
    translate(u"Háttérvilágítás"_s);
    // Twenty digits, beyond the limit in the message below.
    db->exec(u"UPDATE laptop_adatbazis SET uj_netto_darabar='99999999999999999999' WHERE id=4;"_s);
    const CliRun r = run({u"product"_s, u"clone"_s, u"4"_s});
    EXPECT_EQ(r.exitCode, 4);
    EXPECT_EQ(r.err, u"varnoka-cli: Új nettó darabár: \"99999999999999999999\" is not an amount prices can be "
                     u"calculated with (a number of at most 1000000000000 either way). Nothing was written.\n"_s);
    expectOnlyTheSource();
}

TEST_F(ProductCommandTest, Clone_WithoutATranslationListsItAndLeavesNothingBehind)
{
    // No translation of "Háttérvilágítás" exists at all. The clone exits 3, and the product,
    // module and category counts are those of the source alone.
    const CliRun r = run({u"product"_s, u"clone"_s, u"4"_s});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.contains(u"missing translation: Háttérvilágítás (HU)"_s)) << r.err.toStdString();
    EXPECT_EQ(db->count(u"laptop_adatbazis"_s), 1);
    EXPECT_EQ(db->count(u"modules_hu"_s), 1);
    EXPECT_EQ(db->count(u"product_categories"_s), 3);
}

} // namespace
