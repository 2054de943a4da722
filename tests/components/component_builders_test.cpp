/*
 * Checks the readable text that components::ComponentColumn::build makes from a stored record, and
 * the errors it reports for a malformed one. Records join fields with '|' and entries with '^'.
 * The round-trip cases run convert and build one after the other in both orders. Each case looks
 * up its column by name through column(), which fails loudly on an unknown name.
 */
#include <ostream>

#include <gtest/gtest.h>

#include "components/component_records.h"

using namespace Qt::StringLiterals;

namespace {

// An unknown name throws instead of returning null, and gtest reports the escaping exception as a
// failure of that test. A misspelt column therefore cannot pass by accident.
const components::ComponentColumn& column(const char* name)
{
    const components::ComponentColumn* c = components::componentColumn(QString::fromUtf8(name));
    if (!c)
        throw std::invalid_argument(name);
    return *c;
}

// The column name, the stored record and the readable text that build must produce from it.
struct Readable {
    const char* column;
    const char* record;
    const char* text;
};

void PrintTo(const Readable& c, std::ostream* os)
{
    *os << c.column << " <" << c.record << ">";
}

class ComponentBuild : public ::testing::TestWithParam<Readable> {};

TEST_P(ComponentBuild, RecordToText)
{
    // Comparing std::string values makes gtest print both texts on a mismatch.
    const components::BuildResult result = column(GetParam().column).build(QString::fromUtf8(GetParam().record));
    EXPECT_TRUE(result.ok()) << result.error.toStdString();
    EXPECT_EQ(result.text.toStdString(), GetParam().text);
}

// The processor rows show the fields as maker, model, clock, turbo, cores and cache. Cores of 1 or
// a non-number such as "quad" add no "N x". A record of blanks only builds to empty text without
// an error, although a one-field processor record is rejected below. Display flags 1|1|0 become
// "LED matt". A count of 2 gives "2 x HDMI", and "Van" stands in for an empty name.
INSTANTIATE_TEST_SUITE_P(Single, ComponentBuild, ::testing::Values(
    Readable{"processzor", "Intel|Core i5-2410M|2.3GHz|2.9GHz|2|3MB",
             "Intel Core i5-2410M (2 x 2.3GHz / 2.9GHz Turbo, 3MB Cache)"},
    Readable{"processzor", "|Samsung Exynos 5420|1.9GHz||8|", "Samsung Exynos 5420 (8 x 1.9GHz)"},
    Readable{"processzor", "Intel|Core i3|2.4GHz||1|3MB", "Intel Core i3 (2.4GHz, 3MB Cache)"},
    Readable{"processzor", "AMD|A6-3400M|1.4GHz||quad|", "AMD A6-3400M (1.4GHz)"},
    Readable{"processzor", "|||2.9GHz||", "( / 2.9GHz Turbo)"},
    // A cores value alone opened empty parentheses.
    Readable{"processzor", "Intel|Atom N570|||1|", "Intel Atom N570"},
    Readable{"processzor", "||||0|", ""},
    Readable{"processzor", " ", ""},
    Readable{"kijelzo", "15.6\"|FULL HD|1920x1080|1|1|0|", "15.6\" FULL HD (1920x1080) LED matt"},
    Readable{"kijelzo", "10.1\"||1280x800|1|0|1|PLS", "10.1\" (1280x800) LED Touch PLS"},
    Readable{"kijelzo", "|||0|0|0|", ""},
    Readable{"memoria", "4GB|DDR3|1600MHz", "4GB DDR3 1600MHz"},
    Readable{"memoria", "1GB||", "1GB"},
    Readable{"memoria", "||", ""},
    Readable{"hdmi", "1|HDMI|1", "HDMI"},
    Readable{"hdmi", "1|HDMI|2", "2 x HDMI"},
    Readable{"lan", "1||1", "Van"},
    Readable{"kartyaolvaso", "0|Nincs|1", ""},
    Readable{"vga", "0||0", ""},
    Readable{"vga", "0", ""},
    Readable{"akkumulator", "6 cellás|4 óra", "6 cellás+4 óra"},
    Readable{"akkumulator", "6 cellás|", "6 cellás+"},
    Readable{"akkumulator", "|4 óra", "+4 óra"},
    // The empty battery record is no battery, not a lone "+".
    Readable{"akkumulator", "|", ""},
    Readable{"akkumulator", "6 cellás", "6 cellás"}));

// Entries are split at '^', each with its own serial, and joined with " + ". An entry with serial
// 0 or with no fields still keeps its joiner, as in " + 2 x 128 GB SSD" and "500 GB + ". Empty
// maker fields leave a leading blank (" Integ."). An empty serial with text in the other fields
// builds to nothing.
INSTANTIATE_TEST_SUITE_P(MultiEntry, ComponentBuild, ::testing::Values(
    Readable{"merevlemez", "1|500 GB|SATA|5400rpm|1^2|128 GB|SSD||1", "500 GB SATA 5400rpm + 128 GB SSD"},
    Readable{"merevlemez", "1|500 GB|SATA||3", "3 x 500 GB SATA"},
    Readable{"merevlemez", "0|x|y|z|w^2|128 GB|SSD||2", " + 2 x 128 GB SSD"},
    Readable{"merevlemez", "1|500 GB|||1^2||||", "500 GB + "},
    Readable{"merevlemez", "||||0|", ""},
    Readable{"grafikus_kartya", "1|Intel|HD Graphics 4600||||1^2|nVidia|Geforce GT 740M|2GB|DDR3||1",
             "Intel HD Graphics 4600 + nVidia Geforce GT 740M 2GB DDR3"},
    Readable{"grafikus_kartya", "1|AMD|Radeon HD 7970M|2GB|GDDR5||2", "2 x AMD Radeon HD 7970M 2GB GDDR5"},
    Readable{"grafikus_kartya", "1|nVidia|Geforce|||Cuda|", "nVidia Geforce Cuda"},
    Readable{"grafikus_kartya", "1||Integ.||||1", " Integ."},
    Readable{"grafikus_kartya", "|a|b|c|d|e|", ""},
    Readable{"grafikus_kartya", "0||||||0", ""},
    Readable{"usb", "1|1|USB 3.0|2^2|1|USB 2.0|1", "2 x USB 3.0 + USB 2.0"},
    Readable{"usb", "1|0|USB 3.0|1^2|1|USB 2.0|1", " + USB 2.0"},
    Readable{"webkamera", "1|1||1", "Van"},
    Readable{"operacios_rendszer", "0|0||0", ""}));

struct NotARecord {
    const char* column;
    const char* record;
    const char* reason;
};

// Each failure must leave text empty and start its error with the quoted raw record, followed by
// the reason. textOr(raw) then hands back the raw record. 99999999999 does not fit the number
// parse and is reported as not whole. A trailing '^' gives an empty serial, which is an error.
TEST(ComponentBuildErrors, ValuesOutsideTheLayoutAreReportedNotShown)
{
    const NotARecord cases[] = {
        {"processzor", "Intel Core i5", "it has only 1 of its 6 fields"},
        {"processzor", "Intel|Core i5|2.3GHz", "it has only 3 of its 6 fields"},
        {"kijelzo", "15.6\"|HD", "it has only 2 of its 7 fields"},
        {"memoria", "4GB", "it has only 1 of its 3 fields"},
        {"merevlemez", "Intel Core 2 Duo", "the serial is not a whole number"},
        {"merevlemez", "1|500 GB|SATA", "entry 1 has only 3 of its 5 fields"},
        {"merevlemez", "1|500 GB|SATA||2^x|y", "the serial \"x\" is not a whole number"},
        {"merevlemez", "1|a|b|c|two", "the count \"two\" is not a whole number"},
        {"grafikus_kartya", "1|nVidia|GT^2|x", "entry 1 has only 3 of its 7 fields"},
        {"grafikus_kartya", "1|a|b|c|d|e|1^2|a|b|c|d|e|n", "the count \"n\" is not a whole number"},
        {"usb", "USB 2.0", "the serial is not a whole number"},
        {"usb", "1|x|USB|1", "the present flag \"x\" is not a whole number"},
        {"usb", "1|1|USB", "entry 1 has only 3 of its 4 fields"},
        {"usb", "1|1|USB|1^", "the serial \"\" is not a whole number"},
        {"hdmi", "HDMI", "the present flag is not a whole number"},
        {"hdmi", "1|HDMI", "it has only 2 of its 3 fields"},
        {"hdmi", "1|HDMI|x", "the count \"x\" is not a whole number"},
        {"hdmi", "99999999999|HDMI|1", "the present flag \"99999999999\" is not a whole number"},
    };
    for (const NotARecord& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " <" + c.record + ">");
        const QString raw = QString::fromUtf8(c.record);
        const components::BuildResult result = column(c.column).build(raw);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.text.isEmpty());
        EXPECT_TRUE(result.error.startsWith(u"\""_s + raw + u"\" is not a valid record: "_s))
            << result.error.toStdString();
        EXPECT_TRUE(result.error.contains(QString::fromUtf8(c.reason))) << result.error.toStdString();
        EXPECT_EQ(result.textOr(raw), raw);
    }
}

// Only texts already in the form build writes survive this way. Text that convert rewrites, such
// as "1TB" becoming "1 TB", would not come back unchanged.
TEST(ComponentRoundTrip, ReadableTextsSurviveConvertAndBuild)
{
    const std::pair<const char*, const char*> texts[] = {
        {"processzor", "Intel Core i5-2410M (2 x 2.3GHz / 2.9GHz Turbo, 3MB Cache)"},
        {"processzor", "Intel Atom N570"},
        {"kijelzo", "15.6\" FULL HD (1920x1080) LED matt"},
        {"memoria", "4GB DDR3 1600MHz"},
        {"merevlemez", "500 GB SATA 5400rpm + 128 GB SSD"},
        {"merevlemez", "2 x 1 TB SATA 7200rpm"},
        {"grafikus_kartya", "Intel HD Graphics 4600 + nVidia Geforce GT 740M 2GB DDR3"},
        {"grafikus_kartya", "2 x nVidia Geforce GTX 780M 4GB GDDR5 DirectX 11"},
        {"usb", "2 x USB 3.0 + USB 2.0"},
        {"webkamera", "3 MP + 1.3 MP"},
        {"operacios_rendszer", "Windows 7 + Linux"},
        {"hdmi", "HDMI"},
        {"lan", "Gigabit"},
        {"akkumulator", "6 cellás+4 óra"},
    };
    for (const auto& [name, text] : texts) {
        const QString readable = QString::fromUtf8(text);
        const components::BuildResult back = column(name).build(column(name).convert(readable));
        EXPECT_TRUE(back.ok()) << back.error.toStdString();
        EXPECT_EQ(back.text.toStdString(), text) << name;
    }
}

// ASSERT_TRUE returns from the whole test on the first record that fails to build, so later
// records are skipped. "|" builds to empty text, and converting empty battery text gives "|"
// again.
TEST(ComponentRoundTrip, StoredRecordsSurviveBuildAndConvert)
{
    const std::pair<const char*, const char*> records[] = {
        {"processzor", "Intel|Core i5-4200M|2.5GHz|3.1GHz|2|3MB"},
        {"processzor", "|Samsung Exynos 5420|1.9GHz||8|"},
        {"kijelzo", "15.6\"|HD|1366x768|1|1|0|"},
        {"kijelzo", "13.3\"|FULL HD|1920x1080|1|1|0|IPS"},
        {"memoria", "4GB|DDR3|1600MHz"},
        {"merevlemez", "1|500 GB|SATA|5400rpm|1^2|24 GB|SSD||1"},
        {"merevlemez", "1|1 TB|SATA|7200rpm|2"},
        {"grafikus_kartya", "1|Intel|HD Graphics 4600||||1^2|nVidia|Geforce GT 740M|2GB|DDR3||1"},
        {"grafikus_kartya", "1||Integ.||||1"},
        {"usb", "1|1|USB 3.0|2^2|1|USB 2.0|1"},
        {"webkamera", "1|1|3 MP|1^2|1|1.3 MP|1"},
        {"operacios_rendszer", "1|1|Microsoft Windows 7 Professional 64 bit|1"},
        {"optikai_meghajto", "1|DVD Super Multi DL|1"},
        {"wifi", "1|802.11 b/g/n|1"},
        {"bluetooth", "1|Bluetooth 4.0|1"},
        {"vga", "0||0"},
        {"akkumulator", "6 cellás|5 óra"},
        {"akkumulator", "|"},
    };
    for (const auto& [name, stored] : records) {
        const QString record = QString::fromUtf8(stored);
        const components::BuildResult readable = column(name).build(record);
        ASSERT_TRUE(readable.ok()) << readable.error.toStdString();
        EXPECT_EQ(column(name).convert(readable.text).toStdString(), stored) << name << " via " << readable.text.toStdString();
    }
}

} // namespace
