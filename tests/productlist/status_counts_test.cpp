/*
 * Tests the status panel counts and the stock list refresh against a real database.
 * statusPanelTexts returns ten optional strings in a fixed order: the product total, published,
 * not published, special, not special, three categories, stock and markers. An absent entry means
 * the panel keeps the text it already shows, which texts() turns into "(kept)". refreshStockList
 * reloads the whole list of stock ids into a ValueList and reports whether anything changed.
 */
#include <gtest/gtest.h>

#include "productlist/status_counts.h"
#include "model/value_lists.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::TestDatabase;

namespace {

class StatusCountsTest : public testing_support::DatabaseSuite<StatusCountsTest> {
protected:
    // Every test starts from empty tables, so each count depends only on that test's own inserts.
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        db->truncate({u"laptop_adatbazis"_s, u"categories"_s, u"product_categories"_s, u"product_raktaron"_s,
                      u"a_betu"_s});
    }
    // Flattens the panel entries into a list, writing "(kept)" for each absent one.
    QStringList texts()
    {
        QStringList list;
        for (const auto& t : productlist::statusPanelTexts(db->connection()))
            list.append(t.value_or(u"(kept)"_s));
        return list;
    }
};

TEST_F(StatusCountsTest, CountsProductsFlagsCategoriesStockAndMarkers)
{
    // Three products: two published and one special, which gives the expected 2/1 and 1/2.
    db->exec(u"INSERT INTO laptop_adatbazis (id, published, special) VALUES (1, '1', '0'), (2, '1', '1'), "
             u"(3, '0', '0');"_s);
    db->exec(u"INSERT INTO categories VALUES (10, 'Laptop', '0', '-1'), (11, 'Minden egyben PC - AIO PC', '0', '-1'), "
             u"(12, 'Tablet', '1', '10');"_s); // a Tablet below Laptop is no top category
    // Product 3 is linked to category 10 with '1' in the second column, and that link is not
    // counted: Laptop gets 2 (products 1 and 2) and AiO gets 1 (product 3 through category 11).
    db->exec(u"INSERT INTO product_categories VALUES (NULL, '0', '1', '10'), (NULL, '0', '2', '10'), "
             u"(NULL, '1', '3', '10'), (NULL, '0', '3', '11');"_s);
    // Only the stock row with '0' in its second column counts, so the stock entry reads 1. The
    // marker table stays empty, so the marker entry reads 0.
    db->exec(u"INSERT INTO product_raktaron VALUES (NULL, '0', '1'), (NULL, '1', '2');"_s);
    // The eighth entry is absent here, while a failing query (last test) gives a not-found
    // sentence instead.
    EXPECT_EQ(texts(), (QStringList{u"Termékek: 3db"_s, u"Publ: 2db"_s, u"Not publ: 1db"_s, u"Spec: 1db"_s,
                                    u"Not Spec: 2db"_s, u"Laptop: 2db"_s, u"AiO: 1db"_s, u"(kept)"_s,
                                    u"Raktáron: 1db"_s, u"A betû: 0db"_s}));
}

TEST_F(StatusCountsTest, EmptiedStockAndMarkerTablesShowZeroInsteadOfTheOldCount)
{
    db->exec(u"INSERT INTO product_raktaron VALUES (NULL, '0', '1'), (NULL, '0', '2');"_s);
    db->exec(u"INSERT INTO a_betu VALUES (NULL, '1'), (NULL, '2'), (NULL, '3');"_s);
    QStringList before = texts();
    // mid(8) keeps the last two entries, stock and markers.
    EXPECT_EQ(before.mid(8), (QStringList{u"Raktáron: 2db"_s, u"A betû: 3db"_s}));
    db->truncate({u"product_raktaron"_s, u"a_betu"_s});
    // Emptied tables must read 0 and not keep the earlier 2 and 3.
    EXPECT_EQ(texts().mid(8), (QStringList{u"Raktáron: 0db"_s, u"A betû: 0db"_s}));
}

TEST_F(StatusCountsTest, StockListIsReloadedWholeSoSoldOutProductsLeaveIt)
{
    // Seeds the list with an id the table no longer holds.
    model::ValueList stock;
    stock.add(u"7"_s); // sold out before this tick
    db->exec(u"INSERT INTO product_raktaron VALUES (NULL, '0', '5'), (NULL, '0', '9'), (NULL, '1', '4');"_s);
    // Returns true because the list changed: 7 is dropped and 5 and 9 arrive, while 4 stays out
    // because of the '1' in its row.
    EXPECT_TRUE(productlist::refreshStockList(db->connection(), stock));
    EXPECT_EQ(stock.values(), (QStringList{u"5"_s, u"9"_s}));
    // A second call on an unchanged table returns false.
    EXPECT_FALSE(productlist::refreshStockList(db->connection(), stock));
    db->exec(u"DELETE FROM product_raktaron WHERE prod_rak_product_id='5';"_s);
    EXPECT_TRUE(productlist::refreshStockList(db->connection(), stock));
    EXPECT_EQ(stock.values(), QStringList{u"9"_s});
    db->truncate({u"product_raktaron"_s});
    // Emptying the table is a change too: the call returns true and the list ends up empty.
    EXPECT_TRUE(productlist::refreshStockList(db->connection(), stock));
    EXPECT_TRUE(stock.values().isEmpty());
}

TEST(StatusCountsFailureTest, FailingStatementsLeavePlaceholders)
{
    // A connection with no schema, so every status query fails.
    TestDatabase empty(false); // no tables at all
    ASSERT_TRUE(empty.ok());
    QStringList list;
    for (const auto& t : productlist::statusPanelTexts(empty.connection()))
        list.append(t.value_or(u"(kept)"_s));
    // Failed counts show XX in place of a number, each category gets its own not-found sentence,
    // and stock and markers fall back to 0.
    EXPECT_EQ(list, (QStringList{u"Termékek: XXdb"_s, u"Publ: XXdb"_s, u"Not publ: XXdb"_s, u"Spec: XXdb"_s,
                                 u"Not Spec: XXdb"_s, u"Nem találom a \"Laptop\" kategóriát"_s,
                                 u"Nem találom a \"Minden egyben PC\" kategóriát"_s,
                                 u"Nem találom a \"Tablet\" kategóriát"_s, u"Raktáron: 0db"_s, u"A betû: 0db"_s}));
}

} // namespace
