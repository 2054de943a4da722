/*
 * Table-driven checks of the product listing SQL built from a ListingSelection. Also covered are
 * the startup statement, field-name and order-caption lookups, and the style chosen for a product
 * row. Each ListingCase names a selection and the exact statement expected from listingSql. A null
 * sql means no statement may be returned.
 */
#include <gtest/gtest.h>

#include "model/listing.h"
#include "productlist/product_table_model.h"

using namespace Qt::StringLiterals;
using model::ListingSelection;
using productlist::RowStyle;

namespace {

struct ListingCase {
    const char* name;
    ListingSelection selection;
    const char* sql; // nullptr: nothing is run
};

// The parameter's name doubles as the test name through the lambda given to
// INSTANTIATE_TEST_SUITE_P.
class ListingSqlTest : public ::testing::TestWithParam<ListingCase> {};

TEST_P(ListingSqlTest, BuildsTheStatementOfTheSelectors)
{
    const std::optional<QString> sql = model::listingSql(GetParam().selection);
    if (!GetParam().sql) {
        EXPECT_FALSE(sql.has_value());
        return;
    }
    ASSERT_TRUE(sql.has_value());
    EXPECT_EQ(*sql, QString::fromUtf8(GetParam().sql));
}

// The selection fields are given by position. A search of one or two characters yields no
// statement, while three characters are enough. An empty search leaves two spaces before ORDER BY.
// A quote, percent sign, underscore or backslash in the search text is escaped with backslashes
// inside the LIKE pattern.
INSTANTIATE_TEST_SUITE_P(Table, ListingSqlTest, ::testing::Values(
    ListingCase{"defaults", {}, "SELECT * FROM laptop_adatbazis  ORDER BY id DESC LIMIT 100;"},
    ListingCase{"manufacturer_ascending_all", {u""_s, 1, 4, 0, 0}, "SELECT * FROM laptop_adatbazis  ORDER BY gyarto ASC;"},
    ListingCase{"search_three_chars", {u"asu"_s, 4, 0, 1, 4},
                "SELECT * FROM laptop_adatbazis WHERE gyarto LIKE '%asu%' ORDER BY id DESC LIMIT 100;"},
    ListingCase{"one_char", {u"a"_s, 1, 0, 1, 4}, nullptr},
    ListingCase{"two_chars", {u"as"_s, 1, 0, 1, 4}, nullptr},
    ListingCase{"limits", {u""_s, 1, 41, 1, 7}, "SELECT * FROM laptop_adatbazis  ORDER BY extra_mezo DESC LIMIT 1000;"},
    ListingCase{"odd_indexes", {u"123"_s, 43, 99, 1, 1},
                "SELECT * FROM laptop_adatbazis WHERE prod_rak_product_id LIKE '%123%' ORDER BY id DESC LIMIT 10;"},
    ListingCase{"quote_and_wildcards", {u"O'B%_\\x"_s, 7, 0, 1, 4},
                "SELECT * FROM laptop_adatbazis WHERE nev LIKE '%O\\'B\\\\%\\\\_\\\\\\\\x%' ORDER BY id DESC LIMIT 100;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListingTest, StartupStatementAndSelectorCaptions)
{
    // Unlike the empty-search statements above, the startup statement has a single space before
    // ORDER BY.
    EXPECT_EQ(model::startupListingSql(), u"SELECT * FROM laptop_adatbazis ORDER BY id DESC LIMIT 100;"_s);
    EXPECT_EQ(model::GetFieldName(42), u"a_product_id"_s);
    // An index of -1 falls back to the id column.
    EXPECT_EQ(model::GetFieldName(-1), u"id"_s);
    // The order captions say what each item does: 0 ascending, 1 descending.
    EXPECT_EQ(model::orderCaptions(), (QStringList{u"Növekvő"_s, u"Csökkenő"_s}));
    EXPECT_EQ(model::GetOrderBy(0, 0, 0), u"ORDER BY id ASC"_s);
}

// A selected row takes a selected style whether or not it is in stock. Among unselected rows,
// being in stock wins over publishing, and only otherwise does published decide between Normal and
// Unpublished.
TEST(RowStyleTest, RulesAreTestedInOrder)
{
    struct Case {
        bool selected, published, inStock;
        RowStyle style;
    };
    const Case cases[] = {
        {true, true, true, RowStyle::SelectedPublished}, {true, false, true, RowStyle::Selected},
        {false, false, true, RowStyle::InStock},          {false, true, true, RowStyle::InStock},
        {false, false, false, RowStyle::Unpublished},     {false, true, false, RowStyle::Normal},
    };
    for (const Case& c : cases)
        EXPECT_EQ(productlist::rowStyle(c.selected, c.published, c.inStock), c.style)
            << c.selected << c.published << c.inStock;
    EXPECT_TRUE(productlist::publishedFromText(u"True"_s));
    EXPECT_FALSE(productlist::publishedFromText(u"False"_s));
}

} // namespace
