/*
 * Runs table-driven and plain gtest cases against the helpers in common/numeric.h. They cover
 * typed amounts turned into stored or displayed numbers, left-padding to four characters,
 * substring counting, single-character filtering and yes/no or 1/0 flags. Each parameterised row
 * is a TextCase pair of UTF-8 literals that goes through QString::fromUtf8, so the accented rows
 * compare real Unicode text.
 */
#include <gtest/gtest.h>

#include "common/numeric.h"

using namespace Qt::StringLiterals;

namespace {

struct TextCase {
    const char* input;
    const char* expected;
};

// gtest uses this overload to name a failing row. Only the quoted input is printed, because the
// expected text already shows in the assertion message.
void PrintTo(const TextCase& c, std::ostream* os) { *os << '"' << c.input << '"'; }

class NumericTextToStore : public ::testing::TestWithParam<TextCase> {};

TEST_P(NumericTextToStore, KeepsOnlyTheLastSeparatorAsDecimalPoint)
{
    EXPECT_EQ(common::MakeValidNumericValue_save(QString::fromUtf8(GetParam().input)),
              QString::fromUtf8(GetParam().expected));
}

// Every comma and point counts as a separator, and only the last one is kept, as a point. In
// "1,234,567" the first comma is dropped and the second becomes ".", giving "1234.567". Only the
// ASCII blank is removed and letters pass through ("12 Ft" gives "12Ft"). Empty input and the rows
// holding "kalkul" in either case come out as "0".
INSTANTIATE_TEST_SUITE_P(Table, NumericTextToStore, ::testing::Values(
    TextCase{"1 299,90", "1299.90"},
    TextCase{"1.234,56", "1234.56"},
    TextCase{"1,234,567", "1234.567"},
    TextCase{"1,2.3,4", "123.4"},
    TextCase{"3,5", "3.5"},
    TextCase{"3.5", "3.5"},
    TextCase{"", "0"},
    TextCase{"Kalkulált", "0"},
    TextCase{"ár: KALKULÁCIÓ", "0"},
    TextCase{"12 Ft", "12Ft"},
    TextCase{" ", ""},               // blanks only: nothing left, callers decide
    TextCase{"1\u00a0299", "1\u00a0299"})); // only the plain blank is removed

// These follow the same rules as the stored form, but the kept separator is written as the given
// character. So "1 299,90" with ',' keeps its comma, while "1.234,56" with '.' ends as "1234.56".
TEST(NumericTextToShow, UsesTheDisplaySeparatorEvenForZero)
{
    EXPECT_EQ(common::MakeValidNumericValue(u"1 299,90"_s, u','), u"1299,90"_s);
    EXPECT_EQ(common::MakeValidNumericValue(u"1,234,567"_s, u','), u"1234,567"_s);
    EXPECT_EQ(common::MakeValidNumericValue(u"kalkul"_s, u','), u"0"_s);
    EXPECT_EQ(common::MakeValidNumericValue(u"1.234,56"_s, u'.'), u"1234.56"_s);
}

class FourCharNumber : public ::testing::TestWithParam<TextCase> {};

TEST_P(FourCharNumber, PadsOnTheLeftOnly)
{
    EXPECT_EQ(common::MakeMinimal4CharNumber(QString::fromUtf8(GetParam().input)),
              QString::fromUtf8(GetParam().expected));
}

// Zeros go on the left until there are four QChars, so "é" gets three of them. Input already
// longer, such as "12345", comes back unchanged.
INSTANTIATE_TEST_SUITE_P(Table, FourCharNumber, ::testing::Values(
    TextCase{"7", "0007"}, TextCase{"0", "0000"}, TextCase{"", "0000"}, TextCase{"123", "0123"},
    TextCase{"1234", "1234"}, TextCase{"12345", "12345"}, TextCase{"é", "000é"}));

// Matches do not overlap, so "aa" is found twice in "aaaa" but once in "aaa". An empty part counts
// as zero rather than matching everywhere.
TEST(CountOccurences, CountsNonOverlappingCaseSensitiveOccurrences)
{
    struct Case {
        QString part;
        QString text;
        int count;
    };
    const Case cases[] = {
        {u"."_s, u"1.2.3"_s, 2}, {u"."_s, u""_s, 0},      {u""_s, u"abc"_s, 0},
        {u"x"_s, u"abc"_s, 0},   {u"aa"_s, u"aaaa"_s, 2}, {u"aa"_s, u"aaa"_s, 1},
        {u"A"_s, u"aAa"_s, 1},   {u"é"_s, u"éÉé"_s, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(common::CountOccurences(c.part, c.text), c.count) << c.part.toStdString() << " in " << c.text.toStdString();
}

// Only ASCII digits pass unchanged. U+0660 is a digit in another script, yet it maps to QChar(0)
// just as signs and blanks do. The comma comes back as a point.
TEST(ValidNumericChar, PassesDigitsAndPointTurnsCommaDropsTheRest)
{
    for (char16_t c = u'0'; c <= u'9'; ++c)
        EXPECT_EQ(common::ValidNumericChar(QChar(c)), QChar(c));
    EXPECT_EQ(common::ValidNumericChar(u'.'), QChar(u'.'));
    EXPECT_EQ(common::ValidNumericChar(u','), QChar(u'.'));
    for (char16_t c : {u'a', u'\b', u' ', u'-', u'+', u'é', u'\u0660' /* another script's zero */, u'\u2024'})
        EXPECT_EQ(common::ValidNumericChar(QChar(c)), QChar(0)) << int(c);
}

// TrueOrFalse gives "1" when a 'y' of either case appears anywhere, so "okay" is yes while "igen"
// and "1" are no. StrToBool accepts exactly "1", with no trimming and no other spelling.
TEST(FlagTexts, YesMeansAnyYAndOnlyExactlyOneIsTrue)
{
    for (const QString& yes : {u"Yes"_s, u"y"_s, u"YES"_s, u"okay"_s})
        EXPECT_EQ(common::TrueOrFalse(yes), u"1"_s) << yes.toStdString();
    for (const QString& no : {u"No"_s, u""_s, u"igen"_s, u"1"_s})
        EXPECT_EQ(common::TrueOrFalse(no), u"0"_s) << no.toStdString();

    EXPECT_TRUE(common::StrToBool(u"1"_s));
    for (const QString& other : {u"1 "_s, u" 1"_s, u"01"_s, u"true"_s, u"True"_s, u""_s, u"0"_s})
        EXPECT_FALSE(common::StrToBool(other)) << other.toStdString();

    EXPECT_EQ(common::BoolToStr(true), u"1"_s);
    EXPECT_EQ(common::BoolToStr(false), u"0"_s);
    EXPECT_TRUE(common::StrToBool(common::BoolToStr(true)));
}

} // namespace
