/*
 * Tests the fix command, which checks and corrects products' theme assignments, on the demo
 * catalogue loaded once per suite. Each test runs the command and reads its standard output, where
 * lines starting with + or - are the assignments it adds or removes. It then checks the exit code
 * and the tables it may change: product_categories and a_betu. A dry run must show the same
 * changes as a real run but leave the tables as they were. A subcategory that cannot be found is
 * reported and gives exit 4, and bad arguments give 1.
 */
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/command_suite.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;

namespace {

using testing_support::CliRun;

// On the demo catalogue, whose theme assignments follow the rules.
class FixCommandTest : public testing_support::CommandSuite<FixCommandTest> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        if (db->ok())
            db->loadFile(testing_support::sourcePath(u"db/demo/demo.sql"_s));
    }
    // Keeps only the change lines, such as "+\t1\tLaptop i7 processzorral". Theme headings in
    // brackets and the totals are dropped.
    static QStringList changes(const QString& out)
    {
        QStringList lines;
        for (const QString& line : out.split(u'\n')) {
            if (line.startsWith(u'+') || line.startsWith(u'-'))
                lines.append(line);
        }
        return lines;
    }
};

TEST_F(FixCommandTest, DemoCatalogueAgreesWithEveryTheme)
{
    const CliRun result = run({u"fix"_s, u"--all"_s, u"--dry-run"_s});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(changes(result.out), QStringList());
    // Each of the 15 theme reports must show 55 associations that are already right.
    EXPECT_EQ(result.out.count(u"Associations OK:\t55\n"_s), 15) << result.out.toStdString();
}

TEST_F(FixCommandTest, ChangedProcessor_MovesTheProductBetweenThemes)
{
    // Product 1 is an i5 laptop in "Laptop i5 processzorral"; make it an i7.
    db->exec(u"UPDATE laptop_adatbazis SET processzor='Intel|Core i7-4600U|2.1GHz|3.3GHz|2|4MB' WHERE id=1;"_s);
    // The markers are saved so the dry run can be shown to leave a_betu unchanged.
    const QString markers = db->rows(u"SELECT a_product_id FROM a_betu ORDER BY a_id;"_s);
    // Both the "--theme 6" and "--theme=7" spellings are accepted.
    const CliRun dry = run({u"fix"_s, u"1"_s, u"--theme"_s, u"6"_s, u"--theme=7"_s, u"--dry-run"_s});
    EXPECT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    const QStringList expected{u"-\t1\tLaptop i5 processzorral"_s, u"+\t1\tLaptop i7 processzorral"_s};
    EXPECT_EQ(changes(dry.out), expected);
    EXPECT_TRUE(dry.out.contains(u"[Laptop i7 processzorral]\n+\t1\tLaptop i7 processzorral\nTotal products:\t1\n"_s))
        << dry.out.toStdString();
    // A dry run must not add the product to category 11, which the real run adds below.
    EXPECT_EQ(db->count(u"product_categories"_s, u"prod_cat_product_id=1 AND prod_cat_category_id=11"_s), 0);
    EXPECT_EQ(db->rows(u"SELECT a_product_id FROM a_betu ORDER BY a_id;"_s), markers);

    const CliRun real = run({u"fix"_s, u"1"_s, u"--theme"_s, u"6"_s, u"--theme"_s, u"7"_s});
    EXPECT_EQ(real.exitCode, 0) << real.err.toStdString();
    EXPECT_EQ(changes(real.out), expected);
    // After the real run, product 1 is in exactly one of the two categories, and that one is 11.
    EXPECT_EQ(db->count(u"product_categories"_s, u"prod_cat_product_id=1 AND prod_cat_category_id IN (10, 11)"_s), 1);
    EXPECT_EQ(db->count(u"product_categories"_s, u"prod_cat_product_id=1 AND prod_cat_category_id=11"_s), 1);
    // The product still has its single a_betu marker after moving between themes.
    EXPECT_EQ(db->count(u"a_betu"_s, u"a_product_id=1"_s), 1);
    // After the fix, a dry run over all products finds nothing left to change.
    EXPECT_TRUE(changes(run({u"fix"_s, u"--all"_s, u"--dry-run"_s}).out).isEmpty());
}

// A 15-inch laptop outside the display theme whose size category is gone: the FIX
// tells the missing category and exits 4.
TEST_F(FixCommandTest, MissingSubCategory_IsToldAndExitsFour)
{
    // An empty result would mean no product is in category 85, and the test would have nothing to
    // work on.
    const QString id = db->scalar(u"SELECT MIN(prod_cat_product_id) FROM product_categories "
                                  u"WHERE prod_cat_category_id=85 AND prod_cat_type_id='0';"_s);
    ASSERT_FALSE(id.isEmpty());
    // Renaming category 85 makes its "15 laptop kijelző" name missing.
    db->exec(u"UPDATE categories SET cat_category_name='Régi 15 laptop kijelző' WHERE cat_id=85;"_s);
    // Type '9' moves this product's category 14 row out of type '0', so the product is outside the
    // display theme and the fix wants to add it.
    db->exec(u"UPDATE product_categories SET prod_cat_type_id='9' WHERE prod_cat_category_id=14 "
             u"AND prod_cat_type_id='0' AND prod_cat_product_id="_s + id + u";"_s);
    // The guard renames category 85 back and returns every type '9' row to '0', even if the test
    // fails.
    const auto restore = qScopeGuard([&] {
        db->exec(u"UPDATE categories SET cat_category_name='15 laptop kijelző' WHERE cat_id=85;"_s);
        db->exec(u"UPDATE product_categories SET prod_cat_type_id='0' WHERE prod_cat_type_id='9';"_s);
    });
    const CliRun r = run({u"fix"_s, id, u"--theme"_s, u"10"_s, u"--dry-run"_s});
    EXPECT_EQ(r.exitCode, 4) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u"15 laptop kijelző: 1"_s)) << r.err.toStdString();
    // The product is still added to the display theme, even though its size category is reported
    // missing.
    EXPECT_EQ(changes(r.out), QStringList{u"+\t"_s + id + u"\tLaptop kijelző méret szerint"_s});
}

// Products that already have the display theme while their size category is gone: every
// run tells it and exits 4, though there is nothing to change.
TEST_F(FixCommandTest, MissingSubCategory_IsToldOnEveryRunWhileProductsWouldHaveIt)
{
    db->exec(u"UPDATE categories SET cat_category_name='Régi 15 laptop kijelző' WHERE cat_id=85;"_s);
    const auto restore = qScopeGuard(
        [&] { db->exec(u"UPDATE categories SET cat_category_name='15 laptop kijelző' WHERE cat_id=85;"_s); });
    // Here every product keeps its display theme, so nothing changes, yet the missing category is
    // still reported and the exit code is 4.
    const CliRun r = run({u"fix"_s, u"--all"_s, u"--theme"_s, u"10"_s, u"--dry-run"_s});
    EXPECT_EQ(r.exitCode, 4) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(u"15 laptop kijelző: "_s)) << r.err.toStdString();
    EXPECT_EQ(changes(r.out), QStringList());
}

TEST_F(FixCommandTest, BadArguments)
{
    struct Case {
        QStringList args;
        int exitCode;
    };
    // Runs with no ids, with both an id and --all, with the 15 value for --theme, a non-numeric id
    // or only an unknown id exit 1. An unknown id next to a known one exits 4 instead.
    const Case cases[] = {
        {{u"fix"_s}, 1},
        {{u"fix"_s, u"1"_s, u"--all"_s}, 1},
        {{u"fix"_s, u"--all"_s, u"--theme"_s, u"15"_s}, 1},
        {{u"fix"_s, u"1x"_s}, 1},
        {{u"fix"_s, u"999"_s}, 1},
        {{u"fix"_s, u"999"_s, u"1"_s, u"--dry-run"_s}, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(run(c.args).exitCode, c.exitCode) << c.args.join(u' ').toStdString();
}

} // namespace
