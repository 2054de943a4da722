/*
 * Tests product name building. It covers the case-insensitive cut helpers, the graphics card type
 * extractor and the per-column summary parts that turn pipe-separated stored records into short
 * texts. It also covers whole names built from laptop_adatbazis and stuff_adatbazis rows through a
 * catalogue reader. A name joins maker, model, the summary parts and the accessories and extra
 * note, the last two looked up in the dictionary, where a missing translation is asked through
 * ScriptedInteraction. Rows are seeded once per suite, and the parameterised tests run through
 * both reader kinds, expecting an empty transcript unless asking or a query error is the point.
 */
#include <memory>

#include <gtest/gtest.h>

#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "shell/sql_text.h"
#include "support/scripted_interaction.h"
#include "support/readers.h"
#include "support/test_db.h"
#include "textgen/dictionary.h"
#include "textgen/naming.h"
#include "support/utf8.h"

using namespace Qt::StringLiterals;
using testing_support::ScriptedInteraction;
using testing_support::TestDatabase;

namespace {

// Swaps the arguments into the table's (text, search) order and returns the position as text to
// fit the shared helper signature. Positions are 1-based with 0 for no match: in abcab, ab is last
// found at index 3, giving 4.
QString lastPos(const QString& text, const QString& search)
{
    return QString::number(textgen::LastPos(search, text));
}

TEST(NamingTextHelpers, CutAtTheSearchTextIgnoringCaseAToZOnly)
{
    struct Case {
        const char* name;
        QString (*helper)(const QString& text, const QString& search);
        const char* text;
        const char* search;
        const char* result;
    };
    // Only A to Z fold case: ABCAB finds ab, but ÁRVÍZ does not match árvíz, and IfExistsRemove
    // drops only the exact árvíz. RemoveBefore drops the match and the one character after it, so
    // CUDA 2.0 GT gives 2.0 GT, and the trailing ! after cuda leaves empty text. RemoveAfter cuts
    // at the first match and RemoveAfterLast at the last. A missing match or an empty search
    // leaves the text as it was.
    const Case cases[] = {
        {"LastPos", lastPos, "abcab", "ab", "4"},
        {"LastPos", lastPos, "ABCAB", "ab", "4"},
        {"LastPos", lastPos, "abc", "ab", "1"},
        {"LastPos", lastPos, "abc", "x", "0"},
        {"LastPos", lastPos, "", "ab", "0"},
        {"LastPos", lastPos, "abc", "", "0"},
        {"LastPos", lastPos, "ÁRVÍZ", "árvíz", "0"},
        {"IfExistsRemove", textgen::IfExistsRemove, "DirectX 11 GT DIRECTX 11", "directx 11", " GT "},
        {"IfExistsRemove", textgen::IfExistsRemove, "ÁRVÍZ árvíz ÁRVíZ", "árvíz", "ÁRVÍZ  ÁRVíZ"},
        {"IfExistsRemove", textgen::IfExistsRemove, "GT 740M", "+", "GT 740M"},
        {"IfExistsRemove", textgen::IfExistsRemove, "", "+", ""},
        {"RemoveBefore", textgen::RemoveBefore, "CUDA 2.0 GT", "cuda", "2.0 GT"},
        {"RemoveBefore", textgen::RemoveBefore, "GeForce GT 740M cuda", "cuda", ""},
        {"RemoveBefore", textgen::RemoveBefore, "GeForce GT 740M cuda!", "CUDA", ""},
        {"RemoveBefore", textgen::RemoveBefore, "GeForce GT 740M", "cuda", "GeForce GT 740M"},
        {"RemoveBefore", textgen::RemoveBefore, "GeForce", "", "GeForce"},
        {"RemoveBefore", textgen::RemoveBefore, "", "cuda", ""},
        {"RemoveAfter", textgen::RemoveAfter, "GT 740M + HD 4600 + x", "+", "GT 740M "},
        {"RemoveAfter", textgen::RemoveAfter, "+ HD 4600", "+", ""},
        {"RemoveAfter", textgen::RemoveAfter, "Radeon CrossFire", "cross", "Radeon "},
        {"RemoveAfter", textgen::RemoveAfter, "GT 740M", "+", "GT 740M"},
        {"RemoveAfter", textgen::RemoveAfter, "", "+", ""},
        {"RemoveAfterLast", textgen::RemoveAfterLast, "GT 740M 2GB DDR3", " ", "GT 740M 2GB"},
        {"RemoveAfterLast", textgen::RemoveAfterLast, "GT 740M ", " ", "GT 740M"},
        {"RemoveAfterLast", textgen::RemoveAfterLast, " GT", " ", ""},
        {"RemoveAfterLast", textgen::RemoveAfterLast, "GT 630M Dual 2 x 1GB", "2 X", "GT 630M Dual "},
        {"RemoveAfterLast", textgen::RemoveAfterLast, "GT740M", " ", "GT740M"},
        {"RemoveAfterLast", textgen::RemoveAfterLast, "", " ", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.helper(u8(c.text), u8(c.search)), u8(c.result))
            << c.name << "(\"" << c.text << "\", \"" << c.search << "\")";
    }
}

TEST(NamingCardTypes, FamiliesAndKeywordsAreTriedInTheirOrder)
{
    struct Case {
        const char* text;
        const char* type;
    };
    // As the cases show, the maker word is dropped, a memory size and anything after a plus sign
    // are cut, and a family with no keyword gives empty text.
    const Case cases[] = {
        // nVidia before AMD/ATI before Intel, whatever else the text names.
        {"nVidia GeForce GT 740M + Intel HD Graphics 4600", "Geforce GT 740M"},
        {"AMD Radeon HD 8750M 2GB + Intel HD Graphics 4600", "Radeon HD 8750M"},
        {"ATI Mobility Radeon HD 5470 512MB", "Mobility Radeon HD 5470"},
        {"Intel HD Graphics 4400", "HD Graphics 4400"},
        // Within nVidia: geforce before quadro before ion.
        {"nVidia GeForce ION", "Geforce ION"},
        {"nVidia Quadro FX 880M ION", "Quadro FX 880M ION"},
        {"nVidia ION 2 512MB", "ION 2"},
        {"nVidia Tegra 3", ""},
        {"Mali-400 MP", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textgen::GetGCardTipus(u8(c.text)), u8(c.type)) << c.text;
}

// Looks up the part for a column by a linear search of summaryParts and applies its text function.
// An unknown column fails the test and returns empty.
QString summaryPart(const QString& column, const QString& stored)
{
    for (const textgen::SummaryPart& part : textgen::summaryParts()) {
        if (part.column == column)
            return part.text(stored);
    }
    ADD_FAILURE() << "no summary part for " << column.toStdString();
    return {};
}

TEST(NamingSummaryParts, EachPartTakesItsItemsAndLegacyTextsAreLeftOut)
{
    struct Case {
        const char* column;
        const char* stored;
        const char* part;
    };
    // Records are pipe-separated fields, and several items are joined by ^. Worked example:
    // 1|500GB|SATA||1^2|128GB|SSD||2 gives 500GB and 2x128GB joined by +; a count of 0 or a
    // non-number adds no prefix, and a trailing empty item empties the part. Free text without
    // pipes gives empty for most columns, but memoria keeps it whole and operacios_rendszer still
    // finds keywords across all items (Professional in one item and 8.1 in the other give Win8.1
    // Pro).
    const Case cases[] = {
        {"processzor", "Intel|Core i5-4200M|2.5GHz|3.1GHz|2|3MB", "i5-4200M"},
        {"processzor", "Intel|Pentium Dual-Core T4500|2.3GHz||2|1MB", "T4500"},
        {"processzor", "Intel|Core 2 Duo P8700", "P8700"},
        {"processzor", "AMD|Phenom II X4 N970", "X4 N970"},
        {"processzor", "Intel|Atom® Z2760", "Z2760"},
        {"processzor", "ARM|Cortex-A9 ™250|1.2GHz", "Cortex-A9"},
        {"processzor", "|Samsung Exynos 5420", "Samsung 5420"},
        {"processzor", "||||0|", ""},
        {"processzor", "Intel Core i5-4200M", ""}, // not a record
        {"kijelzo", "15.6\"|HD|1366x768|1|1|0|", "15.6HD"},
        {"kijelzo", "13.3\"||3200x1800|1|0|1|IPS", "13.3"},
        {"kijelzo", "|||0|0|0|", ""},
        {"kijelzo", "15.6\" HD LED", ""},
        {"merevlemez", "1|500GB|SATA||1^2|128GB|SSD||2", "500GB+2x128GB"},
        {"merevlemez", "1|1000 GB|SATA|7200rpm|3", "3x1000 GB"},
        {"merevlemez", "1|500 GB|SATA|5400rpm|0", "500 GB"},
        {"merevlemez", "1|500 GB|SATA|5400rpm|two", "500 GB"},
        {"merevlemez", "1|500 GB", "500 GB"},
        {"merevlemez", "||||0|", ""},
        {"merevlemez", "1|500 GB|SATA||1^", ""},
        {"merevlemez", "500GB SATA", ""},
        {"memoria", "8GB|DDR3|1600MHz", "8GB"},
        {"memoria", "8GB DDR3", "8GB DDR3"},
        {"memoria", "||", ""},
        {"grafikus_kartya", "1|AMD|Radeon HD 8670M| 2GB |DDR3||1^2|Intel|HD Graphics 4600||||1", "Radeon HD 8670M 2GB"},
        {"grafikus_kartya", "1|Intel|HD Graphics 4600||||1^2|nVidia|Geforce GT 740M|2GB|DDR3||1", "HD Graphics 4600"},
        {"grafikus_kartya", "1||Integ.||||1", "Integ."},
        {"grafikus_kartya", "1|Mali||512MB|||1", ""},
        {"grafikus_kartya", "0||||||0", ""},
        {"grafikus_kartya", "nVidia GeForce GT 740M 2GB", ""},
        {"optikai_meghajto", "1|DVD Super Multi DL|1", "DVD RW"},
        {"optikai_meghajto", "1|Blu Ray Combo|1", "Blu-Ray"},
        {"optikai_meghajto", "1|DVD/BLU-RAY Combo|1", "Blu-Ray"},
        {"optikai_meghajto", "1|Mac SuperDrive|1", "Mac SuperDrive"},
        {"optikai_meghajto", "0|DVD-RW|1", ""},
        {"optikai_meghajto", "1", ""},
        {"optikai_meghajto", "DVD-RW", ""},
        {"3g", "1|3G/HSPA+|1", "3G/HSPA+"},
        {"3g", "0||0", ""},
        {"3g", "van", ""},
        {"operacios_rendszer", "1|1|Microsoft Windows 7 Professional 64 bit|1", "Win7"},
        {"operacios_rendszer", "1|1|Windows 8 64 bit|1", "Win8"},
        {"operacios_rendszer", "1|1|WINDOWS 8 PRO|1", "Win8 Pro"},
        {"operacios_rendszer", "1|1|Windows 8.1 Pro|1", "Win8.1 Pro"},
        {"operacios_rendszer", "1|1|Windows 7 Professional|1^2|1|Windows 8.1|1", "Win8.1 Pro"},
        {"operacios_rendszer", "Windows 8.1 + Ubuntu Linux", "Linux"},
        {"operacios_rendszer", "1|1|Android 4.2|1", "Android"},
        {"operacios_rendszer", "MeeGo", "MeeGo"},
        {"operacios_rendszer", "1|1|Mac OS X 10.9|1", "OS X"},
        {"operacios_rendszer", "1|1|Free DOS|1", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(summaryPart(u8(c.column), u8(c.stored)), u8(c.part)) << c.column << ": " << c.stored;

    QStringList columns;
    for (const textgen::SummaryPart& part : textgen::summaryParts())
        columns.append(part.column);
    // The order of summaryParts is the order the parts take in a name, so it is pinned here.
    EXPECT_EQ(columns, (QStringList{u"processzor"_s, u"kijelzo"_s, u"merevlemez"_s, u"memoria"_s,
                                    u"grafikus_kartya"_s, u"optikai_meghajto"_s, u"3g"_s,
                                    u"operacios_rendszer"_s}));
}

TEST(NamingSummaryParts, AccessoriesPhrase)
{
    // Each semicolon becomes a comma and the whole text is trimmed, so a trailing semicolon leaves
    // a trailing comma, and blank input gives a null QString.
    EXPECT_EQ(textgen::accessoriesPhrase(u8(" táska; egér ")), u8("táska, egér"));
    EXPECT_EQ(textgen::accessoriesPhrase(u8("táska;")), u8("táska,"));
    EXPECT_EQ(textgen::accessoriesPhrase(u8(" \t ")), QString());
}

using testing_support::ReaderKind;
using testing_support::readerName;

// Names read alike through the live reader and through an export run's caching one.
class NamingTest : public testing_support::DatabaseSuite<NamingTest, ::testing::TestWithParam<ReaderKind>> {
protected:
    static void SetUpTestSuite()
    {
        // Rows go in once for the whole suite. If the database is not usable the early return
        // skips seeding, and SetUp's assertion then fails every test.
        DatabaseSuite::SetUpTestSuite();
        if (!db->ok())
            return;
        // Row 1 has every component as a full record, row 2 mixes records with free texts and
        // blank accessories, and row 3 has every field empty.
        db->exec(u8("INSERT INTO laptop_adatbazis (id, gyarto, nev, processzor, kijelzo, memoria, merevlemez, "
                    "grafikus_kartya, optikai_meghajto, `3g`, operacios_rendszer, kiegeszitok, extra_mezo) VALUES "
                    "(1, 'HP', 'ProBook 450', 'Intel|Core i5-4200M|2.5GHz|3.1GHz|2|3MB', "
                    "'15.6\"|HD|1366x768|1|1|0|', '4GB|DDR3|1600MHz', '1|500GB|SATA||1^2|128GB|SSD||2', "
                    "'1|AMD|Radeon HD 8750M|1GB|DDR3||1^2|Intel|HD Graphics 4600||||1', "
                    "'1|DVD Super Multi DL|1', '1|3G/HSPA+|1', '1|1|Microsoft Windows 8.1 Pro 64 bit|1', "
                    "' táska; egér ', 'Ajándék táskával!'), "
                    // No processor; the other components partly legacy free texts.
                    "(2, 'Acer', 'Aspire One', '', '11.6\"|HD|1366x768|1|0|0|', '2GB DDR3', '320GB SATA', "
                    "'Intel GMA 3150', 'DVD', 'van', 'Windows 7 Starter', '   ', ' '), "
                    "(3, 'Dell', 'Vostro', '', '', '', '', '', '', '', '', '', '');"));
        db->exec(u8("INSERT INTO stuff_adatbazis (id, nev, extra_mezo) VALUES "
                    "(1, 'Targus táska 15.6', 'Ajándék táskával!'), (2, 'USB egér', ''), (3, 'Kábel', '  ');"));
        // SK and HU rows for the accessories phrase, the extra note and the fallback word Egyéb,
        // so only a CZ lookup has to ask.
        for (const auto& [phrase, sk, hu] : {
                 std::tuple{"táska, egér", "taška, myš", "táska, egér"},
                 std::tuple{"Ajándék táskával!", "S taškou zadarmo!", "Ajándék táskával!"},
                 std::tuple{"Egyéb", "Iné", "Egyéb"},
             }) {
            db->addTranslation(u8(phrase), u"SK"_s, u8(sk));
            db->addTranslation(u8(phrase), u"HU"_s, u8(hu));
        }
    }
    void SetUp() override { ASSERT_TRUE(db->ok()); }

    model::CatalogueReader& reader()
    {
        if (!m_reader)
            m_reader = testing_support::makeReader(GetParam(), db->connection(), io);
        return *m_reader;
    }
    // Joined into one string so an unexpected question shows in full in the failure message.
    QString transcript() const { return io.transcript().join(u'\n'); }

    ScriptedInteraction io;

private:
    std::unique_ptr<model::CatalogueReader> m_reader;
};

// Row 1's eight parts; the card part takes its memory size from the first item's field.
const char* const fullSummary =
    "i5-4200M, 15.6HD, 500GB+2x128GB, 4GB, Radeon HD 8750M 1GB, DVD RW, 3G/HSPA+, Win8.1 Pro";

TEST_P(NamingTest, SummaryJoinsTheEightParts)
{
    struct Case {
        const char* id;
        const char* summary;
    };
    // A comma and space go before every part after the first place, and empty parts are skipped.
    // For row 2 that gives an empty processor, then , 11.6HD, , 2GB DDR3 and , Win7, while its
    // free-text disk, card, drive and 3g parts drop out. Row 3 gives empty text, and the missing
    // id 99 does too.
    const Case cases[] = {
        {"1", fullSummary},
        // Without a processor the summary opens with the separator.
        {"2", ", 11.6HD, 2GB DDR3, Win7"},
        {"3", ""},
        {"99", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textgen::Termeknev_generator(reader(), u8(c.id), u"sk"_s), u8(c.summary)) << c.id;
    EXPECT_EQ(transcript(), QString());
}

TEST_P(NamingTest, NameAddsTranslatedAccessoriesAndExtraNote)
{
    struct Case {
        const char* id;
        const char* language;
        QString name;
    };
    // The name is maker, model, a dash, the summary, then the translated accessories and extra
    // note, each after a space. HU is looked up as well, and its rows equal the phrases.
    const Case cases[] = {
        {"1", "sk", u8("HP ProBook 450 - ") + u8(fullSummary) + u8(" taška, myš S taškou zadarmo!")},
        {"1", "HU", u8("HP ProBook 450 - ") + u8(fullSummary) + u8(" táska, egér Ajándék táskával!")},
        // Blank accessories and a blank extra note add nothing and ask nothing.
        {"2", "sk", u8("Acer Aspire One - , 11.6HD, 2GB DDR3, Win7")},
        {"3", "sk", u8("Dell Vostro - ")},
        {"99", "sk", QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textgen::Generate_name(reader(), u8(c.id), u8(c.language)), c.name) << c.id << " " << c.language;
    EXPECT_EQ(transcript(), QString());
}

TEST_P(NamingTest, MissingTranslationIsAskedOnceAndStored)
{
    // The suite's rows stay between the two reader runs, so CZ rows stored by the first run are
    // removed to make the questions happen again.
    db->exec(u"DELETE FROM laptop_adatbazis_forditasok WHERE language='CZ';"_s);
    io.answerText(u8("taška, myš (cz)"));
    io.answerText(u8("Taška zdarma!"));
    const QString expected = u8("HP ProBook 450 - ") + u8(fullSummary) + u8(" taška, myš (cz) Taška zdarma!");
    EXPECT_EQ(textgen::Generate_name(reader(), u"1"_s, u"cz"_s), expected);
    // Two questions in order: the accessories phrase first, then the extra note.
    EXPECT_EQ(io.transcript(),
              (QStringList{u"ask: AddNewTranslation | "_s + textgen::addNewTranslationPrompt(u8("táska, egér"), u"cz"_s) + u" | "_s,
                           u"ask: AddNewTranslation | "_s
                               + textgen::addNewTranslationPrompt(u8("Ajándék táskával!"), u"cz"_s) + u" | "_s}));

    io.clear();
    // The upper-case code finds both stored answers, so nothing is asked and exactly two CZ rows
    // exist.
    EXPECT_EQ(textgen::Generate_name(reader(), u"1"_s, u"CZ"_s), expected);
    EXPECT_EQ(transcript(), QString());
    EXPECT_EQ(db->count(u"laptop_adatbazis_forditasok"_s, u"language='CZ'"_s), 2);
}

TEST_P(NamingTest, AccessoryNames)
{
    struct Case {
        const char* id;
        const char* language;
        const char* name;
    };
    // A stuff name is its nev plus the translated extra note after a space; an empty or blank note
    // adds nothing, and a missing id gives empty text.
    const Case cases[] = {
        {"1", "sk", "Targus táska 15.6 S taškou zadarmo!"},
        {"1", "hu", "Targus táska 15.6 Ajándék táskával!"},
        {"2", "sk", "USB egér"},
        {"3", "sk", "Kábel"},
        {"99", "sk", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(textgen::Generate_name_stuff(reader(), u8(c.id), u8(c.language)), u8(c.name)) << c.id;
    EXPECT_EQ(transcript(), QString());
}

TEST_P(NamingTest, ProcessorFamilyKeywordOrder)
{
    struct Case {
        const char* manufacturer;
        const char* processor;
        const char* language;
        const char* family;
    };
    // The maker is matched ignoring case and printed in one fixed spelling, followed by the
    // keyword found in the processor text. With no keyword, the dictionary's translation of Egyéb
    // follows (Iné for sk). With no recognised maker only the processor text counts. An
    // unrecognised maker with no keyword gives just the fallback word, while an empty maker with
    // unrecognised text gives empty text.
    const Case cases[] = {
        {"Intel", "Core i5-4200U", "sk", "Intel Core i5"},
        {"Intel", "Core i7 i5", "sk", "Intel Core i5 Core i7"},
        {"INTEL", "Celeron Dual-Core i3", "sk", "Intel Celeron"},
        {"Intel", "Atom Pentium", "sk", "Intel Atom"},
        {"intel", "Xeon E3-1200", "sk", "Intel Xeon"},
        {"Intel", "Quark X1000", "sk", "Intel Iné"},
        {"Intel", "Quark X1000", "hu", "Intel Egyéb"},
        {"AMD", "A4-5000 A10", "sk", "AMD A4"},
        {"AMD", "E-350", "sk", "AMD E-350"},
        {"AMD", "C-60", "sk", "AMD C60"},
        {"AMD", "Turion II Athlon", "sk", "AMD Turion"},
        {"AMD", "Fusion E-300", "sk", "AMD Fusion"},
        {"AMD", "FX-7500", "sk", "AMD FX"},
        {"AMD", "Opteron", "hu", "AMD Egyéb"},
        // Without Intel or AMD only the processor text counts.
        {"", "nVidia Tegra 3 Cortex-A9", "sk", "nVidia"},
        {"ARM", "Cortex-A9 Qualcomm", "sk", "Cortex"},
        {"", "Qualcomm Snapdragon", "sk", "Qualcomm"},
        {"Qualcomm", "Snapdragon 800", "sk", "Iné"},
        {"", "n/a", "sk", ""},
        {"Samsung", "Exynos", "sk", "Iné"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textgen::GetTipus(reader(), u8(c.manufacturer), u8(c.processor), u8(c.language)), u8(c.family))
            << c.manufacturer << " / " << c.processor;
    }
    // Egyéb has SK and HU rows, so the fallback lookups ask nothing.
    EXPECT_EQ(transcript(), QString());
}

INSTANTIATE_TEST_SUITE_P(Readers, NamingTest, ::testing::Values(ReaderKind::Live, ReaderKind::Caching), readerName);

TEST(NamingFailures, AFailedPartIsReportedAndLeftOut)
{
    TestDatabase db;
    ASSERT_TRUE(db.ok());
    db.exec(u8("INSERT INTO laptop_adatbazis (id, gyarto, nev, processzor, memoria, operacios_rendszer) "
               "VALUES (1, 'HP', '250 G2', 'Intel|Celeron N2820', '4GB|DDR3|1333MHz', 'Windows 8');"));
    // With memoria dropped, the query for that one part fails while the rest of the row can still
    // be read.
    db.exec(u"ALTER TABLE laptop_adatbazis DROP COLUMN memoria;"_s);
    ScriptedInteraction io;
    model::LiveCatalogueReader reader(db.connection(), io);

    // Only the memory part drops out, with its separator; the processor and OS parts remain.
    EXPECT_EQ(textgen::Generate_name(reader, u"1"_s, u"sk"_s), u"HP 250 G2 - N2820, Win8"_s);
    ASSERT_EQ(io.transcript().size(), 1);
    // Each part is read by its own single-column query on the quoted id, and that failing query is
    // what gets reported.
    EXPECT_TRUE(io.transcript().at(0).startsWith(
        u"queryError: Error in Query: \r\rSELECT memoria FROM laptop_adatbazis WHERE id='1';\r\r"_s))
        << io.transcript().at(0).toStdString();

    // The name's own row cannot be read: no name, and nothing else is tried.
    io.clear();
    db.exec(u"ALTER TABLE laptop_adatbazis DROP COLUMN extra_mezo;"_s);
    EXPECT_EQ(textgen::Generate_name(reader, u"1"_s, u"sk"_s), QString());
    // One report only: after the failed read no part queries are made.
    EXPECT_EQ(io.transcript().size(), 1);
}

} // namespace
