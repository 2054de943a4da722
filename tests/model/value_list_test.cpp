#include <algorithm>

#include <gtest/gtest.h>

#include "model/value_list.h"
#include "support/qt_printers.h"

using namespace Qt::StringLiterals;
using model::ValueList;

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

// The sort decides most comparisons by the first letters alone: values that share
// them, differ only after them, are shorter than them or hold a NUL still come out as
// comparing the whole folded forms puts them.
TEST(ValueListTest, SortedOrderIsThatOfTheWholeFoldedForms)
{
    QStringList values{u"Intel Core i5-4570T"_s, u"intel core i5-4570S"_s, u"Intel Core i3"_s, u"Intel"_s,
                       u"Intel Core"_s, u"Intel Core i5-4570TE"_s, u"ab"_s, QString(u"ab\0"_s), QString(u"ab\0x"_s),
                       u"abcdefgh"_s, u"abcdefgH1"_s, u"abcdefgh0"_s, u"ÁBC"_s, u"abc"_s, u"1000001"_s,
                       u"1000000"_s, u"999"_s, u""_s, u"Straße"_s, u"STRASSE"_s};
    for (int i = 0; i < 200; ++i)
        values.append(u"Serial-"_s + QString::number((i * 7919) % 1000).rightJustified(6, u'0') + u"/HP"_s);
    ValueList list;
    QStringList kept;
    for (const QString& value : values) {
        if (list.add(value))
            kept.append(value);
    }
    list.markSorted();
    std::stable_sort(kept.begin(), kept.end(), [](const QString& a, const QString& b) {
        return a.toCaseFolded() < b.toCaseFolded();
    });
    EXPECT_EQ(list.values(), kept);
}

} // namespace
