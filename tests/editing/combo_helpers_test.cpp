/*
 * Tests the editing layer's combo-box helpers against table-driven cases and a scripted
 * interaction. They cover matching typed text to an item ignoring case, dropping adjacent
 * duplicates and building sorted drop-down choices, adding an item to a list, and asking for a new
 * item name. They also cover the automatic drop-down width, turning stored records into readable
 * lists per column, and reading the warehouse list from the database. Lists are written as
 * comma-separated strings and expanded by split. ScriptedInteraction takes the answers in advance
 * and records each question in a transcript the tests compare against.
 */
#include <gtest/gtest.h>

#include "editing/combo_helpers.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::ScriptedInteraction;

namespace {

QStringList split(const char* text)
{
    const QString s = QString::fromUtf8(text);
    // An empty string becomes an empty list rather than a list holding one empty string, which
    // QString::split would give.
    return s.isEmpty() ? QStringList{} : s.split(u',');
}

TEST(ChangeTextWhenExit, PicksTheLastItemEqualIgnoringCase)
{
    struct Case {
        const char* items;
        const char* text;
        int index;
    };
    const Case cases[] = {
        {"DDR3,ddr3", "Ddr3", 1},  // the last match wins, with its spelling
        {"DDR3,DDR2", "ddr3", 0},
        {"DDR3,DDR2", "DDR", -1},  // equal, not contained
        {"DDR3,", "", -1},         // an empty text is left alone
        {"Őr,őr,x", "ŐR", 1},      // letters beyond A-Z compare ignoring case too
        {"", "DDR3", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editing::ChangeTextWhenExit(split(c.items), QString::fromUtf8(c.text)), c.index)
            << c.items << " / " << c.text;
}

TEST(SortHelper, DropsAdjacentExactDuplicatesOnly)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"a,a,a,b", "a,b"},
        {"a,b,a", "a,b,a"},         // not adjacent: it does not sort
        {"DDR3,ddr3", "DDR3,ddr3"}, // exact comparison
        {"x", "x"},
        {"", ""},
    };
    for (const Case& c : cases) {
        QStringList list = split(c.in);
        editing::Sort(list);
        EXPECT_EQ(list, split(c.out)) << c.in;
    }
    // An editor's drop-down: sorted ignoring case first, so equal values meet.
    EXPECT_EQ(editing::sortedChoices(split("b,A,a,b,B")), split("A,a,b,B"));
    // The two empty strings sort first and collapse into one.
    EXPECT_EQ(editing::sortedChoices(split("2GB,,1GB,2GB,")), split(",1GB,2GB"));
}

TEST(AddItemHelper, SelectsAnExistingItemOrInsertsAtTheTop)
{
    QStringList items = split("elérhetõ,Rendelhető");
    // The case-insensitive match returns the existing item's index and leaves the list untouched.
    EXPECT_EQ(editing::AddItem_CBOX(items, u"rendelhető"_s), 1);
    EXPECT_EQ(items, split("elérhetõ,Rendelhető"));
    EXPECT_EQ(editing::AddItem_CBOX(items, u"Kifutott"_s), 0);
    EXPECT_EQ(items, split("Kifutott,elérhetõ,Rendelhető"));
    // An empty text returns -1 and inserts nothing, so the size stays 3.
    EXPECT_EQ(editing::AddItem_CBOX(items, u""_s), -1);
    EXPECT_EQ(items.size(), 3);
}

TEST(NewItemQuestion, RepeatsOnEmptyAnswersAndExitCancels)
{
    ScriptedInteraction io;
    io.answerText(u""_s);
    io.answerText(std::nullopt); // Cancel gives the (empty) default: asked again
    io.answerText(u"Kifutott"_s);
    EXPECT_EQ(editing::GetNewItem(io), u"Kifutott"_s);
    // Three questions were asked: the two empty answers and the accepted one.
    EXPECT_EQ(io.transcript().size(), 3);
    EXPECT_EQ(io.transcript().first(), u"ask: New Item | Enter new item name:  | "_s);

    // The answer "exit" ends the questions with a null string.
    io.answerText(u"exit"_s);
    EXPECT_EQ(editing::GetNewItem(io), QString());
}

TEST(AutoWidth, WidensToTheLongestItemWithinLimits)
{
    struct Case {
        QList<int> widths;
        int box;
        int dropDownCount;
        int expected;
    };
    // The expected widths follow the widest item plus 8. The width stays 0 when that fits in the
    // box, is capped at 600, and gains the scroll bar width 17 when there are more items than
    // dropDownCount; for example, 900 with 3 items over a count of 2 gives 600 + 17 = 617.
    const Case cases[] = {
        {{100, 250, 90}, 200, 16, 258},  // widest + 8
        {{100, 192}, 200, 16, 0},        // 200 fits: left alone
        {{100, 193}, 200, 16, 201},
        {{900}, 200, 16, 600},           // never beyond 600
        {{900, 1, 1}, 200, 2, 617},      // 600 plus the scroll bar when it scrolls
        {{250, 1}, 200, 2, 258},         // as many items as it drops down: no scroll bar
        {{}, 200, 16, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(editing::autoDropDownWidth(c.widths, c.box, c.dropDownCount, 17), c.expected)
            << c.widths.size() << " items, box " << c.box;
}

TEST(ReadableList, ComponentColumnsBuildPlainColumnsCopyUnknownGiveNothing)
{
    ScriptedInteraction io;
    const QStringList processors{u"Intel|Core i5-4300U|1.9GHz|2.9GHz|2|3MB"_s, u"Intel Core i3 (régi szöveg)"_s,
                                 u"Intel|Atom N570|||1|"_s};
    // A six-field record builds a readable text, and a short one with empty fields drops its
    // bracketed part.
    EXPECT_EQ(editing::MakeListReadable(processors, u"processzor"_s, io),
              (QStringList{u"Intel Core i5-4300U (2 x 1.9GHz / 2.9GHz Turbo, 3MB Cache)"_s,
                           u"Intel Core i3 (régi szöveg)"_s, // does not build: shown as stored
                           u"Intel Atom N570"_s}));
    // Building these lists asks nothing.
    EXPECT_TRUE(io.transcript().isEmpty());

    // Battery parts are joined with '+', and a record of empty parts gives an empty string.
    EXPECT_EQ(editing::MakeListReadable({u"6 cellás|10 óra"_s, u"|"_s}, u"akkumulator"_s, io),
              (QStringList{u"6 cellás+10 óra"_s, u""_s}));
    EXPECT_EQ(editing::MakeListReadable({u"0|Nincs|1"_s, u"1|HDMI|1"_s, u"1|HDMI|1"_s}, u"hdmi"_s, io),
              (QStringList{u""_s, u"HDMI"_s, u"HDMI"_s})); // neither sorted nor freed of duplicates
    EXPECT_EQ(editing::MakeListReadable({u"a|b"_s, u"2 év"_s}, u"garancia"_s, io), (QStringList{u"a|b"_s, u"2 év"_s}));
    // nagyraktar records and an unknown column both give an empty list.
    EXPECT_TRUE(editing::MakeListReadable({u"ATC|3"_s}, u"nagyraktar"_s, io).isEmpty());
    EXPECT_TRUE(editing::MakeListReadable({u"x"_s}, u"no_such_column"_s, io).isEmpty());
}

class WarehouseListTest : public testing_support::DatabaseSuite<WarehouseListTest> {};

TEST_F(WarehouseListTest, NewestFirstAndAFailedReadKeepsTheList)
{
    db->truncate({u"nagyraktarak"_s});
    // The ids are inserted out of order so that the expected newest-first order comes from sorting
    // by id.
    db->exec(u"INSERT INTO nagyraktarak (id, megnevezes) VALUES (3, 'ATC'), (9, 'CHS'), (5, 'Asbis');"_s);
    // The list starts with a stale entry to show that a successful read replaces it.
    QStringList list{u"old|1"_s};
    EXPECT_TRUE(editing::GetNagyraktarList(db->connection(), list));
    EXPECT_EQ(list, (QStringList{u"CHS|9"_s, u"Asbis|5"_s, u"ATC|3"_s}));

    // With the table renamed the query fails, and the list keeps what the previous read put there.
    db->exec(u"RENAME TABLE nagyraktarak TO nagyraktarak_away;"_s);
    EXPECT_FALSE(editing::GetNagyraktarList(db->connection(), list));
    db->exec(u"RENAME TABLE nagyraktarak_away TO nagyraktarak;"_s);
    EXPECT_EQ(list, (QStringList{u"CHS|9"_s, u"Asbis|5"_s, u"ATC|3"_s}));

    shell::Connection down; // never opened
    EXPECT_FALSE(editing::GetNagyraktarList(down, list));
    EXPECT_EQ(list.size(), 3);
}

} // namespace
