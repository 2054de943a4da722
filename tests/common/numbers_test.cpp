/*
 * Table tests for three helpers in common/numbers.h. roundHalfEven sends ties to the even integer.
 * floatToText gives the shortest text within fifteen significant digits, with an E exponent for
 * very large and very small values. formatN groups thousands, rounds ties away from zero, and uses
 * the separators the caller passes.
 */
#include <cfenv>

#include <gtest/gtest.h>

#include "common/numbers.h"

using namespace Qt::StringLiterals;

namespace {

TEST(RoundHalfEven, RoundsHalvesToTheEvenNeighbour)
{
    // Exact ties go to the even neighbour on both sides of zero (2.5 → 2, -1.5 → -2); values off
    // the tie round normally (2.5001 → 3).
    const std::pair<double, qint64> cases[] = {
        {0.5, 0},   {1.5, 2},   {2.5, 2},   {3.5, 4},   {-0.5, 0},         {-1.5, -2},
        {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {124.9, 125}, {1234567.5, 1234568}, {0, 0},
    };
    for (const auto& [value, rounded] : cases)
        EXPECT_EQ(common::roundHalfEven(value), rounded) << value;
}

TEST(RoundHalfEven, IgnoresAnotherRoundingModeLeftBehind)
{
    // The global rounding mode is set upward, yet roundHalfEven must still give 2 and leave the
    // mode as it found it. The mode is then set back to the default so later tests run under it.
    std::fesetround(FE_UPWARD);
    EXPECT_EQ(common::roundHalfEven(2.5), 2);
    EXPECT_EQ(std::fegetround(), FE_UPWARD);
    std::fesetround(FE_TONEAREST);
}

struct FloatCase {
    double value;
    const char* text;
};

class FloatText : public ::testing::TestWithParam<FloatCase> {};

TEST_P(FloatText, ShortestTextAtFifteenDigits)
{
    EXPECT_EQ(common::floatToText(GetParam().value), QString::fromLatin1(GetParam().text));
}

// 0.1 + 0.2 is not exactly 0.3 in binary but prints 0.3 at fifteen digits. 1.0/3 shows fifteen
// threes. 1e15 switches to E notation, while 123456789012345 does not.
INSTANTIATE_TEST_SUITE_P(Table, FloatText, ::testing::Values(
    FloatCase{124.9, "124.9"}, FloatCase{123490, "123490"}, FloatCase{0.1, "0.1"},
    FloatCase{0.1 + 0.2, "0.3"}, FloatCase{1.0 / 3, "0.333333333333333"}, FloatCase{2.0 / 3, "0.666666666666667"},
    FloatCase{-12.5, "-12.5"}, FloatCase{0, "0"}, FloatCase{100, "100"},
    FloatCase{123456789012345.0, "123456789012345"}, FloatCase{1e15, "1E15"}, FloatCase{1e20, "1E20"},
    FloatCase{0.00001, "0.00001"}, FloatCase{1.5e-7, "1.5E-7"}, FloatCase{38990.0 * 1.27, "49517.3"}));

struct FormatCase {
    double value;
    int decimals;
    const char* text;
};

class FormatN : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatN, GroupsThousandsAndRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(common::formatN(GetParam().value, GetParam().decimals), QString::fromUtf8(GetParam().text));
}

// Ties go away from zero (2.5 → 3, -2.5 → -3), unlike roundHalfEven. 1.005 gives 1.01 although its
// double lies just below 1.005, and -0.4 prints 0 with no minus sign.
INSTANTIATE_TEST_SUITE_P(Table, FormatN, ::testing::Values(
    FormatCase{1234567.5, 0, "1 234 568"}, FormatCase{2.5, 0, "3"}, FormatCase{-2.5, 0, "-3"},
    FormatCase{1.005, 2, "1.01"}, FormatCase{1234.5, 2, "1 234.50"}, FormatCase{0, 2, "0.00"},
    FormatCase{-0.4, 0, "0"}, FormatCase{999.5, 0, "1 000"}, FormatCase{999999.996, 2, "1 000 000.00"},
    FormatCase{0.005, 2, "0.01"}, FormatCase{0.0049, 2, "0.00"}, FormatCase{12, 0, "12"},
    FormatCase{123, 0, "123"}, FormatCase{1e20, 0, "100 000 000 000 000 000 000"}));

TEST(FormatN, TakesTheSeparatorsItIsGiven)
{
    // The thousands separator comes first and the decimal separator second, so 1234567.891 with
    // '.' and ',' gives 1.234.567,89.
    EXPECT_EQ(common::formatN(1234567.891, 2, u'.', u','), u"1.234.567,89"_s);
}

} // namespace
