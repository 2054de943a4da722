/*
 * Checks the product list's column-width helpers. askColumnWidth prompts through a scripted
 * interaction and validates the answer. storeColumnWidth writes a width into the caption record of
 * a grid column's field. shownColumnWidth and columnDesign turn caption records into what the grid
 * shows, and widestId picks the longest id from the first rows of a query listing. The scripted
 * interaction records each prompt and message as one transcript line, so the tests compare the
 * whole dialogue as well as the result.
 */
#include <gtest/gtest.h>

#include "model/query_table_model.h"
#include "productlist/column_widths.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using productlist::ColumnDesign;
using productlist::FieldCaption;
using testing_support::ScriptedInteraction;

namespace {

TEST(ColumnWidthPromptTest, AcceptsWholeNumbersFromTheMinimumAndSaysWhatIsAllowed)
{
    // Each case gives the scripted answer, the width askColumnWidth should return (nullopt when
    // the answer is refused) and the message expected after the prompt, if any.
    struct Case {
        std::optional<QString> answer; // nullopt: Cancel
        std::optional<int> width;
        const char* message;
    };
    // The minimum is inclusive: 10 is accepted and 9 is refused. Whole numbers below it get the
    // range message. Text that does not parse as an integer, including 12.5, gets the integer
    // message instead.
    const Case cases[] = {
        {u"88"_s, 88, nullptr},
        {u"10"_s, 10, nullptr},
        {std::nullopt, 60, nullptr}, // Cancel keeps the current width
        {u"9"_s, std::nullopt, "message: '9' is not an allowed width: enter a whole number of 10 or more"},
        {u"0"_s, std::nullopt, "message: '0' is not an allowed width: enter a whole number of 10 or more"},
        {u"-5"_s, std::nullopt, "message: '-5' is not an allowed width: enter a whole number of 10 or more"},
        {u"abc"_s, std::nullopt, "message: 'abc' is not a valid integer value"},
        {u"12.5"_s, std::nullopt, "message: '12.5' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer.value_or(u"<cancel>"_s).toStdString());
        ScriptedInteraction io;
        io.answerText(c.answer);
        EXPECT_EQ(productlist::askColumnWidth(io, 60), c.width);
        // The prompt line always comes first and shows the current width, 60, as the default; a
        // refused answer adds exactly one message line after it.
        QStringList expected{u"ask: New Width | Enter New Width: | 60"_s};
        if (c.message)
            expected.append(QString::fromUtf8(c.message));
        EXPECT_EQ(io.transcript(), expected);
    }
}

TEST(ColumnWidthRecordsTest, WidthsGoToTheFieldOfTheColumnWhenAFieldHasNoRecord)
{
    // The grid lists id, sorszam, gyarto, nev; sorszam's caption statement failed.
    QList<FieldCaption> captions{{u"id"_s, u"ID"_s, 40, true},
                                 {u"gyarto"_s, u"Gyártó"_s, 70, true},
                                 {u"nev"_s, u"Név"_s, 170, true}};
    // Grid indexes are zero-based into this list. Index 2 is gyarto, so its record (captions[1])
    // takes 95. Index 1 is sorszam, which has no record; index 3 is nev but 0 is refused; index 4
    // is past the end. Each refused call returns false and leaves every width unchanged.
    const QStringList grid{u"id"_s, u"sorszam"_s, u"gyarto"_s, u"nev"_s};
    EXPECT_TRUE(productlist::storeColumnWidth(captions, grid, 2, 95));
    EXPECT_FALSE(productlist::storeColumnWidth(captions, grid, 1, 50));
    EXPECT_FALSE(productlist::storeColumnWidth(captions, grid, 3, 0));
    EXPECT_FALSE(productlist::storeColumnWidth(captions, grid, 4, 50));
    EXPECT_EQ(captions.at(0).width, 40);
    EXPECT_EQ(captions.at(1).width, 95);
    EXPECT_EQ(captions.at(2).width, 170);

    // A width stored as 0 before the minimum existed shows the column again.
    EXPECT_EQ(productlist::shownColumnWidth({u"tipus"_s, u"Típus"_s, 0, true}), productlist::minimumColumnWidth);
    EXPECT_EQ(productlist::shownColumnWidth({u"tipus"_s, u"Típus"_s, 120, true}), 120);
}

TEST(ColumnDesignTest, EachColumnTakesItsFieldsRecordAndColumnsWithoutOneStay)
{
    const QList<FieldCaption> captions{{u"id"_s, u"Id"_s, 40, true},
                                       {u"nev"_s, u"Név"_s, 0, false}, // hidden for good: shown at the minimum
                                       {u"gyarto"_s, u"Gyártó"_s, 80, true},
                                       {u"gyarto"_s, u"Gyártó"_s, 90, false}}; // the later record counts
    // Each grid field gets the design of the last caption record with its name, or nullopt without
    // one. The flag comes out inverted from the record's: gyarto's last record (90, false) gives
    // {true, 90}, id (40, true) gives {false, 40}, and nev's width 0 is raised to
    // minimumColumnWidth.
    const QStringList gridFields{u"gyarto"_s, u"id"_s, u"tipus"_s, u"nev"_s};
    const QList<std::optional<ColumnDesign>> expected{ColumnDesign{true, 90}, ColumnDesign{false, 40}, std::nullopt,
                                                      ColumnDesign{true, productlist::minimumColumnWidth}};
    EXPECT_EQ(productlist::columnDesign(captions, gridFields), expected);
}

class WidestIdTest : public testing_support::DatabaseSuite<WidestIdTest> {};

TEST_F(WidestIdTest, TheLongestOfTheFirstRowsTheFirstOfEqualLength)
{
    // Row 2 is longest among the first rows; a longer one after them is not looked at.
    const QString rows = u"SELECT '7' AS id UNION ALL SELECT '123' UNION ALL SELECT '45' UNION ALL SELECT '999' "
                         u"UNION ALL SELECT seq FROM seq_1_to_996 UNION ALL SELECT '1234567';"_s;
    model::QueryTableModel listing;
    ASSERT_TRUE(listing.run(db->connection(), rows)) << listing.errorText().toStdString();
    // Four literal rows, 996 sequence rows and '1234567' must come to idWidthRows + 1. That puts
    // the longest id in the one row widestId does not scan, and '123' wins over the later '999' of
    // the same length.
    ASSERT_EQ(listing.rowCount(), productlist::idWidthRows + 1);
    EXPECT_EQ(productlist::widestId(listing, 0), u"123"_s);
}

} // namespace
