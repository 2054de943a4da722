#include <gtest/gtest.h>

#include "model/kept_texts.h"

using namespace Qt::StringLiterals;

namespace {

TEST(KeptTexts, GivesWhatWasKeptAndLetsAllGoWhenTheyPassTheirSize)
{
    model::KeptTexts texts;
    EXPECT_EQ(texts.find(u"a"_s), nullptr);
    texts.keep(u"a"_s, u"first"_s);
    texts.keep(u"b"_s, QString(1'500'000, u'x'));
    ASSERT_NE(texts.find(u"a"_s), nullptr);
    EXPECT_EQ(*texts.find(u"a"_s), u"first"_s);
    // A catalogue of unshared values: the next big text makes room by letting go of all.
    texts.keep(u"c"_s, QString(1'500'000, u'y'));
    EXPECT_EQ(texts.find(u"a"_s), nullptr);
    EXPECT_EQ(texts.find(u"b"_s), nullptr);
    ASSERT_NE(texts.find(u"c"_s), nullptr);
    EXPECT_EQ(texts.find(u"c"_s)->size(), 1'500'000);
}

} // namespace
