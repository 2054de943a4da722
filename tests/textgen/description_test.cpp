/*
 * Checks the product description generator against hand-written golden pages and small hand-built
 * expectations, running every test once with a Live reader and once with a Caching reader. The
 * suite shares one database holding the golden fixture and its HU/SK dictionary, operating-system
 * records as products 101 onward, and a features record as product 200. Each test makes its own
 * reader and ScriptedInteraction, and TearDown requires an empty transcript. Tests that expect a
 * translation question therefore clear it, and they delete the Czech rows they add, because the
 * database outlives the test and serves the next reader kind.
 */
#include <memory>

#include <gtest/gtest.h>

#include "model/catalogue_reader.h"
#include "shell/sql_text.h"
#include "support/readers.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "textgen/description.h"
#include "textgen/description_golden.h"
#include "support/utf8.h"

using namespace Qt::StringLiterals;
using description_golden::Form;
using testing_support::ReaderKind;
using testing_support::ScriptedInteraction;

namespace {

// The HU frame of a block without anchor, written out once for the small cases here.
QString huBlock(const QString& title, const QString& badges, const QString& body)
{
    // Title and badges share the strong element and the body goes in the second paragraph; any
    // dictionary mapping such as õ to ő must already be applied to title.
    return uR"(<div id="sor"><div id="megnevezes"><p id="megnevezes_szoveg"><strong>)"_s + title + badges
        + uR"(</strong></p></div><div id="leiras"><p id="leiras_szoveg" itemprop="ingredients">)"_s + body
        + u"</p></div></div>"_s;
}

// For example, searchBadge("linux", "images/leiras/linux.png") is a line break followed by a
// shop-search link for "linux" around that image; the alt text has no prefix, as on HU pages.
QString searchBadge(const QString& keyword, const QString& image)
{
    return u"<br /><a target=\"_self\" href=\"/component/virtuemart/search?limitstart=0&option=com_virtuemart&"
           u"view=category&keyword="_s
        + keyword + u"\"><img alt=\"Kattints ha keresni akarsz erre a típusra\" src=\""_s + image + u"\" /></a>"_s;
}

// Passing itself as Suite gives this suite its own static database, and the test parameter picks
// the reader kind.
class DescriptionTest : public testing_support::DatabaseSuite<DescriptionTest, ::testing::TestWithParam<ReaderKind>> {
protected:
    // It hides the base's SetUpTestSuite, so it has to call it first to create the database.
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        // A database that failed to set up is left alone here; SetUp then fails every test with
        // the database's error.
        if (!db->ok())
            return;
        description_golden::loadFixture(*db);
        // Operating-system records, one product each (ids 101...).
        QStringList rows;
        // Because the increment comes first, numbering starts at 101, so osRecords[i] becomes
        // product 101 + i, the pairing the badge test relies on.
        int id = 100;
        for (const char* record : osRecords)
            rows.append(u"(%1, %2)"_s.arg(++id).arg(shell::sqlQuote(u8(record))));
        db->exec(u"INSERT INTO laptop_adatbazis (id, operacios_rendszer) VALUES "_s + rows.join(u", "_s) + u';');
        // Product 200 sets only the feature fields that FeatureValuesLoseTheirOwnNameAndVan reads.
        db->exec(u8("INSERT INTO laptop_adatbazis (id, usb, hdmi, vga, bluetooth) VALUES "
                    "(200, '1|1|USB 2.0|1', '1|HDMI van|1', '1|VGA|1', '1|Bluetooth 4.0|1');"));
    }

    // Czech rows for every phrase of the pages but "Érték".
    static void addCzechRowsButForErtek()
    {
        // Every phrase but Érték gets a "cz:" row, so a CZ page asks exactly one question; callers
        // delete the CZ rows again.
        QStringList rows;
        for (const QString& phrase : description_golden::phrases()) {
            if (phrase != u8("Érték"))
                rows.append(u"(NULL, "_s + shell::sqlQuote(phrase) + u", 'CZ', "_s + shell::sqlQuote(u"cz:"_s + phrase)
                            + u')');
        }
        db->exec(u"INSERT INTO laptop_adatbazis_forditasok VALUES "_s + rows.join(u", "_s) + u';');
    }

    // A fresh reader per call keeps a Caching reader's kept blocks from carrying over between
    // tests; its questions go to this test's io.
    std::unique_ptr<model::CatalogueReader> reader()
    {
        return testing_support::makeReader(GetParam(), db->connection(), io);
    }

    // Tests that expect a question call io.clear() at their end so that this check passes.
    void TearDown() override
    {
        // Every phrase the fixture needs is in its dictionary: nothing may be asked.
        EXPECT_EQ(io.transcript(), QStringList());
    }

    // Fields are split by '|' and several systems by '^'; the badge test expects the "nélkül" text
    // for index 1, whose second field is 0, and for the empty record.
    static constexpr const char* osRecords[] = {
        "1|1|Ubuntu Linux|1^2|1|Windows 7 Professional|1",
        "1|0|Windows 8|1",
        "1|1|Mac OS X 10.9|1",
        "1|1|Android 4.4|1",
        "1|1|Windows 10|1",
        "1|1|Linux^2|1|Free DOS|1",
        "1|1|Apple iOS 7|1",
        "",
    };

    // gtest builds a new fixture for each test, so each test starts with an empty transcript and
    // no queued answers.
    ScriptedInteraction io;
};

TEST_P(DescriptionTest, PagesMatchTheHandWrittenGoldenFiles)
{
    struct Case {
        const char* file;
        const char* id;
        const char* site;
        textgen::DescriptionOptions options;
        Form form;
    };
    const textgen::DescriptionOptions everything{true, true, true};
    const textgen::DescriptionOptions nothing{false, false, false};
    // hu_full and hu_plain are each checked in both forms against one golden file, and expected()
    // supplies the attributes for each form.
    const Case cases[] = {
        {"hu_full.html", "1", "hu", everything, Form::Page},
        {"hu_full.html", "1", "hu", everything, Form::Storefront},
        {"hu_plain.html", "1", "hu", nothing, Form::Page},
        // Without the toggle script there is nothing for the storefront form to exchange.
        {"hu_plain.html", "1", "hu", nothing, Form::Storefront},
        {"sk_full.html", "2", "sk", everything, Form::Page},
    };
    const auto r = reader();
    for (const Case& c : cases) {
        // SK pages carry the fixture's "sk:" prefix in translated text, while HU texts differ from
        // the phrases only in ő and ű, so they get no prefix.
        const QString prefix = QString::fromLatin1(c.site) == u"sk"_s ? u"sk:"_s : QString();
        const QString id = QString::fromLatin1(c.id);
        const QString site = QString::fromLatin1(c.site);
        // Page form comes from GenerateLeiras; Storefront form comes from Generate_product_desc,
        // which the golden file renders with ids and classes instead of inline styles.
        const QString html = c.form == Form::Page ? textgen::GenerateLeiras(*r, id, site, c.options)
                                                  : textgen::Generate_product_desc(*r, id, site, c.options);
        EXPECT_EQ(html, description_golden::expected(QString::fromLatin1(c.file), prefix, c.form))
            << c.file << (c.form == Form::Storefront ? " (storefront)" : "");
    }
}

TEST_P(DescriptionTest, OperatingSystemBadgesNamesAndTheLastShownFamilysArticle)
{
    const QString windows = u8("<br /><br />Amennyiben szeretne többet megtudni a Windows 8 -ról, úgy tekintse meg "
                               "tesztünket:<a href=\"http://www.meridant.hu/blog/77-10-ok-windows-8\" "
                               "target=\"_self\">MERIDANT Windows 8 leírás</a>");
    const QString android = u8("<br /><br />Bõvebb információt az Android operációs rendszerrõl itt olvashat:<a "
                               "href=\"http://www.meridant.hu/android-operacios-rendszer\" target=\"_self\">Android "
                               "operációs rendszer</a>");
    const QString none = u8("Operációs rendszer nélkül");
    struct Case {
        QString badges;
        QString body;
    };
    // cases[i] is product 101 + i. The article follows the body for the last family listed, so
    // Ubuntu then Windows 7 ends with the Windows text and Linux then Free DOS ends with none; iOS
    // reuses the macosx image.
    const Case cases[] = {
        {searchBadge(u"linux"_s, u"images/leiras/linux.png"_s) + u"<br />"_s
             + searchBadge(u"windows+7"_s, u"images/leiras/windows7.png"_s),
         u"Ubuntu Linux<br />Windows 7 Professional"_s + windows},
        {{}, none},
        {searchBadge(u"mac+os+x"_s, u"images/leiras/macosx.png"_s), u"Mac OS X 10.9"_s},
        {searchBadge(u"android"_s, u"images/leiras/android.png"_s), u"Android 4.4"_s + android},
        {{}, none},
        // Free DOS has a badge but no article: being last, it leaves the page without one.
        {searchBadge(u"linux"_s, u"images/leiras/linux.png"_s) + u"<br />"_s
             + searchBadge(u"free+dos"_s, u"images/leiras/freedos.png"_s),
         u"Linux<br />Free DOS"_s},
        {searchBadge(u"ios"_s, u"images/leiras/macosx.png"_s), u"Apple iOS 7"_s},
        {{}, none},
    };
    const auto r = reader();
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(textgen::GenerateLeiras_OperaciosRendszer(*r, QString::number(101 + i), u"hu"_s),
                  huBlock(u8("Operációs rendszer"), cases[i].badges, cases[i].body))
            << osRecords[i];
    }
    // The SK page gets no article links at all.
    EXPECT_FALSE(textgen::GenerateLeiras_OperaciosRendszer(*r, u"101"_s, u"sk"_s).contains(u"meridant.hu"_s));
    EXPECT_EQ(io.transcript(), QStringList());
}

TEST_P(DescriptionTest, FeatureValuesLoseTheirOwnNameAndVan)
{
    // Each feature's line starts with the badge image followed by a blank, before its bold name.
    const QString yes = u8("<img style=\"vertical-align: middle;\" alt=\"A készülék rendelkezik ezzel az elemmel\" "
                           "src=\"images/leiras/true.png\" /> ");
    const QString open = u"<a target=\"_self\" href=\"/component/virtuemart/search?limitstart=0&option=com_virtuemart&"
                         u"view=category&keyword="_s;
    const QString alt = u"\"><img alt=\"Kattints ha keresni akarsz erre a típusra\" src=\""_s;
    // "HDMI van" keeps only its blanks; USB 2.0 gets no USB 3 badge.
    const QString expected = huBlock(
        u8("Egyéb jellemzők"),
        open + u"hdmi"_s + alt + u"images/leiras/hdmi.png\" /></a><br /><br />"_s + open + u"bluetooth"_s + alt
            + u"images/leiras/bluetooth.png\" /></a>"_s,
        yes + u8("<strong>USB csatlakozók: </strong>USB 2.0<br />") + yes + u"<strong>HDMI: </strong> <br />"_s + yes
            + u"<strong>VGA: </strong><br />"_s + yes + u"<strong>BlueTooth: </strong> 4.0"_s);
    const auto r = reader();
    // Each value loses the feature's own word: "HDMI van" keeps only a blank, "VGA" becomes empty
    // and "Bluetooth 4.0" leaves " 4.0". Only HDMI and Bluetooth get search badges.
    EXPECT_EQ(textgen::GenerateLeiras_EgyebJellemzok(*r, u"200"_s, u"hu"_s), expected);
}

TEST_P(DescriptionTest, AMissingPhraseIsAskedForAndStoredNotLeftEmpty)
{
    // After this only Érték lacks a CZ row, so the page below asks exactly once.
    addCzechRowsButForErtek();
    // The answer is queued before the page asks for it.
    io.answerText(u"Hodnota"_s);
    const auto r = reader();
    const QString html = textgen::GenerateLeiras_Memory(*r, u"1"_s, u"cz"_s, {});
    EXPECT_TRUE(html.contains(u"<strong>Hodnota</strong>"_s)) << html.toStdString();
    EXPECT_EQ(io.transcript(),
              QStringList{u8("ask: AddNewTranslation | Add New Translation: \r\rString: Érték -> Language: cz\r\r"
                             "Please ENTER here: | ")});
    // The answer is stored in the dictionary as a CZ row, not only used for this one page.
    EXPECT_EQ(db->scalar(u8("SELECT forditas FROM laptop_adatbazis_forditasok WHERE szocikk='Érték' AND "
                            "language='CZ';")),
              u"Hodnota"_s);
    // Cleanup for the shared database and the next reader kind; io.clear() lets TearDown's
    // empty-transcript check pass.
    db->exec(u"DELETE FROM laptop_adatbazis_forditasok WHERE language='CZ';"_s);
    io.clear();
}

TEST_P(DescriptionTest, ADeclinedPhraseIsAskedAgainByTheNextPageAndAnAnsweredOneIsNot)
{
    // Blocks are kept for the run by their record; one made without a phrase is not.
    addCzechRowsButForErtek();
    const QString asked =
        u8("ask: AddNewTranslation | Add New Translation: \r\rString: Érték -> Language: cz\r\rPlease ENTER here: | ");
    const auto r = reader();
    // An answer of "exit" declines the phrase. Two are queued because a block made without the
    // phrase is not kept, so the second page asks again.
    io.answerText(u"exit"_s);
    io.answerText(u"exit"_s);
    const QString declined = textgen::GenerateLeiras_Memory(*r, u"1"_s, u"cz"_s, {});
    EXPECT_EQ(textgen::GenerateLeiras_Memory(*r, u"1"_s, u"cz"_s, {}), declined);
    EXPECT_EQ(io.transcript(), (QStringList{asked, asked}));
    io.clear();
    io.answerText(u"Hodnota"_s);
    // Once answered, the phrase is stored, so the second page asks nothing, whether it reuses the
    // kept block or reads the new row.
    const QString answered = textgen::GenerateLeiras_Memory(*r, u"1"_s, u"cz"_s, {});
    EXPECT_EQ(textgen::GenerateLeiras_Memory(*r, u"1"_s, u"cz"_s, {}), answered);
    EXPECT_TRUE(answered.contains(u"<strong>Hodnota</strong>"_s)) << answered.toStdString();
    EXPECT_EQ(io.transcript(), QStringList{asked});
    // Same cleanup as in the previous test, for the shared database and TearDown's transcript
    // check.
    db->exec(u"DELETE FROM laptop_adatbazis_forditasok WHERE language='CZ';"_s);
    io.clear();
}

// Runs every TEST_P above once per reader kind, naming each run by readerName.
INSTANTIATE_TEST_SUITE_P(Readers, DescriptionTest, ::testing::Values(ReaderKind::Live, ReaderKind::Caching),
                         testing_support::readerName);

} // namespace
