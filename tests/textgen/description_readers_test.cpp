#include <gtest/gtest.h>

#include "model/catalogue_reader.h"
#include "model/forwarding_catalogue_reader.h"
#include "support/readers.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "textgen/description.h"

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
