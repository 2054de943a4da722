/*
 * Checks the fixed HTML texts the description builder produces. GetVar picks skeleton fragments by
 * fragment name and language. Other helpers give style attributes for paragraphs, header and data
 * cells and tables, the article paragraph and its link on the HU page only, the RemoveVan word
 * filter and the badge links. All are text functions, so each test compares returned strings with
 * literal HTML; u8 turns the UTF-8 byte literals into QString.
 */
#include <gtest/gtest.h>

#include "support/qt_printers.h"
#include "textgen/html_helpers.h"
#include "support/utf8.h"

using namespace Qt::StringLiterals;

namespace {

TEST(DescriptionHelpers, SkeletonFragmentsPerLanguage)
{
    struct Case {
        const char* fragment;
        const char* language;
        const char* text;
    };
    // hu uses its own ids, while sk and cz share theirs. megnevezes_leiras_1 followed by
    // megnevezes_leiras_2 gives exactly megnevezes_leiras in each language. An unknown language
    // (de) or a fragment name that is not defined (sor) gives empty text.
    const Case cases[] = {
        {"megnevezes_szoveg", "hu", R"(<div id="sor"><div id="megnevezes"><p id="megnevezes_szoveg"><strong>)"},
        {"megnevezes_szoveg", "sk", R"(<div id="linia"><div id="oznacenie"><p id="oznacenie_text"><strong>)"},
        {"megnevezes_leiras", "hu", R"(</strong></p></div><div id="leiras"><p id="leiras_szoveg" itemprop="ingredients">)"},
        {"megnevezes_leiras", "cz", R"(</strong></p></div><div id="popis"><p id="popis_text" itemprop="ingredients">)"},
        {"megnevezes_leiras_1", "hu", R"(</strong></p></div><div id="leiras">)"},
        {"megnevezes_leiras_1", "sk", R"(</strong></p></div><div id="popis">)"},
        {"megnevezes_leiras_2", "hu", R"(<p id="leiras_szoveg" itemprop="ingredients">)"},
        {"megnevezes_leiras_2", "cz", R"(<p id="popis_text" itemprop="ingredients">)"},
        {"leiras_szoveg", "hu", "</p></div></div>"},
        {"leiras_szoveg", "sk", "</p></div></div>"},
        {"leiras_szoveg", "de", ""},
        {"sor", "hu", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textgen::GetVar(u8(c.fragment), u8(c.language)), u8(c.text)) << c.fragment << " " << c.language;
}

TEST(DescriptionHelpers, StyleAttributeTexts)
{
    struct Case {
        const char* name;
        QString text;
        const char* expected;
    };
    // The cell styles differ only in the left and bottom border widths, so TH1 equals TD bottom1
    // and TH2 equals TD bottom2, character for character.
    const Case cases[] = {
        {"P1", textgen::HTML_AddPStyling1(),
         R"(style="font-size: 12px; line-height: 15px; margin-left: 5px; font-family: 'Federo', Arial, sans-serif;")"},
        {"P2", textgen::HTML_AddPStyling2(),
         R"(style="font-size: 14px; text-align: justify; margin-left: 15px; font-family: 'Federo', Arial, sans-serif; line-height: 16px;")"},
        {"TH1", textgen::HTML_AddTHStyling1(),
         R"(align="left" style="border-style: solid; border-color: black; border-top-width: 0px; border-left-width: 0px; border-right-width: 0px; border-bottom-width: 1px;")"},
        {"TH2", textgen::HTML_AddTHStyling2(),
         R"(align="left" style="border-style: solid; border-color: black; border-top-width: 0px; border-left-width: 1px; border-right-width: 0px; border-bottom-width: 1px;")"},
        {"TD all", textgen::HTML_AddTDStyling_all(),
         R"(align="left" style="border-style: solid; border-color: black; border-top-width: 0px; border-left-width: 1px; border-right-width: 0px; border-bottom-width: 0px;")"},
        {"TD empty", textgen::HTML_AddTDStyling_empty(),
         R"(align="left" style="border-style: solid; border-color: black; border-top-width: 0px; border-left-width: 0px; border-right-width: 0px; border-bottom-width: 0px;")"},
        {"TD bottom1", textgen::HTML_AddTDStyling_bottom1(),
         R"(align="left" style="border-style: solid; border-color: black; border-top-width: 0px; border-left-width: 0px; border-right-width: 0px; border-bottom-width: 1px;")"},
        {"TD bottom2", textgen::HTML_AddTDStyling_bottom2(),
         R"(align="left" style="border-style: solid; border-color: black; border-top-width: 0px; border-left-width: 1px; border-right-width: 0px; border-bottom-width: 1px;")"},
        {"strong", textgen::HTML_Strong(u"x"_s), "<strong>x</strong>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, u8(c.expected)) << c.name;

    // One attribute string shared by every table kind: hidden with display: none and left open at
    // id=" for the kind's id.
    const QString table =
        uR"(align="left" cellpadding="5" cellspacing="0" style="width: 100%; border-style: solid; border-color: black; border-top-width: 2px; border-left-width: 2px; border-right-width: 1px; border-bottom-width: 0px; display: none;" id=")"_s;
    // Kinds 1 to 4 map to their own ids, and both 0 and 5 fall back to cpu.
    const std::pair<int, const char*> kinds[] = {{1, "display"}, {2, "memory"}, {3, "hdd"}, {4, "gcard"},
                                                 {0, "cpu"},     {5, "cpu"}};
    for (const auto& [kind, id] : kinds)
        EXPECT_EQ(textgen::HTML_AddTableStyling(kind), table + QString::fromLatin1(id) + u'"') << kind;
}

TEST(DescriptionHelpers, ArticleLinksOnTheHuSiteOnly)
{
    // The paragraph starts with two line breaks, so it can be appended directly after earlier
    // text.
    const QString paragraph = textgen::articleParagraph(textgen::ArticleLink::Processor);
    EXPECT_EQ(paragraph, u8("<br /><br />A meridant.hu laptop processzorok teljesítményét összefoglaló cikkünket itt "
                            "tekintheti meg:<a href=\"http://www.meridant.hu/laptop-processzor\" target=\"_self\">"
                            "MERIDANT - laptop processzor</a>"));
    // AddLink passes the paragraph through for hu in either case and drops it entirely for sk and
    // cz.
    EXPECT_EQ(textgen::AddLink(paragraph, u"hu"_s), paragraph);
    EXPECT_EQ(textgen::AddLink(paragraph, u"HU"_s), paragraph);
    EXPECT_EQ(textgen::AddLink(paragraph, u"sk"_s), QString());
    EXPECT_EQ(textgen::AddLink(paragraph, u"cz"_s), QString());
}

TEST(DescriptionHelpers, RemoveVanTakesEveryVanIgnoringCase)
{
    const std::pair<const char*, const char*> cases[] = {
        {"Van", ""}, {"HDMI van", "HDMI "}, {"VAN van vAn", "  "}, {"Advanced", "Adced"}, {"Ván", "Ván"}, {"", ""},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(textgen::RemoveVan(u8(text)), u8(expected)) << text;
}

// The alternative text is the page language's: the Hungarian one on the HU page, the
// dictionary's translation elsewhere (a translation that reads like a placeholder stays).
TEST(DescriptionHelpers, BadgesWithAndWithoutTheirOwnLineBreak)
{
    // The keyword goes into the search link and the image path into src; the alt text is used
    // unchanged.
    const QString head = uR"(<a target="_self" href="/component/virtuemart/search?limitstart=0&option=com_virtuemart&view=category&keyword=ssd"><img alt=")"_s;
    const QString tail = uR"(" src="images/leiras/ssd.png" /></a>)"_s;
    for (const char* alt : {"Kattints ha keresni akarsz erre a típusra", "Kliknite, ak chcete hľadať tento typ",
                            "[item] [item2]"}) {
        const QString link = head + u8(alt) + tail;
        // badge and openBadge take the path and keyword in opposite order, and badge only adds a
        // leading line break.
        EXPECT_EQ(textgen::badge(u"images/leiras/ssd.png"_s, u"ssd"_s, u8(alt)), u"<br />"_s + link) << alt;
        EXPECT_EQ(textgen::openBadge(u"ssd"_s, u"images/leiras/ssd.png"_s, u8(alt)), link) << alt;
    }
}

} // namespace
