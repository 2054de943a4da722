// The Grando, Heureka and Vatera rules that no database decides: the service's price
// rounding, its category numbers and warranty codes, the Heureka price and category
// texts, its EAN and its empty elements, and the Vatera field mending.
#include <gtest/gtest.h>

#include "export/grando_generators.h"
#include "export/heureka_generators.h"
#include "export/vatera_generators.h"
#include "support/qt_printers.h"

using namespace Qt::StringLiterals;

namespace {

// Traced: 100000 plus 4% is 104000, whose last two digits become "90", giving 104090. 52999 gives
// 55118.96, rounded to 55119, then 55190. A halfway value goes to the even neighbour, so 4.5 gives
// 4 and 7.5 gives 8. 10 plus 4% rounds to 10, whose two digits both become "90".
TEST(GrandoAddPercent, RoundsHalfToEvenAndEndsIn90)
{
    struct Case {
        int percent;
        QString price;
        QString result;
    };
    const Case cases[] = {
        {4, u"100000"_s, u"104090"_s},
        {4, u"52999"_s, u"55190"_s},
        {4, u"95000"_s, u"98890"_s},
        {2, u"104090"_s, u"106190"_s}, // 106171.8 → 106172
        {0, u"12345"_s, u"12390"_s},
        {50, u"6667"_s, u"10090"_s}, // 10000.5 → 10000
        // Results under 10 have no two digits to replace: the rounded value as it is.
        {50, u"5"_s, u"8"_s}, // 7.5 → 8
        {50, u"3"_s, u"4"_s}, // 4.5 → 4
        {50, u"1"_s, u"2"_s}, // 1.5 → 2
        {4, u"0"_s, u"0"_s},
        {4, u"10"_s, u"90"_s},
        // Not a whole number: unchanged.
        {4, u"529.9"_s, u"529.9"_s},
        {4, QString(), QString()},
        {4, u"-100"_s, u"-100"_s},
        {4, u"12a"_s, u"12a"_s},
    };
    // An input that is not a plain non-negative whole number, the empty one included, comes back
    // unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(exporting::Generate_Grando_AddPercent(c.percent, c.price), c.result)
            << c.percent << " " << c.price.toStdString();
}

// The maker is matched case-insensitively, so "ASUS" and "Asus" share a block. A series rule
// applies only with its own main category, as the two iMac cases show. Some makers and main
// categories, and an empty maker, give an empty number, while one maker gets a number even with no
// main category.
TEST(GrandoCategoryNumber, FirstMakerBlockAndLastMatchingStepInside)
{
    struct Case {
        QString maker;
        QString series;
        QString main;
        QString number;
    };
    const Case cases[] = {
        {u"Apple"_s, u"MacBook Air"_s, u"Laptop"_s, u"9605"_s},
        {u"Apple"_s, u"MacBook"_s, u"Laptop"_s, u"9604"_s},
        {u"Apple"_s, u"iMac"_s, u"Minden egyben PC - AIO PC"_s, u"9308"_s},
        {u"Apple"_s, u"iMac"_s, u"Laptop"_s, u"9606"_s}, // a series rule of another main category
        {u"ASUS"_s, u"X550"_s, u"Laptop"_s, u"9608"_s},
        {u"Asus"_s, u"Q200"_s, u"Laptop"_s, u"9609"_s},
        {u"Asus"_s, u"K55 UX"_s, u"Laptop"_s, u"9608"_s}, // k, u, x all match: x is the last
        {u"Asus"_s, u"Eee PC"_s, u"Laptop"_s, u"11496"_s}, // "eee" is for netbooks; the "p" of "PC" matches
        {u"Toshiba"_s, QString(), u"Asztali PC"_s, u"9641"_s},
        {u"Toshiba"_s, u"Satellite"_s, u"Laptop"_s, u"9644"_s},
        {u"Toshiba"_s, u"Folio"_s, u"Tablet"_s, u"9951"_s},
        {u"Lenovo"_s, u"ThinkPad"_s, u"Laptop"_s, u"9634"_s},
        {u"Lenovo"_s, QString(), u"Asztali PC"_s, u"425"_s},
        {u"HP"_s, u"ProBook"_s, u"Laptop"_s, u"10989"_s},
        {u"HP"_s, u"Compaq Pro"_s, u"Minden egyben PC - AIO PC"_s, u"9326"_s},
        {u"Dell"_s, u"Latitude"_s, u"Laptop"_s, u"9620"_s},
        {u"Dell"_s, QString(), u"Asztali PC"_s, QString()},
        {u"Packard Bell"_s, u"EasyNote"_s, u"Laptop"_s, u"10082"_s},
        {u"Samsung"_s, u"Galaxy Tab"_s, u"Tablet"_s, u"9434"_s},
        {u"Yarvik"_s, QString(), QString(), u"9420"_s},
        {u"Fujitsu"_s, u"Lifebook"_s, u"Laptop"_s, QString()},
        // The first block whose word occurs wins: "Schenker" holds no earlier word.
        {u"Schenker"_s, QString(), u"Laptop"_s, u"424"_s},
        {QString(), QString(), u"Laptop"_s, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exporting::Get_Category_Number(c.maker, c.series, c.main), c.number)
            << c.maker.toStdString() << " / " << c.series.toStdString() << " / " << c.main.toStdString();
}

// Traced: "24 vagy 12 hónap" holds "12" and gets 7, because "12" is looked for before "24". A text
// with neither, the empty one included, gets 9.
TEST(GrandoWarrantyCode, TwelveBeforeTwentyFourElseNine)
{
    const std::pair<QString, QString> cases[] = {
        {u"12 hónap"_s, u"7"_s},  {u"24 hónap garancia"_s, u"8"_s}, {u"36 hónap"_s, u"9"_s},
        {u"24 vagy 12 hónap"_s, u"7"_s}, {QString(), u"9"_s},
    };
    for (const auto& [warranty, code] : cases)
        EXPECT_EQ(exporting::grandoWarrantyCode(warranty), code) << warranty.toStdString();
    // "Laptop" gets one of two tags, chosen by the flag, while "Tablet" passes through unchanged.
    EXPECT_EQ(exporting::GetUtoTag(u"Laptop"_s, true), u"LAPTOP, ULTRABOOK"_s);
    EXPECT_EQ(exporting::GetUtoTag(u"Laptop"_s, false), u"LAPTOP, NOTEBOOK"_s);
    EXPECT_EQ(exporting::GetUtoTag(u"Tablet"_s, false), u"Tablet"_s);
}

TEST(HeurekaTexts, PriceWithTwoDecimalsAndCommaAndTheCategoryPaths)
{
    // The decimal point becomes a comma and a fraction is padded to two digits, so "529.9" becomes
    // "529,90". Whole numbers and the empty price pass through unchanged.
    const std::pair<QString, QString> prices[] = {
        {u"529.9"_s, u"529,90"_s}, {u"530"_s, u"530"_s},     {u"1234.5"_s, u"1234,50"_s},
        {u"1234.56"_s, u"1234,56"_s}, {u"0.5"_s, u"0,50"_s}, {QString(), QString()},
    };
    for (const auto& [price, text] : prices)
        EXPECT_EQ(exporting::heurekaPriceVat(price), text) << price.toStdString();

    // The main category picks the last segment case-insensitively, as "NOTEBOOK" shows. The maker
    // is appended except for desktops, and an empty main category still gets " | " and the maker.
    const QString root = u"Heureka.sk | Elektronika | Počítače a kancelária | "_s;
    const std::pair<QString, QString> paths[] = {
        {u"Stolné PC"_s, root + u"Stolné počítače"_s},
        {u"Notebook"_s, root + u"Notebooky | Lenovo"_s},
        {u"NOTEBOOK"_s, root + u"Notebooky | Lenovo"_s},
        {u"Tablet"_s, root + u"Tablet | Lenovo"_s},
        {u"AIO počítač"_s, root + u"AIO počítač | Lenovo"_s},
        {QString(), root + u" | Lenovo"_s},
    };
    for (const auto& [main, path] : paths)
        EXPECT_EQ(exporting::heurekaCategoryText(main, u"Lenovo"_s), path) << main.toStdString();
}

// The service takes an EAN of 8 or 13 digits only; anything else is left out and told.
TEST(HeurekaEan, EightOrThirteenDigitsOrNothing)
{
    // An empty EAN is no problem here, since an empty column writes no element.
    for (const QString& ean : {QString(), u"12345670"_s, u"5901234123457"_s})
        EXPECT_EQ(exporting::heurekaEanProblem(ean), QString()) << ean.toStdString();
    // Lengths 7, 9, 12 and 14, a letter, a leading blank, a hyphen and full-width digits all fail,
    // so only eight or thirteen ASCII digits pass.
    for (const QString& ean : {u"1234567"_s, u"123456789"_s, u"590123412345"_s, u"59012341234570"_s,
                               u"590123412345X"_s, u" 12345670"_s, u"1234-670"_s, u"５９０１２３４１"_s})
        EXPECT_EQ(exporting::heurekaEanProblem(ean), u"EAN \""_s + ean + u"\" is not 8 or 13 digits; left out"_s)
            << ean.toStdString();
}

// An item without properties or without an EAN has no such element: the service
// refuses an empty one.
TEST(HeurekaXml, EmptyParamAndEanColumnsWriteNoElement)
{
    const QStringList& columns = exporting::heurekaColumns();
    const auto record = [&](const QString& param, const QString& ean) {
        // The row has one cell per column, all empty except URL, PARAM and EAN, which each
        // column's index locates.
        QStringList row(columns.size());
        row[columns.indexOf(u"URL"_s)] = u"http://x.sk"_s;
        row[columns.indexOf(u"PARAM"_s)] = param;
        row[columns.indexOf(u"EAN"_s)] = ean;
        // xmlFeedRecord returns the item's lines, joined here with LF for the contains checks.
        return exporting::xmlFeedRecord(exporting::heurekaLayout(), columns, row).join(u'\n');
    };
    const QString empty = record(QString(), QString());
    EXPECT_FALSE(empty.contains(u"PARAM"_s)) << empty.toStdString();
    EXPECT_FALSE(empty.contains(u"EAN"_s)) << empty.toStdString();
    // A written element is indented by two tabs, and its text is wrapped in CDATA.
    EXPECT_TRUE(empty.contains(u"\t\t<URL><![CDATA[http://x.sk]]></URL>\n"_s)) << empty.toStdString();

    const QString param = u"<PARAM><PARAM_NAME><![CDATA[HDD]]></PARAM_NAME><VAL><![CDATA[1 TB]]></VAL></PARAM>"_s;
    const QString full = record(param, u"5901234123457"_s);
    // The PARAM column already holds XML and is written as it stands, with no CDATA around it; the
    // EAN is also written without CDATA.
    EXPECT_TRUE(full.contains(u"\n\t\t"_s + param + u'\n')) << full.toStdString();
    EXPECT_TRUE(full.contains(u"\n\t\t<EAN>5901234123457</EAN>\n"_s)) << full.toStdString();
}

// Traced: ";" becomes ",", and a CR LF pair or a lone CR or LF becomes one blank, so
// "two\r\nlines\rand\nmore" gives "two lines and more".
TEST(VateraField, SemicolonsAndLineBreaksCannotShiftTheFields)
{
    const std::pair<QString, QString> cases[] = {
        {u"HP ProBook 450"_s, u"HP ProBook 450"_s},
        {u"Táska;Egér"_s, u"Táska,Egér"_s},
        {u"two\r\nlines\rand\nmore"_s, u"two lines and more"_s},
    };
    for (const auto& [value, field] : cases)
        EXPECT_EQ(exporting::vateraField(value), field) << value.toStdString();
}

} // namespace
