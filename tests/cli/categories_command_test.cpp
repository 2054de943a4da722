/*
 * Checks the output of the categories, main-category and category-url commands against a small
 * fixed category tree. Each categories line holds the id, the depth and the path joined by "~",
 * separated by tabs, and the tree is printed depth first. The rows are inserted once for the whole
 * suite, not once per test, so a test that adds rows deletes them again. Usage errors exit 1 with
 * nothing on stdout.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/command_suite.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;

namespace {

using testing_support::CliRun;

class CategoriesCommandTest : public testing_support::CommandSuite<CategoriesCommandTest> {
protected:
    // Seeding is skipped when the database is unavailable. The seed is shared by every test in the
    // suite.
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        if (!db->ok())
            return;
        // The columns are id, name, depth and parent, with -1 for a top-level node. There are
        // three nodes named HP under different parents, and the SQL-escaped quote of O'Neil checks
        // that the name is printed unescaped.
        db->exec(u"INSERT INTO categories VALUES (1, 'Tablet', 0, -1), (2, 'Laptop', 0, -1), (3, 'HP', 1, 2), "
                 u"(4, 'HP', 1, 1), (5, 'HP ElitePad', 2, 4), (6, 'O''Neil', 1, 2);"_s);
        db->exec(u"INSERT INTO stuff_categories VALUES (1, 'Táska', 0, -1), (2, 'HP', 1, 1);"_s);
        db->exec(u"INSERT INTO laptop_adatbazis (id, gyarto) VALUES (1, 'HP'), (2, 'Dell');"_s);
        // Product 1 is assigned to categories 2, 3 and 1 with the second column 0. Product 2 is
        // assigned with 1 in that column, which is why --product=2 prints nothing and
        // main-category 2 prints an empty line.
        db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 1, 2), (NULL, 0, 1, 3), (NULL, 0, 1, 1), "
                 u"(NULL, 1, 2, 2);"_s);
    }
};

TEST_F(CategoriesCommandTest, PrintsTreesDepthFirst)
{
    struct Case {
        QStringList command;
        QString out;
    };
    // --product 1 prints only its assigned nodes, in tree order rather than insertion order:
    // Tablet, Laptop, Laptop~HP. category-url lowercases and hyphenates, collapsing " - " into a
    // single hyphen, and an empty manufacturer leaves only the category part.
    const Case cases[] = {
        // HP ElitePad's parent is the Tablet's HP, but it hangs under the first HP node.
        {{u"categories"_s},
         u"1\t0\tTablet\n4\t1\tTablet~HP\n5\t2\tTablet~HP~HP ElitePad\n2\t0\tLaptop\n3\t1\tLaptop~HP\n"
         u"6\t1\tLaptop~O'Neil\n"_s},
        {{u"categories"_s, u"--product"_s, u"1"_s}, u"1\t0\tTablet\n2\t0\tLaptop\n3\t1\tLaptop~HP\n"_s},
        {{u"categories"_s, u"--product=2"_s}, QString()},
        {{u"categories"_s, u"--accessories"_s}, u"1\t0\tTáska\n2\t1\tTáska~HP\n"_s},
        {{u"main-category"_s, u"1"_s}, u"Tablet\n"_s},
        {{u"main-category"_s, u"2"_s}, u"\n"_s},
        {{u"category-url"_s, u"HP"_s, u"Laptop"_s}, u"hp-laptop\n"_s},
        {{u"category-url"_s, u""_s, u"Minden egyben PC - AIO PC"_s}, u"minden-egyben-pc-aio-pc\n"_s},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.command);
        EXPECT_EQ(r.exitCode, 0) << c.command.join(u' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_EQ(r.out, c.out) << c.command.join(u' ').toStdString();
    }
}

// This builds a chain 13 levels deep under Laptop and expects every level to be printed.
TEST_F(CategoriesCommandTest, EveryLevelIsPrintedHoweverDeep)
{
    // Laptop > L1 > ... > L13, product 2 in each of them.
    QStringList rows;
    QStringList assignments{u"(NULL, 0, 2, 2)"_s};
    QString path = u"Laptop"_s;
    QString expected;
    for (int level = 1; level <= 13; ++level) {
        // Ids run from 101 to 113. Level 1 hangs under Laptop (id 2) and each later level under
        // the previous id, so level 3 becomes (103, 'L3', 3, 102).
        const int id = 100 + level;
        rows.append(u"(%1, 'L%2', %2, %3)"_s.arg(id).arg(level).arg(level == 1 ? 2 : id - 1));
        assignments.append(u"(NULL, 0, 2, %1)"_s.arg(id));
        path += u"~L"_s + QString::number(level);
        // Level 3 adds the line "103\t3\tLaptop~L1~L2~L3".
        expected += QString::number(id) + u'\t' + QString::number(level) + u'\t' + path + u'\n';
    }
    db->exec(u"INSERT INTO categories VALUES "_s + rows.join(u", "_s) + u';');
    db->exec(u"INSERT INTO product_categories VALUES "_s + assignments.join(u", "_s) + u';');

    // Both runs happen before the cleanup, since the extra rows would otherwise leak into the
    // other tests of the suite.
    const CliRun all = run({u"categories"_s});
    const CliRun product = run({u"categories"_s, u"--product"_s, u"2"_s});
    db->exec(u"DELETE FROM product_categories WHERE prod_cat_product_id = 2 AND prod_cat_type_id = 0;"_s);
    db->exec(u"DELETE FROM categories WHERE cat_id > 100;"_s);

    EXPECT_EQ(all.exitCode, 0) << all.err.toStdString();
    EXPECT_TRUE(all.out.contains(expected)) << all.out.toStdString();
    EXPECT_EQ(product.exitCode, 0) << product.err.toStdString();
    // Product 2 is in Laptop and in all 13 levels, so its output is exactly the Laptop line
    // followed by the chain.
    EXPECT_EQ(product.out, u"2\t0\tLaptop\n"_s + expected);
}

TEST_F(CategoriesCommandTest, BadOrMissingProductIsAUsageError)
{
    struct Case {
        QStringList command;
        QString err;
    };
    // Ids must be plain digits, so "12abc" and " 1" are refused. --product and --accessories
    // cannot be combined, and a well-formed id with no product is also a usage error.
    const Case cases[] = {
        {{u"categories"_s, u"--product"_s, u"12abc"_s}, u"not \"12abc\""_s},
        {{u"categories"_s, u"--product"_s, u"1"_s, u"--accessories"_s}, u"not both"_s},
        {{u"categories"_s, u"--product"_s, u"77"_s}, u"no product with id 77"_s},
        {{u"main-category"_s, u" 1"_s}, u"not \" 1\""_s},
        {{u"main-category"_s, u"77"_s}, u"no product with id 77"_s},
        {{u"category-url"_s, u"HP"_s}, u"needs a manufacturer and a category"_s},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.command);
        EXPECT_EQ(r.exitCode, 1) << c.command.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
        EXPECT_EQ(r.out, QString());
    }
}

} // namespace
