/*
 * Table-driven tests for the stateless checks in categories. Each case feeds a raw pipe-separated
 * record (processor, display, graphics card, operating system, keyboard) or a plain value into one
 * check and compares the outcome. Checks that return a Check are turned by verdict into "yes",
 * "no" or "error", so a three-way result can be compared as a string and printed when it fails.
 * The name helpers are run with fixed ids, including ids outside their range.
 */
#include <gtest/gtest.h>

#include "categories/association_rules.h"

using namespace Qt::StringLiterals;
using categories::Check;

namespace {

// "yes", "no" or "error" (the record could not be read).
std::string verdict(const Check& check)
{
    // The failed state is tested first, so *check is read only for a record that could be read.
    return !check ? "error" : (*check ? "yes" : "no");
}

// The common shape for checks that take one string and return a Check; expected holds a verdict
// string.
struct CheckCase {
    const char* input;
    const char* expected;
};

TEST(AssociationRules, ProductPrice)
{
    // The limit is inclusive: 100000 passes and 100001 fails. Surrounding spaces are tolerated,
    // but a fraction, an empty value or text is an error rather than a no.
    const CheckCase cases[] = {
        {"100000", "yes"}, {"100001", "no"}, {"0", "yes"}, {" 99000 ", "yes"},
        {"99999.5", "error"}, {"", "error"}, {"abc", "error"},
    };
    // Streaming the input names the failing case, since every case runs inside one test.
    for (const CheckCase& c : cases)
        EXPECT_EQ(verdict(categories::Check_ProductPrice(QString::fromUtf8(c.input))), c.expected) << c.input;
}

TEST(AssociationRules, ProcessorFamily)
{
    struct Case {
        const char* family;
        const char* record;
        const char* expected;
    };
    // Maker and model are matched without regard to case. A different maker, a bare maker or an
    // empty record is a plain no. Only an accepted maker without its model field is an error.
    const Case cases[] = {
        {"i5", "Intel|Core i5-4300U|1.9GHz|2.9GHz|2|3MB", "yes"},
        {"i7", "INTEL|core I7-4702MQ|2.2GHz", "yes"},
        {"i3", "Intel|Core i5-4300U|1.9GHz", "no"},
        {"i5", "AMD|Core i5 lookalike|1.9GHz", "no"}, // never an AMD, whatever the model says
        {"i5", "AMD", "no"},
        {"i5", "", "no"},
        {"i5", "Intel", "error"}, // an Intel record without its model field
    };
    for (const Case& c : cases)
        EXPECT_EQ(verdict(categories::Check_CPU_i(QString::fromUtf8(c.family), QString::fromUtf8(c.record))),
                  c.expected)
            << c.family << " " << c.record;
}

TEST(AssociationRules, BaseClock)
{
    // The base clock is the third field and 1.5 GHz passes while 1.49 does not. Unit case and a
    // decimal comma are accepted. An empty, non-numeric or missing third field is an error,
    // whereas an empty record is a no.
    const CheckCase cases[] = {
        {"Intel|Core i5|1,5 GHz|2.6GHz", "yes"}, // decimal comma
        {"Intel|Core i5|1.5GHz", "yes"},
        {"Intel|Core i5|1.49GHz", "no"},
        {"Intel|Core i5|2.2 ghz", "yes"},
        {"AMD|A4-5000|1.4GHz||4", "no"},
        {"Intel|Core i5||2.6GHz", "error"},
        {"Intel|Core i5|fast", "error"},
        {"Intel|Core i5", "error"},
        {"", "no"},
    };
    for (const CheckCase& c : cases)
        EXPECT_EQ(verdict(categories::Check_CPU(QString::fromUtf8(c.input))), c.expected) << c.input;
}

TEST(AssociationRules, GraphicsMemory)
{
    struct Case {
        const char* record;
        bool expected;
    };
    // Sizes in MB are converted, so 2048MB passes and 512 MB does not. 2 GB passes and 1 GB does
    // not. Entries split on ^ and are read in turn. A last entry with fewer than four fields makes
    // the result false, while an unreadable size keeps the result from the earlier entries.
    const Case cases[] = {
        {"1|nVidia|Geforce GT 740M|2GB|DDR3||1", true},
        {"1|nVidia|GTX|2,5 GB|GDDR5||1", true},
        {"1|AMD|Radeon|1GB|DDR3||1", false},
        {"1|AMD|Radeon|512 MB|DDR3||1", false}, // 512 MB is half a gigabyte, not 512
        {"1|AMD|Radeon|2048MB|GDDR5||1", true},
        {"1|Intel|HD Graphics 4600||||1^2|nVidia|Geforce GT 740M|2GB|DDR3||1", true},
        {"1|nVidia|GT 740M|2GB|DDR3||1^2|Intel|HD", false}, // the last entry has fewer than four fields
        {"1|nVidia|GT 740M|2GB|DDR3||1^2|Intel|HD Graphics|shared", true}, // unreadable size leaves it
        {"1|Intel|HD Graphics||||1", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(categories::Check_GraphicsMemory(QString::fromUtf8(c.record)), c.expected) << c.record;
}

TEST(AssociationRules, DisplaySizes)
{
    struct Case {
        const char* record;
        const char* atLeast15;
        const char* between11And19;
        const char* sizeCategory;
    };
    // Each record goes through three display functions. 15.6 counts as at least 15 and 14 does
    // not. The 11–19 range passes 11 and 18.9 but not 19.0 or 10.1, so its lower bound is
    // inclusive and its upper bound exclusive. The category name uses the whole-inch part and is
    // empty outside that range. Text in the size field is an error; an empty size field is a no.
    const Case cases[] = {
        {"15.6\"|HD|1366x768|1|0|0|", "yes", "yes", "15 laptop kijelző"},
        {"14\"|FULL HD|1920x1080|1|1|0|IPS", "no", "yes", "14 laptop kijelző"},
        {"15,0\"|HD", "yes", "yes", "15 laptop kijelző"},
        {"18.9|HD", "yes", "yes", "18 laptop kijelző"},
        {"19.0\"|HD", "yes", "no", ""},
        {"11|HD", "no", "yes", "11 laptop kijelző"},
        {"10.1\"|HD", "no", "no", ""},
        {"nagy|HD", "error", "error", ""},
        {"|HD", "no", "no", ""},
        {"", "no", "no", ""},
    };
    for (const Case& c : cases) {
        const QString record = QString::fromUtf8(c.record);
        EXPECT_EQ(verdict(categories::Check_DisplaySize(record)), c.atLeast15) << c.record;
        EXPECT_EQ(verdict(categories::Check_DisplaySize_Between(11, 19, record)), c.between11And19) << c.record;
        EXPECT_EQ(categories::Get_CategoryNameByDisplaySize(record), QString::fromUtf8(c.sizeCategory)) << c.record;
    }
}

TEST(AssociationRules, TextTests)
{
    // The wanted phrase is found inside the third field whatever its case.
    EXPECT_TRUE(categories::Check_OS(u"windows 7"_s, u"1|1|Microsoft WINDOWS 7 Professional|1"_s));
    EXPECT_FALSE(categories::Check_OS(u"windows 8"_s, u"1|1|Microsoft Windows 7 Professional|1"_s));
    EXPECT_TRUE(categories::Check_TipusMegnevezes(u"Dell ALIENWARE 14"_s));
    EXPECT_FALSE(categories::Check_TipusMegnevezes(u"Dell XPS 14"_s));

    struct Case {
        const char* tipus;
        bool expected;
    };
    // Colour words match only in upper case, and an underscore-joined colour still matches. A
    // lower-case or unlisted colour is false.
    const Case colours[] = {
        {"S210-59396893 WHITE", true}, {"Yoga2Pro ORANGE", true}, {"X200 HOT_PINK", true},
        {"X200 Pink", false}, // case-sensitive
        {"X200 PINK", true},  {"x200 white", false}, {"E540 BLACK", false}, {"", false},
    };
    for (const Case& c : colours)
        EXPECT_EQ(categories::Check_Color(QString::fromUtf8(c.tipus)), c.expected) << c.tipus;

    // The touch flag is the sixth display field. A record too short to hold it reads as false.
    EXPECT_TRUE(categories::Check_Erintokepernyo(u"11.6\"|HD|1366x768|1|0|1|"_s));
    EXPECT_FALSE(categories::Check_Erintokepernyo(u"11.6\"|HD|1366x768|1|0|0|"_s));
    EXPECT_FALSE(categories::Check_Erintokepernyo(u"11.6\"|HD"_s)); // no touch field

    // A language in the second keyboard field makes it yes. A one-field record is an error, not a
    // no.
    const CheckCase keyboards[] = {{"1|magyar|1", "yes"}, {"0||0", "no"}, {"", "no"}, {"magyar", "error"}};
    for (const CheckCase& c : keyboards)
        EXPECT_EQ(verdict(categories::Check_Billentyuzet(QString::fromUtf8(c.input))), c.expected) << c.input;
}

TEST(AssociationRules, ThemeAndSubCategoryNames)
{
    // Ids with no theme name, whether too large or negative, fall back to the same placeholder
    // name.
    EXPECT_EQ(categories::themeCategoryName(13), u"Érintőképernyős pc"_s);
    EXPECT_EQ(categories::themeCategoryName(15), u"ismeretlen"_s);
    EXPECT_EQ(categories::themeCategoryName(-1), u"ismeretlen"_s);
    // Sub-category names put the manufacturer before the theme name. Id 10 ignores the
    // manufacturer and takes the display-size name from the record. Id 3 gives an empty string.
    EXPECT_EQ(categories::subCategoryName(4, u"HP"_s, {}), u"HP Női laptopok"_s);
    EXPECT_EQ(categories::subCategoryName(8, u"Dell"_s, {}), u"Dell Ultrabook"_s);
    EXPECT_EQ(categories::subCategoryName(11, u"Asus"_s, {}), u"Asus érintőképernyős laptop"_s);
    EXPECT_EQ(categories::subCategoryName(12, u"Asus"_s, {}), u"Asus érintőképernyős ultrabook"_s);
    EXPECT_EQ(categories::subCategoryName(10, {}, u"17.3\"|HD"_s), u"17 laptop kijelző"_s);
    EXPECT_EQ(categories::subCategoryName(3, u"HP"_s, u"17.3\"|HD"_s), QString());
}

} // namespace
