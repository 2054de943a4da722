/*
 * Checks the case-insensitive text helpers in common/text_ci.h: finding positions, cutting and
 * removing substrings, and picking a value from a keyword table. Positions are 1-based with 0 for
 * "not found", and only ASCII letters are folded. The edit functions share one signature, so a
 * single EditCase table drives all of them through a function pointer.
 */
#include <gtest/gtest.h>

#include "common/text_ci.h"

using namespace Qt::StringLiterals;

namespace {

// The optional third argument is a 1-based start. Searching "bc" from 3 in "abcABC" skips the
// match at 2 and returns 5, and a start past the end returns 0.
TEST(TextCiTest, PositionsAreOneBasedAndFoldAsciiOnly)
{
    EXPECT_EQ(common::posCI(u"abcABC", u"BC"), 2);
    EXPECT_EQ(common::posCI(u"abcABC", u"bc", 3), 5);
    EXPECT_EQ(common::posCI(u"abc", u"x"), 0);
    EXPECT_EQ(common::posCI(u"abc", u""), 0) << "an empty search text is never found";
    EXPECT_EQ(common::posCI(u"abc", u"C", 3), 3) << "the match may end the text";
    EXPECT_EQ(common::posCI(u"abc", u"c", 9), 0);
    EXPECT_EQ(common::posCI(u"ab", u"abc"), 0);
    // The case-sensitive search skips "bc" at 2 and finds "BC" at 5.
    EXPECT_EQ(common::posCS(u"abcABC", u"BC"), 5);
    EXPECT_EQ(common::lastPosCI(u"abcab", u"AB"), 4);
    // ß must not become SS: that would shift every later position.
    EXPECT_EQ(common::posCI(u"straße x", u"SS"), 0);
    EXPECT_EQ(common::posCI(u"straße x", u"X"), 8);
    // É is outside ASCII, so it is not folded to é and the two do not match.
    EXPECT_FALSE(common::containsCI(u"é", u"É"));
    EXPECT_TRUE(common::startsWithCI(u"N/A later", u"n/a"));
    EXPECT_FALSE(common::startsWithCI(u"n/", u"n/a"));
}

// A start of 0 acts like 1 ("ab" from 0,2), and a count that runs past the end is cut to the text.
// A start past the end or a negative count gives a null QString.
TEST(TextCiTest, CopyClampsLikeTheOldCopy)
{
    EXPECT_EQ(common::copy1(u"abc"_s, 0, 2), u"ab"_s);
    EXPECT_EQ(common::copy1(u"abc"_s, 2, 99), u"bc"_s);
    EXPECT_EQ(common::copy1(u"abc"_s, 4, 1), QString());
    EXPECT_EQ(common::copy1(u"abc"_s, 1, -1), QString());
    EXPECT_EQ(common::firstChars(u"abc"_s, 5), u"abc"_s);
    EXPECT_EQ(common::firstChars(u"abc"_s, 0), QString());
    EXPECT_EQ(common::fromPos(u"abc"_s, 3), u"c"_s);
}

// name labels the row through SCOPED_TRACE, and edit takes text and needle like every function
// wrapped below.
struct EditCase {
    const char* name;
    QString (*edit)(const QString&, QStringView);
    const char16_t* text;
    const char16_t* needle;
    const char16_t* result;
};

TEST(TextCiTest, RemovalsAndCuts)
{
    // Captureless lambdas convert to the plain function pointer that EditCase::edit needs.
    const auto remove = [](const QString& t, QStringView n) { return common::removeCI(t, n); };
    const auto removeWord = [](const QString& t, QStringView n) { return common::removeWordCI(t, n); };
    const auto before = [](const QString& t, QStringView n) { return common::removeBeforeCI(t, n); };
    const auto after = [](const QString& t, QStringView n) { return common::removeAfterCI(t, n); };
    const auto afterLast = [](const QString& t, QStringView n) { return common::removeAfterLastCI(t, n); };
    // Removal does not search the joined text again: "vvanan" without "VAN" leaves "van". Word
    // removal needs a non-letter, or the text edge, on both sides, and the accented ó counts as a
    // letter. removeBeforeCI also drops the character after the match, here the blank after
    // "CUDA". The two "after" cuts stop at the first and at the last needle.
    const EditCase cases[] = {
        {"remove_every_case", remove, u"aAa", u"a", u""},
        {"remove_does_not_rescan", remove, u"vvanan", u"VAN", u"van"},
        {"remove_nothing", remove, u"abc", u"", u"abc"},
        {"word_alone", removeWord, u"LAN van", u"van", u"LAN "},
        {"word_inside_kept", removeWord, u"Advanced", u"van", u"Advanced"},
        {"word_beside_punctuation", removeWord, u"Van,van;VAN", u"van", u",;"},
        {"word_beside_accented_letter", removeWord, u"vanó", u"van", u"vanó"},
        {"word_after_inner_hit", removeWord, u"vanvan van", u"van", u"vanvan "},
        {"before_drops_one_more", before, u"CUDA 2.0 GT", u"cuda", u"2.0 GT"},
        {"before_absent", before, u"GT 740M", u"cuda", u"GT 740M"},
        {"after", after, u"a+b+c", u"+", u"a"},
        {"after_last", afterLast, u"GT 740M 2GB DDR3", u" ", u"GT 740M 2GB"},
        {"after_last_absent", afterLast, u"GT", u" ", u"GT"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.edit(QString::fromUtf16(c.text), c.needle), QString::fromUtf16(c.result));
    }
    // The needle " GB" matches " gb" in any case, and the replacement is written as given.
    EXPECT_EQ(common::replaceAllCI(u"500 gb"_s, u" GB", u"GB"), u"500GB"_s);
    EXPECT_EQ(common::replaceAllCI(u"1 X 2 x 3"_s, u" x", u"x"), u"1x 2x 3"_s);
}

// Overlapping keywords: which match wins is the whole difference between the two.
TEST(TextCiTest, FirstAndLastKeywordValue)
{
    // "ssd raid" overlaps both shorter keywords. For "256GB Ssd Raid" the first lookup yields SSD
    // and the last yields SSD RAID, and text with no keyword gets the fallback.
    static const common::KeywordValue table[] = {{u"ssd", u"SSD"}, {u"raid", u"RAID"}, {u"ssd raid", u"SSD RAID"}};
    struct Case {
        const char16_t* text;
        const char16_t* first;
        const char16_t* last;
    };
    const Case cases[] = {
        {u"256GB Ssd Raid", u"SSD", u"SSD RAID"},
        {u"raid only", u"RAID", u"RAID"},
        {u"hdd", u"none", u"none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.text).toStdString());
        EXPECT_EQ(common::firstKeywordValue(c.text, table, u"none"_s), QString::fromUtf16(c.first));
        EXPECT_EQ(common::lastKeywordValue(c.text, table, u"none"_s), QString::fromUtf16(c.last));
    }
}

} // namespace
