/*
 * Checks the text helpers that build product-file columns, then the slug and category-path
 * generators against a small seeded database. The pure cases need no database. ProductColumns
 * seeds six laptops, a three-level category chain and translations for two languages once per
 * suite, and each test reads them through a LiveCatalogueReader on the shared connection. The
 * ScriptedInteraction transcript works as the error channel: an empty transcript means no lookup
 * failed, and a single queryError entry is what an unreadable serial leaves.
 */
#include <gtest/gtest.h>

#include "categories/category_reader.h"
#include "export/export_format.h"
#include "export/product_lines.h"
#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "support/utf8.h"

using namespace Qt::StringLiterals;

namespace {

TEST(AddPontVesszo, DropsSemicolonsSoFarThenJoinsWithComma)
{
    struct Case {
        const char* text;
        const char* part;
        const char* result;
    };
    // Per the cases, semicolons are stripped only from the text built so far, then the part
    // follows after ", " unless that text ended up empty. For example, "a;b" joined with "c;d"
    // gives "ab, c;d": the part keeps its semicolon until a later call strips it.
    const Case cases[] = {
        {"", "Intel", "Intel"},
        {"Intel;", "8GB", "Intel, 8GB"},
        {";;", "x", "x"},             // nothing left: no comma
        {"a;b", "c;d", "ab, c;d"},    // the part keeps its own until the next join
    };
    for (const Case& c : cases)
        EXPECT_EQ(exporting::AddPontVesszo(u8(c.text), u8(c.part)), u8(c.result)) << c.text;
}

TEST(SlugText, BlanksAccentsAndPunctuation)
{
    struct Case {
        const char* base;
        const char* slug;
    };
    // Blanks do not collapse fully: two give one dash and three give two. Each punctuation mark in
    // the last case becomes exactly one dash. Accents are dropped from "Á", "í", "ű", "ü", "ú",
    // "Õ" and "Ü", while "ő" stays.
    const Case cases[] = {
        {"HP  ProBook", "hp-probook"},            // two blanks become one dash
        {"HP   ProBook", "hp--probook"},          // three blanks become two
        {"Árvíztűrő Tükörfúrógép", "arvizturő-tukorfurogep"}, // "ő" is not replaced, "Á" is
        {"Lõrinc ÕRÜLT", "lorinc-orult"},         // capitals "Õ" and "Ü" go as their small letters do
        {"a'b\"c+d!e§f%g/h=i(j)k?l,m.n:o-p_q", "a-b-c-d-e-f-g-h-i-j-k-l-m-n-o-p-q"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(exporting::slugText(u8(c.base)), u8(c.slug)) << c.base;
}

TEST(ExportFormat, DelimitersAndTimes)
{
    // One tilde goes at each end and a tilde inside the text is left as it is, so the output is
    // not escaped.
    EXPECT_EQ(exporting::AddTextDelimiter(u"a~b, c"_s), u"~a~b, c~"_s);
    // AddTextDelimiter2 quotes in CSV style: every quote is doubled and the whole text is wrapped
    // in quotes.
    EXPECT_EQ(exporting::AddTextDelimiter2(u"12\" \"HD\""_s), u"\"12\"\" \"\"HD\"\"\""_s);
    // Every quote doubled wherever it stands, the text around it kept.
    const std::pair<QString, QString> quoted[] = {
        {QString(), u"\"\""_s},
        {u"plain"_s, u"\"plain\""_s},
        {u"\"\"\"a"_s, u"\"\"\"\"\"\"\"a\""_s},
        {u"\u00e9\"\u20ac"_s, u"\"\u00e9\"\"\u20ac\""_s},
    };
    for (const auto& [text, expected] : quoted)
        EXPECT_EQ(exporting::AddTextDelimiter2(text), expected) << text.toStdString();
    // Joins with a bare CR and adds none after the last item.
    EXPECT_EQ(exporting::GenerateOutputMessageFromList({u"a"_s, u"b"_s, u"c"_s}), u"a\rb\rc"_s);
    // 3723045 ms is 1 h 2 min 3 s and 45 ms. The milliseconds are printed without zero padding, so
    // 45 shows as ".45" and 999 as ".999".
    EXPECT_EQ(exporting::elapsedText(3723045), u"01:02:03.45"_s);
    EXPECT_EQ(exporting::elapsedText(999), u"00:00:00.999"_s);
}

// The rows are seeded once per suite, not per test, so every test here shares them and none may
// change them.
class ProductColumns : public testing_support::DatabaseSuite<ProductColumns> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        // With no database the suite seeds nothing; the DatabaseSuite base decides how the tests
        // themselves react.
        if (!db->ok())
            return;
        // The serials sit around the 11130 threshold. Row 4 carries a suffix, row 5 is not a whole
        // number, and row 6 has a leading blank and two blanks inside its name.
        db->exec(u8("INSERT INTO laptop_adatbazis (id, sorszam, gyarto, nev, tipusmegnevezes) VALUES "
                    "(1, '11129', 'HP', 'ProBook 450', 'ProBook 450 G1'), "
                    "(2, '11130', 'HP', 'ProBook 450', 'ProBook 450 G1'), "
                    "(3, '11200', 'Lenovo', 'Árvíztűrő', 'x'), "
                    "(4, '11131akc', 'HP', 'ProBook', 'ProBook'), "
                    "(5, '11x', 'HP', 'ProBook', 'ProBook'), "
                    "(6, ' 11129', 'Dell', 'Vostro  3500', 'Vostro 3500');"));
        // A single chain: level 0 with parent -1, then levels 1 and 2, each pointing at the one
        // above.
        db->exec(u8("INSERT INTO categories (cat_id, cat_category_name, cat_category_level, cat_category_parent_id) "
                    "VALUES (1, 'Laptop', 0, -1), (2, 'HP Laptop', 1, 1), (3, 'HP ProBook', 2, 2);"));
        // Only product 1 is put in categories, on all three levels; product 2 has none, which the
        // last check of the category test relies on.
        db->exec(u"INSERT INTO product_categories (prod_cat_type_id, prod_cat_product_id, prod_cat_category_id) "
                 u"VALUES (0, 1, 1), (0, 1, 2), (0, 1, 3);"_s);
        // Only the two upper levels get dictionary entries, so the third level always prints
        // untranslated.
        db->addTranslation(u"Laptop"_s, u"HU"_s, u"Laptop"_s);
        db->addTranslation(u"HP Laptop"_s, u"HU"_s, u"HP laptopok"_s);
        db->addTranslation(u"Laptop"_s, u"CZ"_s, u"Notebook"_s);
        db->addTranslation(u"HP Laptop"_s, u"CZ"_s, u"HP notebooky"_s);
    }

    testing_support::ScriptedInteraction io;
};

TEST_F(ProductColumns, SlugFollowsTheSerialThresholdAndKeepsAkcProductsOnTheSiteAddress)
{
    model::LiveCatalogueReader reader(db->connection(), io);
    struct Case {
        const char* id;
        const char* site;
        const char* slug;
    };
    // Serial 11129 is below 11130, so it takes the type designation; 11130 takes the model name.
    // Product 4's serial ends in "akc", and instead of a slug it gets the site address.
    const Case cases[] = {
        {"1", "hu", "hp-probook-450-g1-11129"}, // below 11130: type designation
        {"2", "hu", "hp-probook-450-11130"},    // from 11130: model name
        {"3", "sk", "lenovo-arvizturő-11200"},
        {"4", "sk", "http://www.solvaris.sk"},
        {"6", "hu", "dell-vostro-3500-11129"},   // a leading blank still reads as a number; two blanks make one
    };
    for (const Case& c : cases)
        EXPECT_EQ(exporting::Generate_slug(reader, u8(c.id), u8(c.site)), u8(c.slug)) << c.id;
    // The five good serials must not log any query error.
    EXPECT_TRUE(io.transcript().isEmpty()) << io.transcript().join(u'\n').toStdString();

    // Not a whole number: no slug, and the failure is reported.
    EXPECT_EQ(exporting::Generate_slug(reader, u"5"_s, u"hu"_s), QString());
    // Serial "11x" gives an empty slug and exactly one transcript entry, which must be a
    // queryError.
    ASSERT_EQ(io.transcript().size(), 1);
    EXPECT_TRUE(io.transcript().first().startsWith(u"queryError: "_s)) << io.transcript().first().toStdString();
}

TEST_F(ProductColumns, CategoryPathTranslatesTheTopTwoLevelsOnlyWhenAForeignSiteIsTicked)
{
    model::LiveCatalogueReader reader(db->connection(), io);
    categories::LiveCategoryReader categories(db->connection(), io);
    // The last field is translateCategoryPaths, and it starts false: the names print as stored.
    exporting::LineSources sources{reader, categories, {}, false};
    // Each level's full path is joined with "/", and the paths of all levels are joined with "|".
    EXPECT_EQ(exporting::Generate_category_path(sources, u"1"_s, u"hu"_s),
              u"Laptop|Laptop/HP Laptop|Laptop/HP Laptop/HP ProBook"_s);
    // Once it is set, even the hu file's names go through the HU dictionary entries.
    sources.translateCategoryPaths = true;
    // The HU file too: the levels go through the HU dictionary.
    EXPECT_EQ(exporting::Generate_category_path(sources, u"1"_s, u"hu"_s),
              u"Laptop|Laptop/HP laptopok|Laptop/HP laptopok/HP ProBook"_s);
    EXPECT_EQ(exporting::Generate_category_path(sources, u"1"_s, u"cz"_s),
              u"Notebook|Notebook/HP notebooky|Notebook/HP notebooky/HP ProBook"_s);
    // A product with no category rows gives an empty string and no transcript entry.
    EXPECT_EQ(exporting::Generate_category_path(sources, u"2"_s, u"cz"_s), QString());
    EXPECT_TRUE(io.transcript().isEmpty());
}

} // namespace
