/*
 * Checks each component column's convert, which turns free readable text into the stored record
 * with '|' between fields and '^' between entries. Public helpers such as Remove_Standard_Items,
 * the entry converters, GetGCardTipus and the column table are checked directly. The parameterised
 * tables are grouped by kind of component, and each row names its column, the input text and the
 * exact record expected.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "components/component_records.h"
#include "components/gcard_type.h"

using namespace Qt::StringLiterals;

namespace {

struct Conversion {
    const char* column;
    const char* text;
    const char* record;
};

// A failing row is named by its column and input text.
void PrintTo(const Conversion& c, std::ostream* os)
{
    *os << c.column << " <" << c.text << ">";
}

class ComponentConversion : public ::testing::TestWithParam<Conversion> {};

TEST_P(ComponentConversion, TextToRecord)
{
    const components::ComponentColumn* column = components::componentColumn(QString::fromUtf8(GetParam().column));
    // ASSERT_NE ends the test before the null pointer would be dereferenced on the next line.
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->convert(QString::fromUtf8(GetParam().text)).toStdString(), GetParam().record);
}

// Cores default to 1 when none are given, and empty, blank or "N/A" text gives cores 0. A typed
// '|' becomes a blank, so the six fields stay in place. "(4+1)" adds no clock and no core count.
INSTANTIATE_TEST_SUITE_P(Processor, ComponentConversion, ::testing::Values(
    Conversion{"processzor", "Intel Atom N570", "Intel|Atom N570|||1|"},
    Conversion{"processzor", "Intel Core i5-2410M (2 x 2.3GHz / 2.9GHz Turbo, 3MB Cache)",
               "Intel|Core i5-2410M|2.3GHz|2.9GHz|2|3MB"},
    // The turbo clock is the second clock, not the cache size that follows it.
    Conversion{"processzor", "AMD A6-3400M (1.4GHz, 2.3GHz Turbo, 4MB Cache)", "AMD|A6-3400M|1.4GHz|2.3GHz|1|4MB"},
    Conversion{"processzor", "AMD A8-4500M (4 x 1.9GHz, 2.8GHz)", "AMD|A8-4500M|1.9GHz|2.8GHz|4|"},
    Conversion{"processzor", "AMD E-350 (1.6GHz, 1MB Cache)", "AMD|E-350|1.6GHz||1|1MB"},
    Conversion{"processzor", "Intel Celeron N2820 (2 x 2.13GHz / 2.39GHz, 1MB Cache)",
               "Intel|Celeron N2820|2.13GHz|2.39GHz|2|1MB"},
    Conversion{"processzor", "Samsung Exynos 5420 (8 x 1.9GHz)", "|Samsung Exynos 5420|1.9GHz||8|"},
    Conversion{"processzor", "", "||||0|"},
    Conversion{"processzor", "  \t", "||||0|"},
    Conversion{"processzor", "N/A", "||||0|"},
    Conversion{"processzor", "n/a (no data)", "||||0|"},
    Conversion{"processzor", "Intel VIA Nano", "VIA|Intel  Nano|||1|"},
    Conversion{"processzor", "ARM Cortex-A15 (4+1)", "ARM|Cortex-A15|||1|"},
    // An "x" counts cores only after a number.
    Conversion{"processzor", "Intel Xeon (Hexa-core 2.0GHz)", "Intel|Xeon|Hexa-core 2.0GHz||1|"},
    // A typed delimiter must not shift the fields.
    Conversion{"processzor", "Intel Core i5|i7 (2.5GHz)", "Intel|Core i5 i7|2.5GHz||1|"}));

// Blanks around the x of the resolution are dropped and the name is upper-cased ("Full HD" becomes
// "FULL HD"). LED, matt and Touch set the three flags. Other recognised words go to the last field
// in the record's own spelling and order, so the input order is not kept. A lone "|LED" still sets
// the LED flag, and " -; nincs" leaves every field empty.
INSTANTIATE_TEST_SUITE_P(Display, ComponentConversion, ::testing::Values(
    Conversion{"kijelzo", "15.6\" FULL HD (1920x1080) LED matt", "15.6\"|FULL HD|1920x1080|1|1|0|"},
    Conversion{"kijelzo", "15.6\" HD (1366 x 768)|LED matt", "15.6\"|HD|1366x768|1|1|0|"},
    Conversion{"kijelzo", "13.3\" Full HD IPS (1920 X 1080) Touch", "13.3\"|FULL HD|1920x1080|0|0|1|IPS"},
    Conversion{"kijelzo", "27\" Ultra HD 3D Retina Gorilla IPS+ TFT LCD",
               "27\"|ULTRA HD||0|0|0|Gorilla Glas IPS+ TFT LCD Retina Display 3D"},
    Conversion{"kijelzo", "15.6\" WQHD (2560x1440)", "15.6\"|QHD|2560x1440|0|0|0|WQHD qHD"},
    Conversion{"kijelzo", "10.1\"", "10.1\"|||0|0|0|"},
    Conversion{"kijelzo", "|LED", "|||1|0|0|"},
    Conversion{"kijelzo", "HD) x (", "|HD||0|0|0|"},
    Conversion{"kijelzo", "", "|||0|0|0|"},
    Conversion{"kijelzo", " -; nincs", "|||0|0|0|"}));

// "1600 MHz" is joined to "1600MHz", and DDR3L and LPDDR5 are cut to DDR3 and DDR5. When two types
// appear, the first written wins ("DDR2 DDR3" gives DDR2). A unit without a number is kept as
// "MHz", and text without a size gives the empty "||".
INSTANTIATE_TEST_SUITE_P(Memory, ComponentConversion, ::testing::Values(
    Conversion{"memoria", "4GB DDR3 1600MHz", "4GB|DDR3|1600MHz"},
    Conversion{"memoria", "4GB DDR3 1600 MHz", "4GB|DDR3|1600MHz"},
    Conversion{"memoria", "16 GB DDR3L 1600MHz", "16GB|DDR3|1600MHz"},
    Conversion{"memoria", "2GB DDR2 800 MHz;", "2GB|DDR2|800MHz"},
    Conversion{"memoria", "1GB DDR2 DDR3 667MHz", "1GB|DDR2|667MHz"},
    Conversion{"memoria", "4GB DDR3 MHz", "4GB|DDR3|MHz"},
    Conversion{"memoria", "8GB DDR4 2400MHz", "8GB|DDR4|2400MHz"},
    Conversion{"memoria", "16GB LPDDR5 4800MHz", "16GB|DDR5|4800MHz"},
    Conversion{"memoria", "8GB", "8GB||"},
    Conversion{"memoria", "", "||"},
    Conversion{"memoria", "nincs adat (N/A)", "||"}));

// Fields are serial, size, type, speed and count. The size is rewritten with a blank ("500 GB"),
// and "rmp" is read as rpm. A leading "2 x" or a "(2x250)" sets count 2 and takes the size from
// the parentheses. A trailing "+" still opens an empty second entry. Typed '|' and '^' create no
// extra field or entry.
INSTANTIATE_TEST_SUITE_P(Storage, ComponentConversion, ::testing::Values(
    Conversion{"merevlemez", "500GB SATA 5400rpm", "1|500 GB|SATA|5400rpm|1"},
    Conversion{"merevlemez", "500 gb SATA 7200 rpm", "1|500 GB|SATA|7200rpm|1"},
    Conversion{"merevlemez", "1TB SATA 5400rpm", "1|1 TB|SATA|5400rpm|1"},
    Conversion{"merevlemez", "1TB SSHD 8GB", "1|1 TB|SSH||1"},
    Conversion{"merevlemez", "2 x 500GB SATA", "1|500 GB|SATA||2"},
    Conversion{"merevlemez", "2 x 1TB", "1|1 TB|||2"},
    Conversion{"merevlemez", "500GB (2x250)", "1|250 GB|||2"},
    Conversion{"merevlemez", "1TB (2x500GB)", "1|500 GB|||2"},
    Conversion{"merevlemez", "500GB SATA (5400rpm)", "1|500 GB|SATA|5400rpm|1"},
    Conversion{"merevlemez", "500GB SATA + 128GB SSD", "1|500 GB|SATA||1^2|128 GB|SSD||1"},
    Conversion{"merevlemez", "500GB +", "1|500 GB|||1^2||||"},
    Conversion{"merevlemez", "128GB mSATA SSD", "1|128 GB|mSATA mSATA SSD0||1"},
    Conversion{"merevlemez", "24GB SSD ExpressCache", "1|24 GB|SSD Express Cache ExpressCache||1"},
    Conversion{"merevlemez", "1TB HDD 10000 rmp", "1|1 TB|HDD|10000rpm|1"},
    Conversion{"merevlemez", "500GB|SATA^x", "1|500 GB|SATA||1"},
    Conversion{"merevlemez", "", "||||0|"}));

// Fields are serial, maker, type, size, memory type, extra and count. "1,5 GB" is stored as size
// "1.5GB" while the type keeps "1,5". A count can stand before the card or before its size ("2 x
// 2GB"). "(integrált)" becomes the marker "Integ." with an empty maker. Empty text gives serial
// and count 0.
INSTANTIATE_TEST_SUITE_P(GraphicsCard, ComponentConversion, ::testing::Values(
    Conversion{"grafikus_kartya", "nVidia GeForce GT 740M 2GB DDR3", "1|nVidia|Geforce GT 740M|2GB|DDR3||1"},
    Conversion{"grafikus_kartya", "Intel HD Graphics 4600 + nVidia GeForce GT 740M 2GB DDR3",
               "1|Intel|HD Graphics 4600||||1^2|nVidia|Geforce GT 740M|2GB|DDR3||1"},
    Conversion{"grafikus_kartya", "nVidia GeForce GT 740M 12GB", "1|nVidia|Geforce GT 740M|12GB|||1"},
    Conversion{"grafikus_kartya", "AMD Radeon HD 6xxx 1.7GB", "1|AMD|Radeon HD 6xxx|1.7GB|||1"},
    Conversion{"grafikus_kartya", "Mali-T604 DDR3,2GB (4GB shared)", "1|Mali||4GB|DDR3||1"},
    Conversion{"grafikus_kartya", "AMD Radeon HD 8750M 1,5 GB DDR3", "1|AMD|Radeon HD 8750M 1,5|1.5GB|DDR3||1"},
    Conversion{"grafikus_kartya", "ATI Mobility Radeon HD 5470 512MB", "1|ATI|Mobility Radeon HD 5470|512MB|||1"},
    // A unit without a number: the size field keeps the card's text.
    Conversion{"grafikus_kartya", "nVidia GeForce GT 740M GB",
               "1|nVidia|Geforce GT 740M|nVidia GeForce GT 740M GB|||1"},
    Conversion{"grafikus_kartya", "AMD Radeon HD 7970M 2 x 2GB GDDR5", "1|AMD|Radeon HD 7970M|2GB|GDDR5||2"},
    Conversion{"grafikus_kartya", "2 x nVidia GeForce GTX 780M 4GB GDDR5", "1|nVidia|Geforce GTX 780M|4GB|GDDR5||2"},
    // The "x" of DirectX is no count: the card keeps its text.
    Conversion{"grafikus_kartya", "nVidia GeForce GT 540M 1GB DirectX 11",
               "1|nVidia|Geforce GT 540M|1GB||DirectX 11|1"},
    Conversion{"grafikus_kartya", "nVidia GeForce 9600M GS 256 MB Cuda",
               "1|nVidia|Geforce 9600M GS 256 MB|256MB||Cuda|1"},
    Conversion{"grafikus_kartya", "nVidia Quadro K1100M 2GB GDDR5", "1|nVidia|Quadro K1100M|2GB|GDDR5||1"},
    Conversion{"grafikus_kartya", "Intel HD Graphics (integrált)", "1||Integ.||||1"},
    Conversion{"grafikus_kartya", "ARM|x^y", "1||||||1"},
    Conversion{"grafikus_kartya", "", "0||||||0"}));

// Fields are serial, present, name and count. "3x" counts as 3, but the x in "(Box x)" follows no
// number and stays in the name. "van" alone gives present 1 with an empty name, and "; van" or ":
// van" is stripped.
INSTANTIATE_TEST_SUITE_P(Numbered, ComponentConversion, ::testing::Values(
    Conversion{"usb", "2 x USB 3.0 + USB 2.0", "1|1|USB 3.0|2^2|1|USB 2.0|1"},
    Conversion{"usb", "2 x USB 3.0; van + 1 x USB 2.0", "1|1|USB 3.0|2^2|1|USB 2.0|1"},
    Conversion{"usb", "3x USB 2.0", "1|1|USB 2.0|3"},
    Conversion{"usb", "USB 3.0 (Box x)", "1|1|USB 3.0 (Box x)|1"},
    Conversion{"usb", "van", "1|1||1"},
    Conversion{"usb", "", "0|0||0"},
    Conversion{"webkamera", "3 MP + 1.3 MP", "1|1|3 MP|1^2|1|1.3 MP|1"},
    Conversion{"webkamera", "Webkamera: van", "1|1|Webkamera|1"},
    Conversion{"webkamera", "1.3 MP Advanced", "1|1|1.3 MP Advanced|1"},
    Conversion{"operacios_rendszer", "Windows 8.1 64 bit", "1|1|Windows 8.1 64 bit|1"},
    Conversion{"operacios_rendszer", "Windows 7 + Linux", "1|1|Windows 7|1^2|1|Linux|1"},
    Conversion{"operacios_rendszer", "Windows 8; Pro", "1|1|Windows 8 Pro|1"},
    Conversion{"operacios_rendszer", " ", "0|0||0"}));

// Fields are present, name and count. When the name is not recognised, as with "Nincs" or "D-Sub"
// for vga, present is 0 but the name stays and count is still 1. Only empty text gives count 0.
// Hyphens are dropped in "eSATA" and "DVDRW", and a lone "|" counts as something typed.
INSTANTIATE_TEST_SUITE_P(Element, ComponentConversion, ::testing::Values(
    Conversion{"kartyaolvaso", "4 in 1", "1|4 in 1|1"},
    // "Nincs" (none) is no card reader, though it holds the keyword "in".
    Conversion{"kartyaolvaso", "Nincs", "0|Nincs|1"},
    Conversion{"hdmi", ";HDMI", "1|HDMI|1"},
    Conversion{"hdmi", "nincs", "0|nincs|1"},
    Conversion{"hdmi", "", "0||0"},
    Conversion{"vga", "VGA: van", "1|VGA|1"},
    Conversion{"vga", "D-Sub", "0|D-Sub|1"},
    Conversion{"lan", "Gigabit LAN", "1|Gigabit|1"},
    Conversion{"lan", "van", "1||1"},
    Conversion{"esata", "e-SATA", "1|eSATA|1"},
    Conversion{"bluetooth", ";Advanced", "1|Advanced|1"},
    Conversion{"bluetooth", "Bluetooth 4.0", "1|Bluetooth 4.0|1"},
    Conversion{"wifi", "802.11 b/g/n WiFi", "1|802.11 b/g/n|1"},
    Conversion{"optikai_meghajto", "DVD-RW", "1|DVDRW|1"},
    Conversion{"optikai_meghajto", "nincs", "0|nincs|1"},
    Conversion{"express_card", "ExpressCard/54", "1|ExpressCard/54|1"},
    Conversion{"3g", "HSPA+ 3G", "1|HSPA+ 3G|1"},
    Conversion{"tv", "DVB-T tuner", "1|DVB-T tuner|1"},
    Conversion{"ujjlenyomat_olvaso", "Ujjlenyomat olvasó", "1|Ujjlenyomat olvasó|1"},
    Conversion{"billentyuzet", "magyar; háttérvilágítás", "1|magyar háttérvilágítás|1"},
    Conversion{"billentyuzet", "Nincs", "0|Nincs|1"},
    Conversion{"billentyuzet", "|", "1||1"}));

// Battery text is split at '+' and only the first two parts are kept. Without a '+' the second
// field stays empty. Warehouse text is matched to a name and number, with "|-1" when nothing
// matches. Where two names appear, the expected row shows which one wins.
INSTANTIATE_TEST_SUITE_P(BatteryAndWarehouse, ComponentConversion, ::testing::Values(
    Conversion{"akkumulator", "6 cellás+4 óra", "6 cellás|4 óra"},
    Conversion{"akkumulator", "6 cellás|4 óra", "6 cellás|4 óra"},
    Conversion{"akkumulator", "6 cellás + 4 óra + extra", "6 cellás|4 óra"},
    Conversion{"akkumulator", "6 cellás", "6 cellás|"},
    Conversion{"akkumulator", " ; ", "|"},
    Conversion{"akkumulator", "", "|"},
    Conversion{"nagyraktar", "https://www.example-asbis.sk/item/x", "Asbis|5"},
    Conversion{"nagyraktar", "AGEM", "agem.sk|1"},
    Conversion{"nagyraktar", "edsystem.sk", "ED System|2"},
    Conversion{"nagyraktar", "agem ramiris", "Ramiris|7"},
    Conversion{"nagyraktar", "www.Cyberport.de", "cyberport.de|12"},
    Conversion{"nagyraktar", "Alternate GmbH", "alternate.de|13"},
    Conversion{"nagyraktar", "notebooksbilliger", "notebooksbilliger.de|11"},
    Conversion{"nagyraktar", "mindfactory.de", "mindfactory.de|14"},
    Conversion{"nagyraktar", "mindfactory.de datacomp.sk", "DataComp|4"},
    Conversion{"nagyraktar", "unknown wholesaler", "|-1"},
    Conversion{"nagyraktar", "", "|-1"}));

// Whole words only: the "van" inside "Advanced" survives, while a lone "van", ';', ':' and '-' go.
// Adding to an empty field adds no leading blank.
TEST(ComponentHelpers, StandardItemsGoButWordsStayWhole)
{
    EXPECT_EQ(components::Remove_Standard_Items(u" ; van: - "_s), QString());
    EXPECT_EQ(components::Remove_Standard_Items(u"Advanced"_s), u"Advanced"_s);
    EXPECT_EQ(components::Remove_Standard_Items(u"e-SATA"_s), u"eSATA"_s);
    EXPECT_EQ(components::AddToEgyeb({}, u"IPS"_s), u"IPS"_s);
    EXPECT_EQ(components::AddToTipus(u"SATA"_s, u"SSD"_s), u"SATA SSD"_s);
    EXPECT_EQ(components::GetItemDelimiter(), u"|"_s);
    EXPECT_EQ(components::GetEntryDelimiter(), u"^"_s);
}

TEST(ComponentHelpers, EntryConvertersAndKindsOutsideTheTables)
{
    // The entry converters leave the leading serial field empty ("|1 TB|...") and make blank text
    // into four bare delimiters.
    EXPECT_EQ(components::Merevl(u"  "_s), u"||||"_s);
    EXPECT_EQ(components::Merevl(u"1TB SATA 5400rpm"_s), u"|1 TB|SATA|5400rpm|1"_s);
    EXPECT_EQ(components::GCard(u"nVidia GeForce GT 740M 12GB"_s), u"|nVidia|Geforce GT 740M|12GB|||1"_s);
    // Kinds no column uses: present nowhere, plain entries.
    EXPECT_EQ(components::Template(u"HDMI"_s, 13), u"0|HDMI|1"_s);
    EXPECT_EQ(components::Template(u"HDMI"_s, -1), u"0|HDMI|1"_s);
    EXPECT_EQ(components::Template_Numbered(u"a + b"_s, 7), u"1|1|a|1^2|1|b|1"_s);
}

struct CardType {
    const char* text;
    const char* type;
};

// The maker name is cut off and "GeForce" is written "Geforce". Memory, "DirectX", "Crossfire",
// "Dual Graphics" and the word CUDA are cut, while "Dual" stays after a GeForce name. Repeated
// blanks collapse, and text without a known maker gives an empty type.
TEST(GCardTipusTest, FamilyRulesCutTheTypeName)
{
    const CardType cases[] = {
        {"nVidia GeForce GT 740M 2GB DDR3", "Geforce GT 740M"},
        {"nVidia GeForce GTX 780M 4GB GDDR5 DirectX 11", "Geforce GTX 780M"},
        {"Intel HD Graphics 4400", "HD Graphics 4400"},
        {"nVidia GeForce GT 630M Dual 2 x 1GB", "Geforce GT 630M Dual"},
        {"nVidia GeForce GTX 860M; 2GB", "Geforce GTX 860M"},
        {"nVidia GeForce CUDA 2.0 GT", "Geforce 2.0 GT"},
        {"nVidia Quadro K1100M 2GB GDDR5", "Quadro K1100M"},
        {"nVidia ION 512MB", "ION 512MB"},
        {"AMD Radeon HD 7670M DirectX 11 + Crossfire", "Radeon HD 7670M"},
        {"AMD Radeon HD 6620G Dual Graphics", "Radeon HD 6620G"},
        {"ATI Radeon  HD   5470", "Radeon HD 5470"},
        {"AMD Robson XT", "Robson"},
        {"GeForce without its maker", ""},
        {"", ""},
    };
    for (const CardType& c : cases)
        EXPECT_EQ(components::GetGCardTipus(QString::fromUtf8(c.text)), QString::fromUtf8(c.type)) << c.text;
}

TEST(ComponentColumns, LookupIsExactAndOnlyTheWarehouseHasNoReadableForm)
{
    // A column whose build is empty has no readable form. Only nagyraktar may be such a column,
    // and every other column must have one.
    for (const components::ComponentColumn& column : components::componentColumns())
        EXPECT_EQ(bool(column.build), column.name != u"nagyraktar"_s) << column.name.toStdString();
    // The table holds exactly 23 columns. Lookup is exact and case-sensitive, so "Processzor" is
    // not found, and "gyarto" is no column at all.
    EXPECT_EQ(components::componentColumns().size(), 23);
    EXPECT_EQ(components::componentColumn(u"Processzor"), nullptr);
    EXPECT_EQ(components::componentColumn(u"gyarto"), nullptr);
}

} // namespace
