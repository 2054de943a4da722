/*
 * Tests the describe command of the command-line program against a database that the suite fills
 * once with the description fixture. Each test runs the program through the suite's run helper and
 * checks the exit code, standard output and standard error together. Exit 0 prints a golden page
 * or storefront text. Exit 3 lists missing translations and adds no translation rows. Exit 1
 * prints an error for a bad argument or an unknown product.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/command_suite.h"
#include "support/test_db.h"
#include "textgen/description_golden.h"

using namespace Qt::StringLiterals;
using description_golden::Form;
using testing_support::CliRun;

namespace {

class DescribeCommandTest : public testing_support::CommandSuite<DescribeCommandTest> {
protected:
    // The base setup runs first because it makes the shared db. The fixture is loaded only when
    // that connection reports ok.
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        if (db->ok())
            description_golden::loadFixture(*db);
    }
};

TEST_F(DescribeCommandTest, PrintsThePageOrTheStorefrontFormWithTheOptionsGiven)
{
    // The fields are the arguments after "describe", the golden file name, and the prefix and form
    // that description_golden::expected builds the expected text from.
    struct Case {
        QStringList args;
        QString file;
        QString prefix;
        Form form;
    };
    // The options come in different orders and in both the "--site hu" and "--site=HU" spellings.
    // The upper-case HU still selects the hu golden file. Only the sk case passes a non-empty
    // prefix.
    const Case cases[] = {
        {{u"1"_s, u"--site"_s, u"hu"_s, u"--no-toggle"_s, u"--no-modules"_s}, u"hu_plain.html"_s, {}, Form::Page},
        {{u"--blogs"_s, u"--storefront"_s, u"1"_s, u"--site=HU"_s}, u"hu_full.html"_s, {}, Form::Storefront},
        {{u"2"_s, u"--site"_s, u"sk"_s, u"--blogs"_s}, u"sk_full.html"_s, u"sk:"_s, Form::Page},
    };
    for (const Case& c : cases) {
        const CliRun r = run(QStringList{u"describe"_s} + c.args);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        // The command ends its output with exactly one newline after the golden text.
        EXPECT_EQ(r.out, description_golden::expected(c.file, c.prefix, c.form) + u'\n') << c.file.toStdString();
        EXPECT_EQ(r.err, QString());
    }
}

TEST_F(DescribeCommandTest, WithoutATerminalEveryMissingPhraseIsListedOnceAndNothingIsStored)
{
    // Counted before the run so the last check can show that running without a terminal stores no
    // translation.
    const int rows = db->count(u"laptop_adatbazis_forditasok"_s);
    // Product 2 on the cz site has untranslated phrases. With no terminal to ask on, the command
    // lists them and exits 3 instead of printing a page.
    const CliRun r = run({u"describe"_s, u"2"_s, u"--site"_s, u"cz"_s});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, QString());
    const QStringList lines = r.err.split(u'\n', Qt::SkipEmptyParts);
    // At least four lines are needed before reading the first three by index.
    ASSERT_GE(lines.size(), 4);
    // In page order, from the first block's title on; a phrase met again is not repeated.
    // The processor's badge shows the shopper its alternative text: Czech too.
    EXPECT_EQ(lines.at(0), u"missing translation: Processzor (CZ)"_s);
    EXPECT_EQ(lines.at(1), QString::fromUtf8("missing translation: Kattints ha keresni akarsz erre a típusra (CZ)"));
    EXPECT_EQ(lines.at(2), QString::fromUtf8("missing translation: CPU részletei: (CZ)"));
    // A count of exactly 1 shows a phrase met more than once in the page is listed only once.
    EXPECT_EQ(lines.count(QString::fromUtf8("missing translation: Érték (CZ)")), 1);
    EXPECT_EQ(lines.count(QString::fromUtf8("missing translation: Kattints ha keresni akarsz erre a típusra (CZ)")), 1);
    EXPECT_FALSE(lines.contains(u"missing translation: Blogok (CZ)"_s)); // blogs are off by default
    EXPECT_TRUE(lines.contains(QString::fromUtf8("missing translation: 12 hónap (CZ)")));
    EXPECT_EQ(db->count(u"laptop_adatbazis_forditasok"_s), rows);
}

// A NUL inside a stored text is printed like any other character, and what follows it too.
TEST_F(DescribeCommandTest, NulInAStoredTextDoesNotCutThePageOrTheMissingPhraseShort)
{
    // Products 3 and 4 are added to the shared database for this test only; they are not in the
    // fixture.
    db->exec(u"INSERT INTO laptop_adatbazis (id, gyarto, nev) VALUES (3, 'HP', 'Nul'), (4, 'HP', 'Nul');"_s);
    // A top module for product 3 on the hu site, with a text that can be found in the output
    // before and after it gets a NUL.
    db->exec(u"INSERT INTO modules_hu (mod_id, mod_position, mod_box_caption, mod_box_caption_visible, mod_text, "
             u"mod_product_type_id, mod_product_id) VALUES (20, 'top', '', 0, 'beforeafter', 0, 3);"_s);
    const QStringList args{u"describe"_s, u"3"_s, u"--site"_s, u"hu"_s};
    const CliRun plain = run(args);
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    ASSERT_TRUE(plain.out.contains(u"beforeafter"_s));
    // The doubled backslash leaves \0 in the SQL text, which MySQL reads as a NUL byte, so the
    // stored text becomes before, NUL, after.
    db->exec(u"UPDATE modules_hu SET mod_text='before\\0after' WHERE mod_id=20;"_s);
    const CliRun withNul = run(args);
    EXPECT_EQ(withNul.exitCode, 0) << withNul.err.toStdString();
    // The _s literal keeps the embedded NUL, because its length comes from the literal, not from
    // the first zero. The page must differ from the plain one only by that byte.
    EXPECT_EQ(withNul.out, QString(plain.out).replace(u"beforeafter"_s, u"before\0after"_s));

    // A parameter key with a NUL inside and an empty value for product 4. No cz translation exists
    // for it, so it must appear whole in the missing-phrase list.
    db->exec(u"INSERT INTO parameters (param_id, param_product_id, param_product_type_id, param_key, param_value) "
             u"VALUES (20, 4, 0, 'Sú\\0ly', '');"_s);
    const CliRun missing = run({u"describe"_s, u"4"_s, u"--site"_s, u"cz"_s});
    EXPECT_EQ(missing.exitCode, 3);
    EXPECT_TRUE(missing.err.split(u'\n').contains(u"missing translation: Sú\0ly (CZ)"_s))
        << missing.err.toStdString();
}

// Every case must exit 1 with nothing on standard output. Only the start of standard error is
// compared, so text after the message does not matter.
TEST_F(DescribeCommandTest, BadArgumentsAndUnknownProducts)
{
    struct Case {
        QStringList args;
        const char* err;
    };
    const Case cases[] = {
        {{u"describe"_s, u"1"_s}, "varnoka-cli: describe needs a product id and --site hu|sk|cz\n"},
        {{u"describe"_s, u"1"_s, u"--site"_s, u"de"_s}, "varnoka-cli: --site needs hu, sk or cz, not \"de\"\n"},
        {{u"describe"_s, u"1x"_s, u"--site"_s, u"hu"_s},
         "varnoka-cli: describe needs a product id (a whole number), not \"1x\"\n"},
        {{u"describe"_s, u"1"_s, u"--site"_s, u"hu"_s, u"--toggle"_s}, "varnoka-cli: unknown describe argument \"--toggle\"\n"},
        {{u"describe"_s, u"99"_s, u"--site"_s, u"hu"_s}, "varnoka-cli: no product with id 99\n"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.err))) << r.err.toStdString();
        EXPECT_EQ(r.out, QString());
    }
}

} // namespace
