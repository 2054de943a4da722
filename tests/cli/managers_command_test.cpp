/*
 * Covers the command-line managers for modules, parameters, custom fields and blogs. Each test
 * starts from truncated tables holding products 4 and 5 and adds its own rows. It then runs list,
 * add, set or delete and compares the tab-separated output or the table contents. Argument and
 * lookup failures exit 1 with a message. parameters set exits 3 and writes nothing while any
 * phrase lacks a translation.
 */
#include <gtest/gtest.h>

#include "support/command_suite.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::CliRun;

namespace {

class ManagersCommandTest : public testing_support::CommandSuite<ManagersCommandTest> {
protected:
    void SetUp() override
    {
        CommandSuite::SetUp();
        db->truncate({u"laptop_adatbazis"_s, u"modules_hu"_s, u"modules_sk"_s, u"parameters"_s, u"custom_fields_sk"_s,
                      u"blogs"_s, u"laptop_adatbazis_forditasok"_s});
        // Products 4 and 5 exist. The id 9 used below is left out on purpose so it names no
        // product.
        db->exec(u"INSERT INTO laptop_adatbazis (id, nev) VALUES (4, 'a'), (5, 'b');"_s);
    }
};

TEST_F(ManagersCommandTest, Modules_AddListAndDeleteKeepToTheProductAndSite)
{
    // A module of product 5. It must survive the delete of product 4's modules with --all.
    db->exec(u"INSERT INTO modules_hu VALUES (NULL, 'top', 'other', 1, 'x', 0, 5);"_s);
    // Site and position are given in mixed case. The title has an apostrophe, and the content has
    // a blank line between paragraphs, to show how each is stored.
    CliRun r = run({u"modules"_s, u"add"_s, u"4"_s, u"--site"_s, u"HU"_s, u"--position"_s, u"Top"_s, u"--title"_s,
                    u"It's"_s, u"--content"_s, u"<p>a</p>\n\n<p>b</p>"_s, u"--hide-title"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = run({u"modules"_s, u"list"_s, u"4"_s, u"--site"_s, u"hu"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString id = db->scalar(u"SELECT mod_id FROM modules_hu WHERE mod_product_id=4;"_s);
    // mod_id is read back from the table because it is assigned on insert. The apostrophe comes
    // back as a double quote and the blank line is gone. --hide-title stores 0 in
    // mod_box_caption_visible, and the position is lowered to "top".
    EXPECT_EQ(r.out, u"mod_id\tmod_position\tmod_box_caption\tmod_box_caption_visible\tmod_text\tmod_product_type_id\t"
                     u"mod_product_id\n"_s
                         + id + u"\ttop\tIt\"s\t0\t<p>a</p><p>b</p>\t0\t4\n"_s);
    r = run({u"modules"_s, u"delete"_s, u"4"_s, u"--site"_s, u"hu"_s, u"--all"_s});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(db->rows(u"SELECT mod_box_caption FROM modules_hu;"_s), u"other"_s);

    // Usage and lookup failures, each exiting 1. The site is required for list and limited to hu,
    // sk and cz. The product must exist, delete needs exactly one of --module or --all, and the
    // named module must belong to the product.
    const struct {
        QStringList args;
        int exitCode;
        const char* err;
    } cases[] = {
        {{u"modules"_s, u"list"_s, u"4"_s}, 1, "modules list needs a product id and --site hu|sk|cz"},
        {{u"modules"_s, u"list"_s, u"9"_s, u"--site"_s, u"hu"_s}, 1, "no product with id 9"},
        {{u"modules"_s, u"delete"_s, u"4"_s, u"--site"_s, u"hu"_s}, 1, "either --module MODULE_ID or --all"},
        {{u"modules"_s, u"delete"_s, u"4"_s, u"--site"_s, u"hu"_s, u"--module"_s, u"77"_s}, 1, "has no module 77"},
        {{u"modules"_s, u"add"_s, u"4"_s, u"--site"_s, u"de"_s}, 1, "--site needs hu, sk or cz"},
    };
    for (const auto& c : cases) {
        r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.err;
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
    }
}

TEST_F(ManagersCommandTest, Parameters_SetReplacesThemOnlyWhenEveryPhraseIsTranslated)
{
    db->exec(u"INSERT INTO parameters VALUES (NULL, 4, 0, 'old', 'row');"_s);
    // Szín has no HU translation yet, so set exits 3 and the old parameter row stays as it was.
    CliRun r = run({u"parameters"_s, u"set"_s, u"4"_s, u"Szín=fekete"_s, u"Súly=2 kg"_s});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_TRUE(r.err.contains(u"missing translation: Szín (HU)"_s)) << r.err.toStdString();
    EXPECT_EQ(db->rows(u"SELECT param_key FROM parameters;"_s), u"old"_s);

    // Keys and values both need a HU and an SK text; here each phrase is simply its own
    // translation.
    for (const QString& phrase : {u"Szín"_s, u"fekete"_s, u"Súly"_s, u"2 kg"_s}) {
        db->addTranslation(phrase, u"HU"_s, phrase);
        db->addTranslation(phrase, u"SK"_s, phrase);
    }
    // Szín is given twice. The old row is replaced, and the listing holds three rows in the order
    // the pairs were given.
    r = run({u"parameters"_s, u"set"_s, u"4"_s, u"Szín=fekete"_s, u"Súly=2 kg"_s, u"Szín=piros"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    r = run({u"parameters"_s, u"list"_s, u"4"_s});
    EXPECT_EQ(r.out, u"param_key\tparam_value\nSzín\tfekete\nSúly\t2 kg\nSzín\tfekete\n"_s);
    // An empty key is a usage error. set with no pairs at all succeeds and leaves the product with
    // no parameters.
    r = run({u"parameters"_s, u"set"_s, u"4"_s, u"=x"_s});
    EXPECT_EQ(r.exitCode, 1);
    r = run({u"parameters"_s, u"set"_s, u"4"_s});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(db->count(u"parameters"_s), 0);
}

TEST_F(ManagersCommandTest, CustomFieldsAndBlogsList)
{
    db->exec(u"INSERT INTO custom_fields_sk VALUES (NULL, 'Farba', 'Color', 1, 'Red|Blue', '0|1500');"_s);
    // The listing below prints "a b" for the stored blog_text, so a tab inside a field becomes a
    // space and the output keeps its column count.
    db->exec(u"INSERT INTO blogs VALUES (NULL, 'Tipy', 'tipy', 'a\\tb', 'sk'), (NULL, 'Hírek', 'hirek', 'c', 'hu');"_s);
    // The site value is accepted in upper case as well as lower.
    CliRun r = run({u"custom-fields"_s, u"list"_s, u"--site"_s, u"SK"_s});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u"cf_id\tcf_title\tcf_name\tcf_cart_atribute\tcf_items\tcf_values\n1\tFarba\tColor\t1\tRed|Blue\t0|1500\n"_s);
    r = run({u"blogs"_s, u"list"_s, u"--site"_s, u"sk"_s});
    EXPECT_EQ(r.out, u"blog_id\tblog_title\tblog_url\tblog_text\tblog_site\n1\tTipy\ttipy\ta b\tsk\n"_s);
    r = run({u"blogs"_s, u"list"_s});
    // Without --site every blog is listed: one header line and the two rows make three lines.
    EXPECT_EQ(r.out.count(u'\n'), 3);
    r = run({u"custom-fields"_s, u"list"_s});
    // Custom fields exist per site, so listing them without --site is a usage error.
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(u"custom-fields list needs --site hu|sk|cz"_s));
}

} // namespace
