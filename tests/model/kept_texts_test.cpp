#include <gtest/gtest.h>

#include "model/kept_texts.h"

using namespace Qt::StringLiterals;

namespace {

TEST(KeptTexts, KeepsWhatIsAskedForAgainAndLetsTheRestGoToStayBounded)
{
    model::KeptTexts texts;
    EXPECT_EQ(texts.find(u"a"_s), nullptr);
    texts.keep(u"a"_s, u"shared"_s);
    texts.keep(u"b"_s, QString(900'000, u'b'));
    texts.keep(u"c"_s, QString(900'000, u'c'));
    // A text many products share is asked for again and again: it stays.
    ASSERT_NE(texts.find(u"a"_s), nullptr);
    EXPECT_EQ(*texts.find(u"a"_s), u"shared"_s);
    texts.keep(u"d"_s, QString(900'000, u'd'));
    // One that nobody asked for again goes once newer ones need the room.
    EXPECT_EQ(texts.find(u"b"_s), nullptr);
    ASSERT_NE(texts.find(u"a"_s), nullptr);
    EXPECT_EQ(*texts.find(u"a"_s), u"shared"_s);
    ASSERT_NE(texts.find(u"d"_s), nullptr);
    EXPECT_EQ(texts.find(u"d"_s)->size(), 900'000);
    // However many are kept, never more than two of these big ones at once.
    for (const QString& key : {u"e"_s, u"f"_s, u"g"_s, u"h"_s})
        texts.keep(key, QString(900'000, u'x'));
    int big = 0;
    for (const QString& key : {u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s, u"h"_s})
        big += texts.find(key) ? 1 : 0;
    EXPECT_LE(big, 2);
}

} // namespace
