/*
 * Tests filterSql, which turns the checked values of the active facets into one SELECT over
 * laptop_adatbazis, first as exact text and then by running it on seeded tables. Values within a
 * facet are joined with OR, and facets are joined with the operator chosen by index. The given
 * order clause is appended before the closing semicolon. The database suite also checks
 * categoryProductIds, whose ids feed facet 44.
 */
#include <gtest/gtest.h>

#include "productlist/facet_filter.h"
#include "model/listing.h"
#include "shell/connection.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using productlist::ActiveFacet;

namespace {

// Passed verbatim as the order clause, so it appears unchanged at the end of each expected
// statement.
const QString defaultOrder = u"ORDER BY id DESC LIMIT 100"_s;

// Each row gives a case name used as the test suffix, the active facets with their checked values,
// the operator index and the exact statement expected.
struct ClauseCase {
    const char* name;
    QList<ActiveFacet> facets;
    int operatorIndex;
    const char* sql;
};

class FilterSqlTest : public ::testing::TestWithParam<ClauseCase> {};

TEST_P(FilterSqlTest, BuildsTheListingOfTheCheckedValues)
{
    EXPECT_EQ(productlist::filterSql(GetParam().facets, GetParam().operatorIndex, defaultOrder),
              QString::fromUtf8(GetParam().sql));
}

// The cases show how facet indexes map to columns: 1 sorszam, 4 gyarto, 7 nev, 9 processzor, 38
// published and 44 id, while 42 and 43 add left joins to a_betu and product_raktaron. Facets come
// out in ascending index order whatever order they are given in. A facet with nothing checked adds
// neither a condition nor a join, and a quote or backslash in a value is escaped with a backslash.
INSTANTIATE_TEST_SUITE_P(Table, FilterSqlTest, ::testing::Values(
    ClauseCase{"two_makers_and_published", {{4, {u"ASUS"_s, u"HP"_s}}, {38, {u"1"_s}}}, 0,
               "SELECT * FROM laptop_adatbazis WHERE ((gyarto='ASUS') OR (gyarto='HP')) AND (published='1') "
               "ORDER BY id DESC LIMIT 100;"},
    ClauseCase{"no_facet", {}, 0, "SELECT * FROM laptop_adatbazis ORDER BY id DESC LIMIT 100;"},
    ClauseCase{"nothing_checked_gives_no_clause", {{4, {}}, {38, {u"0"_s}}}, 1,
               "SELECT * FROM laptop_adatbazis WHERE (published='0') ORDER BY id DESC LIMIT 100;"},
    ClauseCase{"or_inside_a_value", {{4, {u"Motorola"_s}}}, 0,
               "SELECT * FROM laptop_adatbazis WHERE ((gyarto='Motorola')) ORDER BY id DESC LIMIT 100;"},
    ClauseCase{"and_inside_a_value", {{7, {u"Black and white"_s}}}, 0,
               "SELECT * FROM laptop_adatbazis WHERE ((nev='Black and white')) ORDER BY id DESC LIMIT 100;"},
    ClauseCase{"or_inside_the_column", {{9, {u"i5"_s}}}, 0,
               "SELECT * FROM laptop_adatbazis WHERE ((processzor='i5')) ORDER BY id DESC LIMIT 100;"},
    ClauseCase{"quote_and_backslash_escaped", {{4, {u"O'Neil\\"_s}}}, 0,
               "SELECT * FROM laptop_adatbazis WHERE (gyarto='O\\'Neil\\\\') ORDER BY id DESC LIMIT 100;"},
    ClauseCase{"facets_in_index_order_with_or", {{38, {u"1"_s}}, {1, {u"S-1"_s}}}, 1,
               "SELECT * FROM laptop_adatbazis WHERE ((sorszam='S-1')) OR (published='1') ORDER BY id DESC LIMIT 100;"},
    ClauseCase{"marker_joins", {{42, {u"3"_s}}}, 0,
               "SELECT * FROM laptop_adatbazis a LEFT JOIN a_betu b ON a.id=b.a_product_id WHERE (a_product_id='3') "
               "ORDER BY id DESC LIMIT 100;"},
    ClauseCase{"marker_and_stock_joins", {{43, {u"4"_s}}, {42, {u"3"_s}}}, 1,
               "SELECT * FROM laptop_adatbazis a LEFT JOIN a_betu b ON a.id=b.a_product_id LEFT JOIN product_raktaron c "
               "ON a.id=c.prod_rak_product_id WHERE (a_product_id='3') OR (prod_rak_product_id='4') "
               "ORDER BY id DESC LIMIT 100;"},
    ClauseCase{"stock_facet_with_nothing_checked_joins_nothing", {{43, {}}}, 0,
               "SELECT * FROM laptop_adatbazis ORDER BY id DESC LIMIT 100;"},
    ClauseCase{"category_ids", {{44, {u"5"_s, u"7"_s}}, {4, {u"HP"_s}}}, 0,
               "SELECT * FROM laptop_adatbazis WHERE (gyarto='HP') AND ((id='5') OR (id='7')) "
               "ORDER BY id DESC LIMIT 100;"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FilterOperatorTest, OnlyIndexOneIsOr)
{
    EXPECT_EQ(productlist::GetOperandus(1), u"OR"_s);
    // Any index other than 1, including out-of-range ones, falls back to AND.
    for (int index : {0, 2, -1})
        EXPECT_EQ(productlist::GetOperandus(index), u"AND"_s);
    EXPECT_EQ(productlist::operatorCaptions(), (QStringList{u"ÉS (AND)"_s, u"VAGY (OR)"_s}));
}

class FilterRowsTest : public testing_support::DatabaseSuite<FilterRowsTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        // Each test starts from these five tables emptied and reseeded. Ids 1 and 5 differ only in
        // the case of their maker, 3 contains a quote, and 4 is the only product listed in both
        // a_betu and product_raktaron.
        db->truncate({u"laptop_adatbazis"_s, u"a_betu"_s, u"product_raktaron"_s, u"product_categories"_s,
                      u"categories"_s});
        db->exec(u"INSERT INTO laptop_adatbazis (id, gyarto, published) VALUES (1, 'HP', 1), (2, 'Asus', 0), "
                 u"(3, 'O''Neil', 1), (4, 'Lenovo', 1), (5, 'hp', 0);"_s);
        db->exec(u"INSERT INTO a_betu VALUES (NULL, '2'), (NULL, '4');"_s);
        db->exec(u"INSERT INTO product_raktaron VALUES (NULL, '0', '4'), (NULL, '0', '5');"_s);
        db->exec(u"INSERT INTO categories VALUES (10, 'Laptop', '0', '-1'), (11, 'Tablet', '0', '-1');"_s);
        db->exec(u"INSERT INTO product_categories VALUES (NULL, '0', '1', '10'), (NULL, '0', '3', '10'), "
                 u"(NULL, '1', '4', '10'), (NULL, '0', '2', '11');"_s);
    }
    // Builds the statement with the listing's own order clause, runs it and returns the id column
    // of every row in the order the server returns them.
    QStringList ids(const QList<ActiveFacet>& facets, int op)
    {
        shell::Query q(db->connection());
        const QString sql = productlist::filterSql(facets, op, model::GetOrderBy(0, 0, 0));
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << q.errorText().toStdString();
        QStringList found;
        while (q.next())
            found.append(q.text(u"id"_s));
        return found;
    }
};

TEST_F(FilterRowsTest, TheStatementsListTheMatchingProducts)
{
    // The server compares ignoring case, as the value lists do.
    EXPECT_EQ(ids({{4, {u"HP"_s}}, {38, {u"1"_s}}}, 0), QStringList{u"1"_s});
    // With OR, HP matches 1 and 5, and published 1 adds 3 and 4; with AND only 1 passes, since 5
    // is unpublished.
    EXPECT_EQ(ids({{4, {u"HP"_s}}, {38, {u"1"_s}}}, 1), (QStringList{u"1"_s, u"3"_s, u"4"_s, u"5"_s}));
    EXPECT_EQ(ids({{4, {u"O'Neil"_s}}}, 0), QStringList{u"3"_s});
    EXPECT_EQ(ids({{42, {u"2"_s, u"4"_s}}, {43, {u"4"_s, u"5"_s}}}, 0), QStringList{u"4"_s});
    EXPECT_EQ(ids({{42, {u"2"_s}}, {43, {u"5"_s}}}, 1), (QStringList{u"2"_s, u"5"_s}));
}

TEST_F(FilterRowsTest, ACategorySelectsItsLaptopsNewestAssignmentFirst)
{
    testing_support::ScriptedInteraction io;
    shell::Query q(db->connection());
    // Category 10 holds products 1, 3 and 4, but only assignments of type '0' count, so 3 and 1
    // remain, the later assignment first.
    EXPECT_EQ(productlist::categoryProductIds(io, q, u"10"_s), (QStringList{u"3"_s, u"1"_s}));
    EXPECT_EQ(productlist::categoryProductsSql(u"10"_s),
              u"SELECT prod_cat_product_id FROM product_categories WHERE prod_cat_type_id='0' AND "
              u"prod_cat_category_id='10' ORDER BY prod_cat_id DESC;"_s);
    // Feeding those ids back as facet 44 lists them in the listing's order, not the category's.
    EXPECT_EQ(ids({{44, {u"3"_s, u"1"_s}}}, 0), (QStringList{u"1"_s, u"3"_s}));
    // A successful lookup writes nothing to the interaction.
    EXPECT_TRUE(io.transcript().isEmpty());
}

} // namespace
