#include <gtest/gtest.h>

#include "model/value_lists.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using productlist::ValueList;
using productlist::ValueLists;

namespace {

QStringList added(ValueList& list, const QStringList& values)
{
    QStringList refused;
    for (const QString& v : values) {
        if (!list.add(v))
            refused.append(v);
    }
    return refused;
}

TEST(ValueListTest, KeepsTheFirstSpellingIgnoringCaseAndSortsOnlyOnceMarked)
{
    ValueList list;
    EXPECT_EQ(added(list, {u"hp"_s, u"Asus"_s, u"HP"_s, u"Ász"_s, u"ÁSZ"_s, u"asus"_s, u"10"_s, u"9"_s}),
              (QStringList{u"HP"_s, u"ÁSZ"_s, u"asus"_s}));
    EXPECT_EQ(list.values(), (QStringList{u"hp"_s, u"Asus"_s, u"Ász"_s, u"10"_s, u"9"_s})); // as met
    list.markSorted();
    // Ordered by case-folded code points, whatever the desktop's locale: Á after z.
    EXPECT_EQ(list.values(), (QStringList{u"10"_s, u"9"_s, u"Asus"_s, u"hp"_s, u"Ász"_s}));
    // Later values go to their place; a known one in other letters is refused.
    EXPECT_EQ(added(list, {u"dell"_s, u"ACER"_s, u"Dell"_s, u"zte"_s}), QStringList{u"Dell"_s});
    EXPECT_EQ(list.values(),
              (QStringList{u"10"_s, u"9"_s, u"ACER"_s, u"Asus"_s, u"dell"_s, u"hp"_s, u"zte"_s, u"Ász"_s}));
    EXPECT_TRUE(list.contains(u"DELL"_s));
}

TEST(ValueListTest, SearchKeepsListOrderIgnoringCase)
{
    const QStringList list{u"Intel Core i5"_s, u"AMD Ryzen"_s, u"intel atom"_s};
    EXPECT_EQ(productlist::SearchInList(u"INTEL"_s, list), (QStringList{u"Intel Core i5"_s, u"intel atom"_s}));
    EXPECT_EQ(productlist::SearchInList({}, list), list);
    EXPECT_TRUE(productlist::SearchInList(u"xyz"_s, list).isEmpty());
}

TEST(ValueListTest, CaptionsAndLoadingNamesOfTheFacets)
{
    EXPECT_EQ(productlist::facetCaption(0), u"ID"_s);
    EXPECT_EQ(productlist::facetCaption(44), u"Kategóriák"_s);
    EXPECT_EQ(productlist::groupCaption(34), u"Nettó darabűr"_s);
    EXPECT_EQ(productlist::groupCaption(43), u"Raktáron van a készülék"_s);
    EXPECT_EQ(productlist::loadingStepName(2), u"Nagyraktár lista"_s);
    EXPECT_EQ(productlist::loadingStepName(39), u"Special Options"_s);
    EXPECT_EQ(productlist::topUpPanelText(200), u"Currently updating items: 201 - 300"_s);
}

class ValueListsLoadTest : public testing_support::DatabaseSuite<ValueListsLoadTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        db->truncate({u"laptop_adatbazis"_s, u"nagyraktarak"_s, u"a_betu"_s, u"product_raktaron"_s});
        db->exec(u"INSERT INTO laptop_adatbazis (id, gyarto, published, special, nagyraktar) VALUES "
                 u"(3, 'hp', 1, 0, 'Old|9'), (1, 'Lenovo', 0, 0, ''), (2, 'HP', 1, 0, ''), (4, 'Asus', 1, 0, '');"_s);
        db->exec(u"INSERT INTO nagyraktarak (id, megnevezes) VALUES (1, 'AGEM'), (2, 'ATC');"_s);
        db->exec(u"INSERT INTO a_betu VALUES (NULL, '4'), (NULL, '2');"_s);
        db->exec(u"INSERT INTO product_raktaron VALUES (NULL, '0', '3'), (NULL, '1', '1');"_s);
    }
};

TEST_F(ValueListsLoadTest, LoadsEveryListWithItsStatementInFacetOrder)
{
    testing_support::ScriptedInteraction io;
    ValueLists lists;
    productlist::InitializeLists(lists);
    QStringList labels;
    ASSERT_TRUE(productlist::GetFieldLists(db->connection(), io, lists, [&](const QString& label, int) {
        if (labels.isEmpty() || labels.last() != label)
            labels.append(label);
    }));
    EXPECT_TRUE(io.transcript().isEmpty());
    ASSERT_EQ(labels.size(), 44);
    EXPECT_EQ(labels.at(2), u"Lista letöltése: Nagyraktár lista"_s);
    EXPECT_EQ(labels.at(4), u"Lista letöltése: Gyártó"_s);
    EXPECT_EQ(labels.at(38), u"Lista letöltése: Publishing Options"_s);
    // id order decides which spelling stays: product 2 ("HP") comes before 3 ("hp").
    EXPECT_EQ(lists.list(4).values(), (QStringList{u"Asus"_s, u"HP"_s, u"Lenovo"_s}));
    EXPECT_EQ(lists.list(38).values(), (QStringList{u"0"_s, u"1"_s}));
    EXPECT_EQ(lists.list(39).values(), QStringList{u"0"_s});
    EXPECT_EQ(lists.list(2).values(), (QStringList{u"ATC|2"_s, u"AGEM|1"_s})); // newest first
    EXPECT_EQ(lists.list(42).values(), (QStringList{u"2"_s, u"4"_s}));
    EXPECT_EQ(lists.stock().values(), QStringList{u"3"_s}); // laptops only
    // The facets without a list of their own offer the ids.
    const QStringList ids{u"1"_s, u"2"_s, u"3"_s, u"4"_s};
    for (int index : {0, 43, 44, 99})
        EXPECT_EQ(productlist::GetList(lists, index), ids) << index;
    EXPECT_EQ(productlist::GetList(lists, 42), lists.list(42).values());
}

TEST_F(ValueListsLoadTest, TopUpPagesNewestFirstAddsOnlyNewValues)
{
    ValueLists lists;
    for (int id = 5; id <= 150; ++id)
        db->exec(u"INSERT INTO laptop_adatbazis (id, gyarto, nagyraktar) VALUES (%1, 'Maker%1', 'W|%1');"_s.arg(id));
    EXPECT_EQ(productlist::topUpPageSql(100),
              u"SELECT * FROM laptop_adatbazis ORDER BY id DESC LIMIT 100, 100;"_s);
    shell::Query q(db->connection());
    EXPECT_EQ(productlist::topUpPage(q, 0, lists), 100);
    EXPECT_TRUE(lists.list(4).contains(u"Maker150"_s));
    EXPECT_FALSE(lists.list(4).contains(u"Maker50"_s)); // on the second page
    EXPECT_EQ(productlist::topUpPage(q, 100, lists), 50);
    EXPECT_EQ(productlist::topUpPage(q, 200, lists), 0);
    EXPECT_TRUE(lists.list(4).contains(u"hp"_s));
    EXPECT_EQ(lists.list(4).size(), 146 + 3); // hp and HP once
    EXPECT_TRUE(lists.list(2).contains(u"W|77"_s));
    EXPECT_TRUE(lists.list(38).values().isEmpty()); // flags are not topped up
    productlist::topUpMarkersAndStock(q, lists);
    EXPECT_EQ(lists.list(42).values(), (QStringList{u"2"_s, u"4"_s}));
    EXPECT_EQ(lists.stock().values(), (QStringList{u"1"_s, u"3"_s}));
}

// The top-up hands each page's values to the window once: only what is new.
TEST(ValueListsMergeTest, AddFromKeepsTheFirstSpellingAndTellsWhatWasNew)
{
    ValueLists held;
    held.list(4).add(u"HP"_s);
    held.stock().add(u"7"_s);
    ValueLists page;
    for (const QString& maker : {u"hp"_s, u"Dell"_s, u"DELL"_s, u"Acer"_s})
        page.list(4).add(maker);
    page.stock().add(u"7"_s);
    page.stock().add(u"8"_s);
    ValueLists added;
    held.addFrom(page, &added);
    EXPECT_EQ(held.list(4).values(), (QStringList{u"HP"_s, u"Dell"_s, u"Acer"_s}));
    EXPECT_EQ(added.list(4).values(), (QStringList{u"Dell"_s, u"Acer"_s}));
    EXPECT_EQ(added.stock().values(), (QStringList{u"8"_s}));
    held.addFrom(page, &added);
    EXPECT_EQ(added.list(4).size(), 2); // nothing new the second time
}

TEST(ValueListsFailureTest, AFailedStatementIsReportedAndEndsTheLoading)
{
    testing_support::TestDatabase empty(false);
    ASSERT_TRUE(empty.ok());
    empty.exec(u"CREATE TABLE laptop_adatbazis (id INT, sorszam TEXT);"_s);
    empty.exec(u"INSERT INTO laptop_adatbazis VALUES (1, 'S1');"_s);
    testing_support::ScriptedInteraction io;
    ValueLists lists;
    EXPECT_FALSE(productlist::GetFieldLists(empty.connection(), io, lists));
    ASSERT_EQ(io.transcript().size(), 1);
    EXPECT_TRUE(io.transcript().at(0).contains(u"SELECT id, megnevezes FROM nagyraktarak ORDER BY id DESC;"_s))
        << io.transcript().at(0).toStdString();
    EXPECT_EQ(lists.list(1).values(), QStringList{u"S1"_s});
    EXPECT_TRUE(lists.list(3).values().isEmpty());
}

} // namespace
