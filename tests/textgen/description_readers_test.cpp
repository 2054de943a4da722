#include <gtest/gtest.h>

#include "model/catalogue_reader.h"
#include "model/forwarding_catalogue_reader.h"
#include "shell/sql_text.h"
#include "support/readers.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "textgen/description.h"
#include "textgen/html_helpers.h"

using namespace Qt::StringLiterals;
using testing_support::ReaderKind;
using testing_support::ScriptedInteraction;

namespace {

class DescriptionReadersTest : public testing_support::DatabaseSuite<DescriptionReadersTest> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        if (!db->ok())
            return;
        ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"db/demo/demo.sql"_s)));
        // Blogs in every case the reader has to tell apart: two sites, a site code in
        // capitals, a linked blog with no row for the site.
        db->exec(u"INSERT INTO blogs (blog_id, blog_title, blog_url, blog_text, blog_site) VALUES "
                 "(1, 'Teszt', 'http://b/1', '<p>1</p>', 'hu'), (2, 'Test', 'http://b/2', '<p>2</p>', 'SK'), "
                 "(3, 'Másik', 'http://b/3', '<p>3</p>', 'hu');"_s);
        db->exec(u"INSERT INTO product_blogs (prod_blog_blog_id, prod_blog_product_type_id, prod_blog_product_id) "
                 "VALUES (3, 0, 1), (1, 0, 1), (2, 0, 1), (2, 0, 5), (1, 1, 5);"_s);
    }
};

TEST_F(DescriptionReadersTest, LiveAndCachingReadersWriteTheSameBytesForEveryDemoProduct)
{
    ScriptedInteraction io;
    const auto live = testing_support::makeReader(ReaderKind::Live, db->connection(), io);
    const auto caching = testing_support::makeReader(ReaderKind::Caching, db->connection(), io);
    shell::Query ids(db->connection());
    ASSERT_TRUE(ids.exec(u"SELECT id FROM laptop_adatbazis ORDER BY id;"_s));
    const textgen::DescriptionOptions all{true, true, true};
    const textgen::DescriptionOptions none{false, false, false};
    int compared = 0;
    while (ids.next()) {
        const QString id = ids.text(0);
        for (const QString& site : {u"hu"_s, u"sk"_s, u"cz"_s}) {
            for (const textgen::DescriptionOptions& options : {all, none, textgen::DescriptionOptions{}}) {
                const QString fromServer = textgen::Generate_product_desc(*live, id, site, options);
                EXPECT_EQ(textgen::Generate_product_desc(*caching, id, site, options), fromServer)
                    << "product " << id.toStdString() << " on " << site.toStdString();
                ++compared;
            }
        }
    }
    EXPECT_GT(compared, 0);
    // The demo dictionary covers every phrase of its descriptions, and nothing failed.
    EXPECT_EQ(io.transcript(), QStringList());
}

TEST_F(DescriptionReadersTest, TheStorefrontPageIsStyledBlockByBlockAsAWholePageWouldBe)
{
    // Modules are the shop's own HTML: one holds an inline style of the page in capitals,
    // one the toggle script; they are styled as if they were part of the whole page.
    const QString pStyle = u"<P "_s + textgen::HTML_AddPStyling1().toUpper() + u'>';
    db->exec(u"INSERT INTO modules_hu (mod_id, mod_position, mod_box_caption, mod_box_caption_visible, mod_text, "
             "mod_product_type_id, mod_product_id) VALUES (50, 'processzor_top', 'S', 0, "_s
             + shell::sqlQuote(pStyle + u"kiemelt</p>"_s) + u", 0, 1), (51, 'top', 'T', 1, "_s
             + shell::sqlQuote(textgen::toggleScript()) + u", 0, 1);"_s);
    ScriptedInteraction io;
    const auto caching = testing_support::makeReader(ReaderKind::Caching, db->connection(), io);
    shell::Query ids(db->connection());
    ASSERT_TRUE(ids.exec(u"SELECT id FROM laptop_adatbazis ORDER BY id;"_s));
    int compared = 0;
    while (ids.next()) {
        for (const QString& site : {u"hu"_s, u"cz"_s}) {
            for (const bool modules : {true, false}) {
                const textgen::DescriptionOptions options{true, modules, true};
                const QString whole = textgen::storefrontStyles(textgen::GenerateLeiras(*caching, ids.text(0), site, options));
                // Twice: the second page is made from the kept blocks.
                for (int pass = 0; pass < 2; ++pass) {
                    EXPECT_EQ(textgen::Generate_product_desc(*caching, ids.text(0), site, options), whole)
                        << "product " << ids.text(0).toStdString() << " on " << site.toStdString();
                }
                ++compared;
            }
        }
    }
    db->exec(u"DELETE FROM modules_hu WHERE mod_id IN (50, 51);"_s);
    EXPECT_GT(compared, 0);
    const QString first = textgen::Generate_product_desc(*caching, u"1"_s, u"hu"_s, {});
    EXPECT_FALSE(first.contains(u"<script"_s, Qt::CaseInsensitive));
    EXPECT_EQ(io.transcript(), QStringList());
}

// Counts the dictionary questions that reach it.
class AskCounter final : public model::ForwardingCatalogueReader {
public:
    using ForwardingCatalogueReader::ForwardingCatalogueReader;
    model::TranslationLookup translation(const QString& phrase, const QString& language) override
    {
        ++asked;
        return ForwardingCatalogueReader::translation(phrase, language);
    }
    int asked = 0;
};

TEST_F(DescriptionReadersTest, AReaderInFrontOfTheLoadedTablesUsesTheTextsTheyKeep)
{
    // The export's helper threads read through such a reader: the details tables of
    // records seen before are not made (and their phrases not looked up) again.
    ScriptedInteraction io;
    const auto caching = testing_support::makeReader(ReaderKind::Caching, db->connection(), io);
    AskCounter counter(*caching);
    const textgen::DescriptionOptions details{true, false, false};
    const QString first = textgen::Generate_product_desc(counter, u"1"_s, u"hu"_s, details);
    const int firstAsked = std::exchange(counter.asked, 0);
    EXPECT_EQ(textgen::Generate_product_desc(counter, u"1"_s, u"hu"_s, details), first);
    EXPECT_GT(firstAsked, 0);
    EXPECT_LT(counter.asked, firstAsked - 10);
}

} // namespace
