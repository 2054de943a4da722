/*
 * Checks the table of shops: for each Site, its position in Site::all(), its codes, domain,
 * currency and label settings, and that fromCode and GetSiteName lead back to the same values. A
 * second test shows that only the exact lower-case code parses.
 */
#include <gtest/gtest.h>

#include "shell/site.h"
#include "shell/site_addresses.h"

using namespace Qt::StringLiterals;

namespace {

struct SiteCase {
    shell::Site site;
    int index;
    QString code;
    QString upperName;
    QString languageCode;
    QString dictionaryLanguage;
    QString domain;
    QString currency;
    QString currencySymbol;
    QString labelSymbol;
    int labelDecimals;
};

// Lets gtest name a failing case by its code instead of dumping the struct's bytes.
void PrintTo(const SiteCase& c, std::ostream* os)
{
    *os << c.code.toStdString();
}

class SiteTraits : public ::testing::TestWithParam<SiteCase> {};

TEST_P(SiteTraits, TableHoldsTheShopsTraits)
{
    const SiteCase& c = GetParam();
    EXPECT_EQ(c.site.index(), c.index);
    // index() must equal the position in all(), so reordering all() fails here.
    EXPECT_EQ(shell::Site::all().at(size_t(c.index)), c.site);
    EXPECT_EQ(c.site.code(), c.code);
    EXPECT_EQ(c.site.upperName(), c.upperName);
    EXPECT_EQ(c.site.languageCode(), c.languageCode);
    EXPECT_EQ(c.site.dictionaryLanguage(), c.dictionaryLanguage);
    EXPECT_EQ(c.site.domain(), c.domain);
    // GetSiteName takes the upper-case name, not a Site, and yields the domain.
    EXPECT_EQ(shell::GetSiteName(c.upperName), c.domain);
    EXPECT_EQ(c.site.currency(), c.currency);
    EXPECT_EQ(c.site.currencySymbol(), c.currencySymbol);
    EXPECT_EQ(c.site.labelSymbol(), c.labelSymbol);
    EXPECT_EQ(c.site.labelDecimals(), c.labelDecimals);
    EXPECT_EQ(c.site.suffixed(u"fix_ar_"), u"fix_ar_"_s + c.code);
    EXPECT_EQ(shell::Site::fromCode(c.code), c.site);
}

// The sk row has two label decimals; the cz row has a label symbol that differs from its currency
// symbol.
INSTANTIATE_TEST_SUITE_P(Table, SiteTraits, ::testing::Values(
    SiteCase{shell::Site::hu, 0, u"hu"_s, u"HU"_s, u"hu"_s, u"HU"_s, u"meridant.hu"_s, u"HUF"_s, u"Ft"_s, u"Ft"_s, 0},
    SiteCase{shell::Site::sk, 1, u"sk"_s, u"SK"_s, u"sk"_s, u"SK"_s, u"solvaris.sk"_s, u"EUR"_s, u"€"_s, u"€"_s, 2},
    SiteCase{shell::Site::cz, 2, u"cz"_s, u"CZ"_s, u"cz"_s, u"CZ"_s, u"tarvenik.cz"_s, u"CZK"_s, u"CZK"_s, u"Kè"_s, 0}));

TEST(SiteParse, OnlyTheExactLowerCaseCodeIsASite)
{
    // Exactly three sites. There is no trimming or case folding, and neither a currency code nor a
    // language code other than a site code is accepted.
    EXPECT_EQ(shell::Site::all().size(), 3u);
    for (const QString& text : {u""_s, u"HU"_s, u"Sk"_s, u" hu"_s, u"cz "_s, u"h"_s, u"huf"_s, u"de"_s, u"all"_s,
                                u"cs"_s})
        EXPECT_FALSE(shell::Site::fromCode(text).has_value()) << text.toStdString();
}

} // namespace
