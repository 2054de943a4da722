/*
 * Pins the pricing rules with tables of cases. The rules covered are rounding a computed price per
 * site, the country found from a supplier name, the currency code, tax factor and symbol per
 * country or site, the two-price label, and which typed amounts the calculation accepts. Each
 * table row is one input with its expected text or flag, so a changed rule shows up as the rows it
 * breaks.
 */
#include <gtest/gtest.h>

#include "pricing/price_rules.h"

using namespace Qt::StringLiterals;

namespace {

// One rounding row holds the site language, the raw price, and the text priceText makes of the
// rounded result.
struct RoundCase {
    const char* language;
    double computed;
    const char* text;
};

class SiteRoundingTest : public ::testing::TestWithParam<RoundCase> {};

TEST_P(SiteRoundingTest, EachSiteRoundsItsOwnWay)
{
    const RoundCase& c = GetParam();
    EXPECT_EQ(pricing::priceText(pricing::roundForSite(c.computed, QString::fromUtf8(c.language))),
              QString::fromUtf8(c.text));
}

// Together the rows fix each site's rule. Every site except de first rounds to a whole number,
// with halves going to the even neighbour (8.5 gives 8, 9.5 gives 10, 2.5 gives 2, 3.5 gives 4).
// For hu, anything of 10 or more then keeps its hundreds and ends in 90 (123456 gives 123490, 100
// gives 190), while 0 to 9 stays as it is. For sk, .9 is added (0.5 gives 0.9, 1.5 gives 2.9).
// Nothing more happens for cz, and de is left unchanged.
INSTANTIATE_TEST_SUITE_P(Table, SiteRoundingTest, ::testing::Values(
    RoundCase{"hu", 123456, "123490"}, RoundCase{"hu", 123401, "123490"}, RoundCase{"hu", 123499, "123490"},
    RoundCase{"hu", 15, "90"}, RoundCase{"hu", 99, "90"}, RoundCase{"hu", 100, "190"}, RoundCase{"hu", 5, "5"},
    RoundCase{"hu", 0, "0"}, RoundCase{"hu", 162344.5, "162390"}, RoundCase{"hu", 9.5, "90"}, RoundCase{"hu", 8.5, "8"},
    RoundCase{"sk", 123.45, "123.9"}, RoundCase{"sk", 123.60, "124.9"}, RoundCase{"sk", 0, "0.9"},
    RoundCase{"sk", 0.4, "0.9"}, RoundCase{"sk", 0.5, "0.9"}, RoundCase{"sk", 1.5, "2.9"},
    RoundCase{"cz", 2.5, "2"}, RoundCase{"cz", 3.5, "4"}, RoundCase{"cz", 12345.67, "12346"},
    RoundCase{"de", 12.345, "12.345"}));

struct SupplierCase {
    const char* supplier;
    const char* country; // GetCountryFromWarehouse2
};

class SupplierCountryTest : public ::testing::TestWithParam<SupplierCase> {};

// Both lookups are checked on one name. GetCountryFromWarehouse2 gives an empty text when nothing
// matches, and countryOfSupplierOrSk turns exactly that case into SK.
TEST_P(SupplierCountryTest, LastMatchingKeyWins)
{
    const QString supplier = QString::fromUtf8(GetParam().supplier);
    const QString country = QString::fromUtf8(GetParam().country);
    EXPECT_EQ(pricing::GetCountryFromWarehouse2(supplier), country);
    EXPECT_EQ(pricing::countryOfSupplierOrSk(supplier), country.isEmpty() ? u"SK"_s : country);
}

// Matching ignores case and finds the key anywhere in the name. A name holding both atc and ipon
// gets HU whichever of them comes first in the name, as the test's name says the last matching key
// decides.
INSTANTIATE_TEST_SUITE_P(Table, SupplierCountryTest, ::testing::Values(
    SupplierCase{"ATC|3", "SK"}, SupplierCase{"atc IPON", "HU"}, SupplierCase{"Ipon ATC", "HU"},
    SupplierCase{"agem.sk|1", "SK"}, SupplierCase{"a&t investments", "HU"}, SupplierCase{"chs|9", "HU"},
    SupplierCase{"notebooksbilliger.de|11", "DE"}, SupplierCase{"Cyberport.DE", "DE"},
    SupplierCase{"Unknown Kft.", ""}, SupplierCase{"", ""}));

// GetValutaFromCountry takes upper-case country codes only, so hu gives an empty text. Gettaxvalue
// and Getvaluta take the lower-case site language, and an unknown language falls back to the CZK
// symbol. The label separates thousands with a space and, for sk, shows two decimals.
TEST(PriceRulesTest, CurrenciesSymbolsAndLabel)
{
    EXPECT_EQ(pricing::GetValutaFromCountry(u"HU"_s), u"HUF"_s);
    EXPECT_EQ(pricing::GetValutaFromCountry(u"DE"_s), u"EUR"_s);
    EXPECT_EQ(pricing::GetValutaFromCountry(u"CZ"_s), u"CZK"_s);
    EXPECT_EQ(pricing::GetValutaFromCountry(u"hu"_s), QString());
    EXPECT_EQ(pricing::Gettaxvalue(u"hu"_s), 1.27);
    EXPECT_EQ(pricing::Gettaxvalue(u"cz"_s), 1.2);
    EXPECT_EQ(pricing::Getvaluta(u"sk"_s), u"€"_s);
    EXPECT_EQ(pricing::Getvaluta(u"xx"_s), u"CZK"_s);
    EXPECT_EQ(pricing::priceLabelText(162390, 150000, u"hu"_s), u"162 390 Ft / 150 000 Ft"_s);
    EXPECT_EQ(pricing::priceLabelText(1234.9, 1234.9, u"sk"_s), u"1 234.90 € / 1 234.90 €"_s);
    EXPECT_EQ(pricing::priceLabelText(23456, 0, u"cz"_s), u"23 456 Kè / 0 Kè"_s);
}

// What a price box may keep: whatever the calculation can still compute with once it is
// stored and read back.
TEST(PriceRulesTest, AnAmountIsAFiniteNumberOfAtMostATrillionAsStored)
{
    // The empty text and the word kalkulálva count as calculable, and so do a comma decimal with
    // dot or space thousands and a minus sign. The bound of one trillion is inclusive for either
    // sign. Half a unit more, exponents, inf, nan and trailing letters are refused.
    const struct {
        const char* typed;
        bool calculable;
    } cases[] = {
        {"", true}, {"kalkulálva", true}, {"1 234,5", true}, {"12.345,6", true}, {"-250", true},
        {"1000000000000", true}, {"-1000000000000", true}, {"1000000000000.5", false},
        {"99999999999999999999", false}, {"1e300", false}, {"inf", false}, {"nan", false}, {"12a", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pricing::isCalculableAmount(QString::fromUtf8(c.typed)), c.calculable) << c.typed;
}

} // namespace
