/*
 * Drives the implications command of the command-line tool against a test database seeded once per
 * suite with a small category tree and one stored implication. One test replaces the children of
 * category 12 with set and reads them back with the bare command, which lists. The other runs a
 * table of malformed or unresolvable arguments. It checks that each exits 1 with its message and
 * that the dumped category_implications rows compare equal before and after.
 */
#include <gtest/gtest.h>

#include "support/command_suite.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::CliRun;

namespace {

class ImplicationsCommandTest : public testing_support::CommandSuite<ImplicationsCommandTest> {
protected:
    // Runs once for the whole suite, so both tests share these rows. If the base setup left the
    // database unusable, seeding is skipped.
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        if (!db->ok())
            return;
        // Categories 3 and 4 are the children named by the set test and 12 is the parent. The ids
        // 98 and 99 are left out on purpose, so the error cases can name categories that do not
        // exist.
        db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (2, 'HP Laptop', 1, 1), "
                 u"(3, 'HP EliteBook Folio', 2, 2), (4, 'Dell XPS', 2, 2), (12, 'Ultrabook', 0, -1);"_s);
        // The stored implication has id 1, while the row listed after a set has id 2. So set
        // replaces the old row with a new one instead of rewriting it in place.
        db->exec(u"INSERT INTO category_implications VALUES (1, 12, 'Ultrabook', 3);"_s);
    }
};

TEST_F(ImplicationsCommandTest, SetReplacesTheTriggersAndListShowsThem)
{
    const CliRun set = run({u"implications"_s, u"set"_s, u"12"_s, u"4"_s, u"3"_s});
    EXPECT_EQ(set.exitCode, 0) << set.err.toStdString();
    const CliRun list = run({u"implications"_s});
    EXPECT_EQ(list.exitCode, 0) << list.err.toStdString();
    // One line per parent, with every child name joined by ", " into a single column.
    EXPECT_EQ(list.out, u"ID\tParent Category\tParent Category ID\tChild Categories\n"
                        u"2\tUltrabook\t12\tDell XPS, HP EliteBook Folio\n"_s);
}

TEST_F(ImplicationsCommandTest, WrongArgumentsAndMissingCategoriesChangeNothing)
{
    struct Case {
        QStringList args;
        int exitCode;
        QString error;
    };
    // Each case gives only a part of the message that must appear. Ids with a sign or leading
    // zeros are refused, as are an unknown subcommand and a parent or child id with no category.
    const Case cases[] = {
        {{u"set"_s}, 1, u"implications set: CATEGORY_ID expected"_s},
        {{u"set"_s, u"12"_s, u"x4"_s}, 1, u"x4"_s},
        // Ids are plain whole numbers, written as stored.
        {{u"set"_s, u"+12"_s, u"3"_s}, 1, u"implications set needs a category id (a whole number), not \"+12\""_s},
        {{u"set"_s, u"00012"_s, u"3"_s}, 1, u"not \"00012\""_s},
        {{u"set"_s, u"12"_s, u"+4"_s}, 1, u"not \"+4\""_s},
        {{u"set"_s, u"12"_s, u"04"_s}, 1, u"not \"04\""_s},
        {{u"show"_s}, 1, u"implications: list or set expected, not \"show\""_s},
        {{u"set"_s, u"99"_s, u"3"_s}, 1, u"no category with id 99"_s},
        {{u"set"_s, u"12"_s, u"3"_s, u"98"_s}, 1, u"no category with id 98"_s},
    };
    // Taken before any case runs, so a write by any single case shows up as a difference in the
    // final comparison.
    const QString before = db->rows(u"SELECT * FROM category_implications ORDER BY impl_id;"_s);
    for (const Case& c : cases) {
        const CliRun r = run(QStringList{u"implications"_s} + c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.error)) << r.err.toStdString();
    }
    EXPECT_EQ(db->rows(u"SELECT * FROM category_implications ORDER BY impl_id;"_s), before);
}

} // namespace
