/*
 * Tests the "counts" command, which prints ten named counts, one "name<TAB>count" line each, for a
 * product id. The suite gets its run helper from CommandSuite. SetUpTestSuite stores products 4
 * and 5 once, then gives product 4 rows in product_categories, modules_sk and related_categories.
 * A side table that cannot be read is counted as 0 but makes the run exit 2.
 */
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/command_suite.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::CliRun;

namespace {

class CountsCommandTest : public testing_support::CommandSuite<CountsCommandTest> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        // If the database could not be created, nothing is inserted.
        if (!db->ok())
            return;
        db->exec(u"INSERT INTO laptop_adatbazis (id, nev) VALUES (4, 'a'), (5, 'b');"_s);
        db->exec(u"INSERT INTO product_categories VALUES (NULL, '0', '4', '10'), (NULL, '0', '4', '11');"_s);
        db->exec(u"INSERT INTO modules_sk VALUES (NULL, 'top', 'a', '1', 't', '0', '4');"_s);
        db->exec(u"INSERT INTO related_categories VALUES (NULL, '4', '0', '5', '0', 'Gamer');"_s);
    }
};

TEST_F(CountsCommandTest, PrintsTheTenCountsOfAProduct)
{
    // Product 4's two product_categories rows and one modules_sk row appear as
    // CountAssignedCategories 2 and CountAssignedModules 1.
    const CliRun r = run({u"counts"_s, u"4"_s});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, u"CountAssignedCategories\t2\nCountAssignedBlogs\t0\nCountAssignedExtraJellemzok\t0\n"
                     u"CountAssignedModules\t1\nCountAssignedCustomFields\t0\nCountAssignedExtraProperties\t0\n"
                     u"CountAssignedDescriptions\t0\nCountAssignedRelatedProducts\t0\nCountAssignedCategories2\t3\n"
                     u"CountAssignedParameters\t0\n"_s);
}

TEST_F(CountsCommandTest, BadIdsAndUnreadableTables)
{
    struct Case {
        QStringList args;
        int exitCode;
        const char* err;
    };
    // An unknown id, an id that is not a number and a missing id are all usage errors: exit 1 with
    // nothing on standard output.
    const Case cases[] = {
        {{u"counts"_s, u"9"_s}, 1, "no product with id 9"},
        {{u"counts"_s, u"4x"_s}, 1, "counts"},
        {{u"counts"_s}, 1, "counts"},
    };
    for (const Case& c : cases) {
        const CliRun r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }

    // A side table that cannot be read is counted as 0, but the run is no success.
    db->exec(u"RENAME TABLE modules_sk TO gone;"_s);
    const CliRun r = run({u"counts"_s, u"5"_s});
    db->exec(u"RENAME TABLE gone TO modules_sk;"_s);
    EXPECT_EQ(r.exitCode, 2);
    // The missing table is still printed, as a 0, so the output keeps all ten lines.
    EXPECT_TRUE(r.out.contains(u"CountAssignedModules\t0\n"_s));
    EXPECT_FALSE(r.err.isEmpty());
}

} // namespace
