#include <memory>

#include <gtest/gtest.h>

#include "model/catalogue_reader.h"
#include "model/caching_catalogue_reader.h"
#include "pricing/price_calculation.h"
#include "support/scripted_interaction.h"
#include "support/readers.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::ScriptedInteraction;
using testing_support::TestDatabase;

namespace {

// Every case runs on the live reader and on the one that answers from memory.
using testing_support::ReaderKind;

class PriceCalculationTest : public testing_support::DatabaseSuite<PriceCalculationTest, ::testing::TestWithParam<ReaderKind>> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        db->exec(u"INSERT INTO taxes VALUES (NULL, 'hu', '27'), (NULL, 'sk', '20'), (NULL, 'cz', '21');"_s);
        db->exec(u"INSERT INTO exchange_rates VALUES (NULL, 'EUR', 'HUF', '290'), (NULL, 'EUR', 'HUF', '300'), "
                 u"(NULL, 'EUR', 'CZK', '25,0');"_s);
        db->exec(u"INSERT INTO profit_margins VALUES (NULL, 'SK', 'HU', '10'), (NULL, 'HU', 'HU', '5'), "
                 u"(NULL, 'DE', 'HU', '12'), (NULL, 'SK', 'SK', '8'), (NULL, 'SK', 'CZ', '9');"_s);
        // id, supplier, old net, new net, discounts, extra profits
        const char* products[][6] = {
            {"1", "ATC|3", "100", "100", "0|0|0", "0|0|0"},
            {"2", "HRP|6", "121740", "121740", "0|0|0", "0|0|0"},
            {"3", "Unknown Kft.", "100", "100", "0|0|0", "0|0|0"},
            {"4", "notebooksbilliger.de|11", "80", "100,5", "1000|5|100", "0|0|0"},
            {"5", "ATC|3", "100", "100", "1000", "0|7|0"},
            {"6", "Ipon ATC", "100", "", "", ""},
            {"7", "ATC|3", "100", "abc", "1000|0|0", "0|0|0"},
            {"8", "ATC|3", "100", "1e300", "0|0|0", "0|0|0"},
        };
        for (const auto& p : products)
            db->exec(u"INSERT INTO laptop_adatbazis (id, nagyraktar, netto_darabar, uj_netto_darabar, kedvezmenyek, "
                     u"tobbletnyeresegek) VALUES ('%1', '%2', '%3', '%4', '%5', '%6');"_s
                         .arg(QString::fromUtf8(p[0]), QString::fromUtf8(p[1]), QString::fromUtf8(p[2]),
                              QString::fromUtf8(p[3]), QString::fromUtf8(p[4]), QString::fromUtf8(p[5])));
        db->exec(u"INSERT INTO product_valuta VALUES (NULL, '0', '1', 'EUR'), (NULL, '0', '2', 'HUF'), "
                 u"(NULL, '0', '4', 'EUR'), (NULL, '0', '5', 'EUR'), (NULL, '1', '6', 'HUF');"_s);
        db->exec(u"INSERT INTO fix_arak VALUES (NULL, '2', '0', '150000', '0', ''), (NULL, '1', '0', '0', '0', '0'), "
                 u"(NULL, '2', '1', '999', '999', '999');"_s);
    }

    void SetUp() override
    {
        ASSERT_TRUE(db->ok());
        reader = testing_support::makeReader(GetParam(), db->connection(), io);
    }

    QString price(const char* id, const char* site, bool fix = true, bool old = false)
    {
        const pricing::PriceResult r =
            pricing::Generate_price_with_tax(*reader, QString::fromUtf8(id), QString::fromUtf8(site), fix, old);
        EXPECT_TRUE(r.ok()) << r.error.toStdString();
        return r.text;
    }

    ScriptedInteraction io;
    std::unique_ptr<model::CatalogueReader> reader;
};

TEST_P(PriceCalculationTest, GrossPricePerSite)
{
    struct Case {
        const char* id;
        const char* site;
        bool fix;
        bool old;
        const char* price;
    };
    const Case cases[] = {
        // 100 EUR * 1.27 * 300 (newest rate) * 1.10 (SK supplier) = 41910 -> ...90
        {"1", "hu", true, false, "41990"},
        // 100 * 1.20 * 1 (no EUR->EUR rate) * 1.08 = 129.6 -> 130 + 0.9
        {"1", "sk", true, false, "130.9"},
        // 100 * 1.21 * 25 ("25,0") * 1.09 = 3297.25 -> 3297
        {"1", "cz", true, false, "3297"},
        // fixed HU price wins unless it is ignored; "0" and "" are no fixed price
        {"2", "hu", true, false, "150000"},
        {"2", "hu", false, false, "162390"},
        // HUF product: no HUF->CZK rate and no HU->CZ margin, both 1: 121740 * 1.21
        {"2", "cz", true, false, "147305"},
        // no currency row: EUR; a supplier matching no key counts as SK
        {"3", "hu", true, false, "41990"},
        // German supplier, margin 12%; the SK discount is the second item: 5 euros
        {"4", "hu", true, false, "41890"}, // 100.5 * 1.27 * 300 * 1.12 - 1000 = 41885.36
        {"4", "sk", true, false, "116.9"}, // 100.5 * 1.2 - 5 = 115.6
        // the previous net price
        {"4", "hu", false, true, "33190"}, // 80 * 1.27 * 300 * 1.12 - 1000 = 33137.6
        // one discount item only: the SK discount counts as 0, the extra profit still applies
        {"5", "sk", true, false, "137.9"}, // 100 * 1.2 * 1.08 + 7 = 136.6
        // empty texts: net 0; the last matching key (ipon, HU) gives the HU margin
        {"6", "hu", true, false, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.site);
        EXPECT_EQ(price(c.id, c.site, c.fix, c.old), QString::fromUtf8(c.price));
    }
}

TEST_P(PriceCalculationTest, ProblemsAreReportedOncePerRun)
{
    // The SK discount of product 5 is missing: told once, however often it is priced.
    price("5", "sk");
    price("5", "sk");
    EXPECT_EQ(io.transcript(), QStringList{u"message: Product 5: \"kedvezmenyek\" holds no value for the SK site "
                                           u"(\"1000\"); it counts as 0."_s});
}

TEST_P(PriceCalculationTest, MissingTaxGivesNoPriceInsteadOfZero)
{
    db->exec(u"UPDATE taxes SET tax_value='' WHERE tax_country='cz';"_s);
    if (GetParam() == ReaderKind::Caching) {
        ASSERT_TRUE(static_cast<model::CachingCatalogueReader&>(*reader).loadPricing());
    }
    const pricing::PriceResult first = pricing::Generate_price_with_tax(*reader, u"1"_s, u"cz"_s, true, false);
    const pricing::PriceResult second = pricing::Generate_price_with_tax(*reader, u"3"_s, u"cz"_s, true, false);
    db->exec(u"UPDATE taxes SET tax_value='21' WHERE tax_country='cz';"_s);

    EXPECT_FALSE(first.ok());
    EXPECT_FALSE(second.ok());
    const QString message = u"The tax value \"\" of the \"cz\" site is not a whole number (SET > Taxes): its prices "
                            u"cannot be calculated."_s;
    EXPECT_EQ(first.error, message);
    EXPECT_EQ(io.transcript(), QStringList{u"message: "_s + message});
    // Without a tax row at all the message says so.
    const pricing::PriceResult none = pricing::Generate_price_with_tax(*reader, u"1"_s, u"de"_s, true, false);
    EXPECT_FALSE(none.ok());
    EXPECT_TRUE(none.error.startsWith(u"There is no tax value for the \"de\" site"_s));
}

TEST_P(PriceCalculationTest, NetPriceThatIsNoNumberGivesNoPrice)
{
    for (const char* id : {"7", "8"}) {
        const pricing::PriceResult r = pricing::Generate_price_with_tax(*reader, QString::fromUtf8(id), u"hu"_s, true, false);
        EXPECT_FALSE(r.ok()) << id << " gave " << r.text.toStdString();
    }
    EXPECT_EQ(io.transcript(), (QStringList{
        u"message: Product 7: the net price \"abc\" is not a number: its price cannot be calculated."_s,
        u"message: Product 8: the net price \"1e300\" is not a number: its price cannot be calculated."_s}));
    EXPECT_EQ(pricing::RowClicked(*reader, u"7"_s, u"hu"_s), u"NA"_s);
}

TEST_P(PriceCalculationTest, LabelsAndValuesBeingEdited)
{
    EXPECT_EQ(pricing::RowClicked(*reader, u"2"_s, u"HU"_s), u"162 390 Ft / 150 000 Ft"_s);
    EXPECT_EQ(pricing::RowClicked(*reader, u"1"_s, u"sk"_s), u"130.90 € / 130.90 €"_s);
    EXPECT_EQ(pricing::RowClicked(*reader, u"1"_s, u"cz"_s), u"3 297 Kè / 3 297 Kè"_s);
    // A product being entered has no price yet; nothing is read for it.
    EXPECT_EQ(pricing::RowClicked(*reader, u"-4711"_s, u"hu"_s), u"NA"_s);

    // 100 EUR from an SK supplier: 100 * 1.27 * 300 * 1.10 - 1000 + 500 = 41410
    EXPECT_EQ(pricing::CalculatePrice(*reader, u"EUR"_s, u" 100 "_s, u"1000"_s, u"500"_s, u"ATC|3"_s), u"41490"_s);
    EXPECT_EQ(pricing::CalculateNewItemsPrice(*reader, u"ATC|3"_s, u""_s, u"100"_s, u"0"_s, u"0"_s, u"45000"_s),
              std::optional<QString>(u"41 990 Ft / 45 000 Ft"_s));
    EXPECT_EQ(pricing::CalculateNewItemsPrice(*reader, u"0"_s, u"EUR"_s, u"100"_s, u"0"_s, u"0"_s, u"0"_s), std::nullopt);
    EXPECT_EQ(pricing::Generate_product_tax(*reader, u"1"_s, u"sk"_s), u"20"_s);
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();
}

} // namespace

INSTANTIATE_TEST_SUITE_P(Readers, PriceCalculationTest, ::testing::Values(ReaderKind::Live, ReaderKind::Caching),
                         testing_support::readerName);
