/*
 * These tests check the URL slugs built from a maker and a category name. They also check how a
 * product's main, second and third categories are derived from its type-0 product_categories rows,
 * run with both reader kinds. Finally, they check lookups of the newest category id by name, level
 * and parent. The suite fixtures insert their rows once, and the tests only read them.
 */
#include <memory>

#include <gtest/gtest.h>

#include "categories/category_operations.h"
#include "categories/category_reader.h"
#include "categories/main_category.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "shell/connection.h"
#include "support/readers.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;

namespace {

TEST(CategoryUrl, MakersAndRoots)
{
    struct Case {
        const char* prefix;
        const char* category;
        const char* url;
    };
    // "Tablet laptop" matches both the laptop and the tablet rule; the later rule, tablet, decides
    // the result, giving "acer-tablet". "Monitor" matches no rule, so the slug is empty.
    const Case cases[] = {
        {"HP", "Laptop", "hp-laptop"},
        {"HP", "Tablet", "hp-tablet"},
        {"ASUS", "Asztali PC", "asus-asztali-pc"},
        {"Apple", "Minden egyben PC - AIO PC", "apple-minden-egyben-pc"},
        {"Acer", "Tablet laptop", "acer-tablet"}, // the last matching test wins
        {"HP", "Monitor", ""},
        {"", "Minden egyben PC - AIO PC", "minden-egyben-pc-aio-pc"},
        {"", "LAPTOP", "laptop"},
        {"", "tablet", "tablet"},
        {"", "Asztali PC", "asztali-pc"},
        {"", "Gamer laptop", ""}, // alone, laptop and tablet must be the whole name
    };
    for (const Case& c : cases)
        EXPECT_EQ(categories::GetCategoryURL(QString::fromUtf8(c.prefix), QString::fromUtf8(c.category)),
                  QString::fromUtf8(c.url))
            << c.prefix << " / " << c.category;
}

class MainCategoryTest : public testing_support::DatabaseSuite<MainCategoryTest, ::testing::TestWithParam<testing_support::ReaderKind>> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        if (!db->ok())
            return;
        // The lowercase "laptop" root (3) and "asztali" (4) exist so that matching on root names
        // is tested without regard to case. "Gamer laptop" (1) is a root that no rule recognises.
        db->exec(u"INSERT INTO categories VALUES (1, 'Gamer laptop', 0, -1), (2, 'Tablet', 0, -1), "
                 u"(3, 'laptop', 0, -1), (4, 'asztali', 0, -1), (5, 'HP Laptop', 1, 3), "
                 u"(6, 'HP EliteBook', 2, 5), (7, 'HP ProBook', 2, 5), (8, 'HP Tablet', 1, 2), "
                 u"(9, 'Minden egyben PC - AIO PC', 0, -1), (10, 'HP ElitePad', 2, 8);"_s);
        // The maker values vary in spacing, case and emptiness. Product 5's "hp" is the maker used
        // to find its series.
        db->exec(u"INSERT INTO laptop_adatbazis (id, gyarto) VALUES (1, ' HP '), (2, 'HP'), (3, 'Dell'), (4, ''), (5, 'hp');"_s);
        // 1: laptop and tablet; 2: tablet, and as an accessory (type 1) a laptop and a
        // tablet series; 3: a theme only; 4: desktop and AIO; 5: a laptop series.
        db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 1, 2), (NULL, 0, 1, 1), (NULL, 0, 1, 3), "
                 u"(NULL, 0, 1, 5), (NULL, 0, 1, 7), (NULL, 0, 2, 2), (NULL, 1, 2, 3), (NULL, 0, 2, 8), "
                 u"(NULL, 1, 2, 10), (NULL, 0, 3, 1), (NULL, 0, 4, 9), (NULL, 0, 4, 4), (NULL, 0, 5, 3), "
                 u"(NULL, 0, 5, 5), (NULL, 0, 5, 7);"_s);
    }
    std::unique_ptr<categories::CategoryReader> reader()
    {
        return testing_support::makeCategoryReader(GetParam(), db->connection(), io);
    }

    testing_support::ScriptedInteraction io;
};

// Product 1 has roots 1, 2 and 3 as type-0 rows. Root 1, "Gamer laptop", is not recognised, so
// root 2 gives "Tablet". Product 4 has roots 9 and 4, and the lower one, 4, gives "Asztali PC".
// Product 3 has only root 1 and gets an empty result.
TEST_P(MainCategoryTest, LowestRecognisedRootWins)
{
    const auto categories = reader();
    EXPECT_EQ(categories::GetMainCategory(*categories, u"1"_s), u"Tablet"_s);
    EXPECT_EQ(categories::GetMainCategory(*categories, u"2"_s), u"Tablet"_s) << "an accessory row is no laptop root";
    EXPECT_EQ(categories::GetMainCategory(*categories, u"3"_s), QString());
    EXPECT_EQ(categories::GetMainCategory(*categories, u"4"_s), u"Asztali PC"_s);
    EXPECT_EQ(categories::GetMainCategory(*categories, u"99"_s), QString());
    EXPECT_TRUE(io.transcript().isEmpty());
}

// Product 2's only laptop root is a type-1 row, so it has no second category. Product 1 gets
// "Laptop" from its type-0 row for root 3.
TEST_P(MainCategoryTest, SecondMainCategoryCountsLaptopRowsOnly)
{
    const auto categories = reader();
    EXPECT_EQ(categories::GetSecondMainCategory(*categories, u"1"_s), u"Laptop"_s);
    EXPECT_EQ(categories::GetSecondMainCategory(*categories, u"2"_s), QString());
    EXPECT_EQ(categories::GetSecondMainCategory(*categories, u"4"_s), u"Minden egyben PC - AIO PC"_s);
}

// Product 5 is assigned to category 7, "HP ProBook", which lies under "HP Laptop" (5). The
// expected result is "ProBook", the series name without the maker.
TEST_P(MainCategoryTest, ThirdCategoryIsTheProductsOwnSeries)
{
    const auto categories = reader();
    model::LiveCatalogueReader catalogue(db->connection(), io);
    // Not HP EliteBook, the first series under HP Laptop: product 5 is in HP ProBook.
    EXPECT_EQ(categories::GetThirdCategory(*categories, catalogue, u"5"_s), u"ProBook"_s);
    // Product 2's HP ElitePad row is an accessory's.
    EXPECT_EQ(categories::GetThirdCategory(*categories, catalogue, u"2"_s), QString());
    // Product 1's main category is Tablet, and it has no "HP Tablet" row.
    EXPECT_EQ(categories::GetThirdCategory(*categories, catalogue, u"1"_s), QString());
    EXPECT_EQ(categories::GetThirdCategory(*categories, catalogue, u"4"_s), QString()) << "no manufacturer";
}

INSTANTIATE_TEST_SUITE_P(Readers, MainCategoryTest, ::testing::Values(testing_support::ReaderKind::Live, testing_support::ReaderKind::Caching),
                         testing_support::readerName);

class CategoryIdTest : public testing_support::DatabaseSuite<CategoryIdTest> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        if (!db->ok())
            return;
        // "HP" appears twice at level 1 with different parents, and once at level 2. The name
        // containing a quote checks that lookups accept an apostrophe.
        db->exec(u"INSERT INTO categories VALUES (1, 'HP', 1, 10), (2, 'HP', 1, 11), (3, 'HP', 2, 10), "
                 u"(4, 'O''Neil', 0, -1);"_s);
        db->exec(u"INSERT INTO stuff_categories VALUES (1, 'HP', 1, 10), (5, 'HP', 1, 10);"_s);
    }
    testing_support::ScriptedInteraction io;
};

// Of ids 1 and 2 for "HP" at level 1, the higher one, 2, is returned, and a name that is absent at
// a level gives "-1". The "2" variant reads stuff_categories, where it finds 5. The parent-id
// lookup returns 1, which matches the categories table, not stuff, where 5 would be the newest.
TEST_F(CategoryIdTest, NewestRowWins)
{
    shell::Query query(db->connection());
    EXPECT_EQ(categories::GetCategoryIDFromNameAndLevel(io, query, u"HP"_s, 1), u"2"_s);
    EXPECT_EQ(categories::GetCategoryIDFromNameAndLevel(io, query, u"HP"_s, 2), u"3"_s);
    EXPECT_EQ(categories::GetCategoryIDFromNameAndLevel(io, query, u"HP"_s, 0), u"-1"_s);
    EXPECT_EQ(categories::GetCategoryIDFromNameAndLevel(io, query, u"O'Neil"_s, 0), u"4"_s);
    EXPECT_EQ(categories::GetCategoryIDFromNameAndLevel2(io, query, u"HP"_s, 1), u"5"_s);
    EXPECT_EQ(categories::GetCategoryIDFromNameAndLevelAndParentID(io, query, u"HP"_s, 1, u"10"_s), u"1"_s);
    EXPECT_EQ(categories::GetCategoryIDFromNameAndLevelAndParentID(io, query, u"HP"_s, 1, u"12"_s), u"-1"_s);
    EXPECT_TRUE(io.transcript().isEmpty());
}

} // namespace
