#include <gtest/gtest.h>

#include "model/listing.h"
#include "model/value_lists.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using model::ValueList;
using model::ValueLists;

namespace {

TEST(ValueListTest, SearchKeepsListOrderIgnoringCase)
{
    const QStringList list{u"Intel Core i5"_s, u"AMD Ryzen"_s, u"intel atom"_s};
    EXPECT_EQ(model::SearchInList(u"INTEL"_s, list), (QStringList{u"Intel Core i5"_s, u"intel atom"_s}));
    EXPECT_EQ(model::SearchInList({}, list), list);
    EXPECT_TRUE(model::SearchInList(u"xyz"_s, list).isEmpty());
}

TEST(ValueListTest, CaptionsAndLoadingNamesOfTheFacets)
{
    EXPECT_EQ(model::facetCaption(0), u"ID"_s);
    EXPECT_EQ(model::facetCaption(44), u"Kategóriák"_s);
    EXPECT_EQ(model::groupCaption(34), u"Nettó darabűr"_s);
    EXPECT_EQ(model::groupCaption(43), u"Raktáron van a készülék"_s);
    EXPECT_EQ(model::loadingStepName(2), u"Nagyraktár lista"_s);
    EXPECT_EQ(model::loadingStepName(39), u"Special Options"_s);
    EXPECT_EQ(model::topUpPanelText(200), u"Currently updating items: 201 - 300"_s);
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

TEST_F(ValueListsLoadTest, LoadsEveryListWithItsStatement)
{
    testing_support::ScriptedInteraction io;
    ValueLists lists;
    model::InitializeLists(lists);
    QStringList labels;
    ASSERT_TRUE(model::GetFieldLists(db->connection(), io, lists, [&](const QString& label, int) {
        if (labels.isEmpty() || labels.last() != label)
            labels.append(label);
    }));
    EXPECT_TRUE(io.transcript().isEmpty());
    EXPECT_EQ(labels, (QStringList{u"Lista letöltése: Nagyraktár lista"_s,
                                   u"Lista letöltése: A betűvel megjelölt gépek"_s,
                                   u"Lista letöltése: Raktáron van a típusból"_s, u"Lista letöltése: termékek"_s}));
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
        EXPECT_EQ(model::GetList(lists, index), ids) << index;
    EXPECT_EQ(model::GetList(lists, 42), lists.list(42).values());
}

// What a product column's list held when every product's value was read in id order.
ValueList everyRowList(shell::Query& q, const QString& column)
{
    ValueList list;
    EXPECT_TRUE(q.exec(u"SELECT "_s + column + u" FROM laptop_adatbazis ORDER BY id ASC;"_s));
    const bool flag = column == u"published"_s || column == u"special"_s;
    while (q.next())
        list.add(flag ? (q.value(0).toInt() != 0 ? u"1"_s : u"0"_s) : q.text(0));
    list.markSorted();
    return list;
}

// One pass over the products in pages gives what reading each column on its own gave.
TEST_F(ValueListsLoadTest, OnePassInPagesGivesTheListsEachColumnGaveOnItsOwn)
{
    // Spellings differing in case, accents, a trailing space or only after a long common
    // start, in rows inserted out of id order.
    const QString longText = QString(1100, u'x');
    db->exec(u"INSERT INTO laptop_adatbazis (id, gyarto, nev, processzor, kulonlegessegek, published, special) VALUES "
             u"(9, 'ÁSZ', 'e', 'i5', '%1a', 2, 1), (5, 'ász', 'E', 'I5', '%1b', 0, 1), (7, 'Ász', 'é', 'i5 ', '%1A', 1, 0), "
             u"(8, 'Asz', 'É', 'I5', '%1b', 1, 0), (6, 'HP', 'e ', 'i7', 'x', 0, 1), (10, 'hP', 'ë', 'I7', '%1B', 1, 1), "
             u"(-3, 'hP', 'E', 'x', 'y', 0, 0);"_s
                 .arg(longText));
    shell::Query q(db->connection());
    for (int pageSize : {2, 3, 1000}) {
        ValueLists lists;
        QList<std::pair<QString, ValueList*>> targets;
        for (int column = 0; column < 42; ++column) {
            if (column != model::wholesalerFacet) // read from the wholesalers' table
                targets.append({model::GetFieldName(column), &lists.list(column)});
        }
        ASSERT_TRUE(model::readProductColumns(q, targets, {}, pageSize));
        for (const auto& [name, list] : targets)
            EXPECT_EQ(list->values(), everyRowList(q, name).values()) << name.toStdString() << " " << pageSize;
        EXPECT_EQ(lists.list(4).values(), (QStringList{u"Asus"_s, u"Asz"_s, u"hP"_s, u"Lenovo"_s, u"ász"_s}));
        EXPECT_EQ(lists.list(0).size(), 11);
    }
    // Every list at once: the products are read in two halves side by side, the second
    // half's values joining the first's.
    testing_support::ScriptedInteraction io;
    ValueLists all;
    ASSERT_TRUE(model::GetFieldLists(db->connection(), io, all));
    for (int column = 0; column < 42; ++column) {
        if (column != model::wholesalerFacet)
            EXPECT_EQ(all.list(column).values(), everyRowList(q, model::GetFieldName(column)).values()) << column;
    }
    ValueList makers; // one column alone, as the record window's lists ask for it
    ASSERT_TRUE(model::GetFieldList(q, u"gyarto"_s, makers));
    EXPECT_EQ(makers.values(), everyRowList(q, u"gyarto"_s).values());
}

// The update's pages read by key give what pages read by position gave: the same
// values, newest first.
TEST_F(ValueListsLoadTest, KeyedTopUpPagesGiveWhatPagingByPositionGave)
{
    for (int id = 5; id <= 250; ++id) {
        db->exec(u"INSERT INTO laptop_adatbazis (id, gyarto, nagyraktar) VALUES (%1, '%2', 'W|%3');"_s.arg(id)
                     .arg(id % 2 ? u"Maker%1"_s.arg(id % 7) : u"MAKER%1"_s.arg(id % 7))
                     .arg(id % 13));
    }
    db->exec(u"DELETE FROM laptop_adatbazis WHERE id BETWEEN 40 AND 60;"_s); // gaps in the ids
    db->exec(u"INSERT INTO laptop_adatbazis (id, gyarto, nagyraktar) VALUES (-1, 'Minus one', 'W|-1'), (-7, 'Minus', 'W|-7');"_s);
    shell::Query q(db->connection());
    ValueLists byPosition;
    for (int offset = 0;; offset += model::topUpPageSize) {
        ASSERT_TRUE(q.exec(u"SELECT * FROM laptop_adatbazis ORDER BY id DESC LIMIT %1, 100;"_s.arg(offset)));
        if (q.size() <= 0)
            break;
        while (q.next()) {
            for (int i = 0; i < 42; ++i) {
                const QString name = model::GetFieldName(i);
                if (name != u"published"_s && name != u"special"_s)
                    byPosition.list(i).add(q.text(name));
            }
        }
    }
    ValueLists byKey;
    qint64 before = model::topUpFromNewest;
    QList<int> pages;
    for (int rows; (rows = model::topUpPage(q, before, byKey)) > 0;)
        pages.append(rows);
    EXPECT_EQ(pages, (QList<int>{100, 100, 31}));
    EXPECT_EQ(before, -7);
    for (int i = 0; i < 42; ++i)
        EXPECT_EQ(byKey.list(i).values(), byPosition.list(i).values()) << i;
    EXPECT_EQ(byKey.list(2).values().first(), u"W|3"_s); // product 250's, the newest
    EXPECT_TRUE(byKey.list(38).values().isEmpty()); // flags are not topped up
    EXPECT_EQ(model::topUpPage(q, before, byKey), 0);
}

TEST_F(ValueListsLoadTest, TopUpReadsEachMarkerAndStockRowOnce)
{
    ValueLists lists;
    model::TopUpMarks seen;
    shell::Query q(db->connection());
    model::topUpMarkersAndStock(q, lists, seen);
    EXPECT_EQ(lists.list(42).values(), (QStringList{u"2"_s, u"4"_s}));
    EXPECT_EQ(lists.stock().values(), (QStringList{u"1"_s, u"3"_s})); // every type, newest first
    // Later rows are added by the next look; the earlier ones are not read again.
    db->exec(u"INSERT INTO a_betu VALUES (NULL, '1');"_s);
    db->exec(u"INSERT INTO product_raktaron VALUES (NULL, '0', '4');"_s);
    ValueLists later;
    model::topUpMarkersAndStock(q, later, seen);
    EXPECT_EQ(later.list(42).values(), QStringList{u"1"_s});
    EXPECT_EQ(later.stock().values(), QStringList{u"4"_s});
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
    EXPECT_EQ(held.addFrom(page, &added), 3); // Dell, Acer and 8
    EXPECT_EQ(held.list(4).values(), (QStringList{u"HP"_s, u"Dell"_s, u"Acer"_s}));
    EXPECT_EQ(added.list(4).values(), (QStringList{u"Dell"_s, u"Acer"_s}));
    EXPECT_EQ(added.stock().values(), (QStringList{u"8"_s}));
    EXPECT_EQ(held.addFrom(page, &added), 0);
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
    EXPECT_FALSE(model::GetFieldLists(empty.connection(), io, lists));
    ASSERT_EQ(io.transcript().size(), 1);
    EXPECT_TRUE(io.transcript().at(0).contains(u"SELECT id, megnevezes FROM nagyraktarak ORDER BY id DESC;"_s))
        << io.transcript().at(0).toStdString();
    EXPECT_TRUE(lists.list(1).values().isEmpty());
    EXPECT_TRUE(lists.list(0).values().isEmpty());
}

} // namespace
