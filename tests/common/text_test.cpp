/*
 * Checks the splitting, trimming, ASCII case and column-alignment helpers in common/text.h.
 * StringExtract is driven by a table of texts and the lists expected back, and the other helpers
 * by direct cases. A run of tab-separated lines is padded as one block.
 */
#include <gtest/gtest.h>

#include "common/text.h"

using namespace Qt::StringLiterals;

namespace {

struct SplitCase {
    const char* text;
    QStringList items;
};

class StringExtractTest : public ::testing::TestWithParam<SplitCase> {};

// Only the last item is trimmed. " a | b " keeps " a " but gives "b", and control characters such
// as \t or \x01 count as trimmable.
TEST_P(StringExtractTest, SplitsAtEverySeparatorTrimmingOnlyTheLastItem)
{
    EXPECT_EQ(common::StringExtract(QString::fromUtf8(GetParam().text), u'|'), GetParam().items);
}

// An empty text still yields one empty item, and a trailing separator yields a trailing empty
// item.
INSTANTIATE_TEST_SUITE_P(Table, StringExtractTest, ::testing::Values(
    SplitCase{"0|0|0", {u"0"_s, u"0"_s, u"0"_s}},
    SplitCase{"a||b", {u"a"_s, u""_s, u"b"_s}},
    SplitCase{"|", {u""_s, u""_s}},
    SplitCase{" a | b ", {u" a "_s, u"b"_s}},
    SplitCase{"single", {u"single"_s}},
    SplitCase{"x|\t", {u"x"_s, u""_s}},
    SplitCase{"a|b|", {u"a"_s, u"b"_s, u""_s}},
    SplitCase{"", {u""_s}},
    SplitCase{"||\x01x\x01", {u""_s, u""_s, u"x"_s}}));

TEST(StringExtractIntoList, FillsTheCallersListAfterClearingIt)
{
    QStringList list{u"old"_s, u"items"_s};
    // The list already holds two items and must end with exactly the two parsed ones. The last
    // item " shop " loses its blanks.
    common::StringExtract(u"override_db= shop "_s, list, u'=');
    EXPECT_EQ(list, (QStringList{u"override_db"_s, u"shop"_s}));
}

TEST(TextTest, TrimRemovesControlCharactersButNotUnicodeSpaces)
{
    // Control characters and ASCII blanks go, but U+00A0 stays. A text of blanks only becomes a
    // null QString.
    EXPECT_EQ(common::trim(u"\u0001 \tabc \r\n"_s), u"abc"_s);
    EXPECT_EQ(common::trim(u"\u00a0abc\u00a0"_s), u"\u00a0abc\u00a0"_s);
    EXPECT_EQ(common::trim(u"   "_s), QString());
}

TEST(TextTest, CaseFoldingTouchesAsciiLettersOnly)
{
    // Only a-z change, so á, ű, ß and the other accented letters keep their case.
    EXPECT_EQ(common::asciiUpper(u"árvíztűrő ß tükör"_s), u"áRVíZTűRő ß TüKöR"_s);
    EXPECT_TRUE(common::sameTextCI(u"Override_DB"_s, u"override_db"_s));
    EXPECT_FALSE(common::sameTextCI(u"é"_s, u"É"_s));
}

} // namespace

// Each run of tab-separated lines becomes columns padded to their widest field plus
// the gap; a line without a tab stays as it is and starts a new run; no line ends in
// blanks, and an accented letter is one character wide.
TEST(TextTest, AlignColumnsPadsEachRunToItsWidestField)
{
    // Widths come from the run's widest field plus a gap of 2. The id column is 2+2=4 and the name
    // column "HP ProBook 450" is 14+2=16. The last field is not padded, and the trailing tab of
    // "12\tÁrgép\t" leaves no blanks. "4\tDDD-4" starts a new run, so its width is 1+2=3.
    const QStringList lines{u"Matched: 3"_s,
                            u"id\tname\tchange"_s,
                            u"1\tHP ProBook 450\tno change"_s,
                            u"12\tÁrgép\t"_s,
                            u"Missing: 1"_s,
                            u"4\tDDD-4"_s};
    EXPECT_EQ(common::alignColumns(lines), (QStringList{u"Matched: 3"_s,
                                                        u"id  name            change"_s,
                                                        u"1   HP ProBook 450  no change"_s,
                                                        u"12  Árgép"_s,
                                                        u"Missing: 1"_s,
                                                        u"4  DDD-4"_s}));
    // With a gap of 1 the first column is "ccc" (3) plus 1 = 4 wide, so "a" gets three blanks.
    EXPECT_EQ(common::alignColumns({u"a\tbb"_s, u"ccc\td"_s}, 1), (QStringList{u"a   bb"_s, u"ccc d"_s}));
    EXPECT_EQ(common::alignColumns({u"no tabs"_s}), QStringList{u"no tabs"_s});
}

// Each ' becomes ", so "17''" turns into "17\"\"", and the trimming follows.
TEST(TextTest, MagicQuotesTurnsSingleQuotesIntoDoubleQuotesThenTrims)
{
    const struct {
        QString in, out;
    } cases[] = {
        {u"17'' kijelző"_s, u"17\"\" kijelző"_s},
        {u"  'x' \t"_s, u"\"x\""_s},
        {u"no quote\u00a0"_s, u"no quote\u00a0"_s}, // only control characters and blanks go
        {u""_s, u""_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(common::MagicQuotes(c.in), c.out) << c.in.toStdString();
}
