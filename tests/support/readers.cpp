/*
 * Builds the catalogue or category reader of the kind a parameterised test asks for. The caching
 * kinds are loaded fully before the test uses them.
 */
#include "support/readers.h"
#include "model/live_catalogue_reader.h"
#include "model/caching_catalogue_reader.h"

namespace testing_support {

std::string readerName(const ::testing::TestParamInfo<ReaderKind>& info)
{
    // The name becomes the suffix of each parameterised test's name, as in ".../Live" or
    // ".../Caching".
    return info.param == ReaderKind::Live ? "Live" : "Caching";
}

std::unique_ptr<model::CatalogueReader> makeReader(ReaderKind kind, shell::Connection& connection,
                                                   shell::Interaction& io)
{
    if (kind == ReaderKind::Live)
        return std::make_unique<model::LiveCatalogueReader>(connection, io);
    auto caching = std::make_unique<model::CachingCatalogueReader>(connection, io);
    // Each load is checked on its own, so a failure names the exact table set that did not load.
    // The reader is still returned either way.
    EXPECT_TRUE(caching->loadDictionary());
    EXPECT_TRUE(caching->loadProducts());
    EXPECT_TRUE(caching->loadPricing());
    EXPECT_TRUE(caching->loadDescriptionTables());
    return caching;
}

std::unique_ptr<categories::CategoryReader> makeCategoryReader(ReaderKind kind, shell::Connection& connection,
                                                               shell::Interaction& io)
{
    if (kind == ReaderKind::Live)
        return std::make_unique<categories::LiveCategoryReader>(connection, io);
    auto cached = std::make_unique<categories::CachedCategoryReader>(connection, io);
    // The category reader has a single load for categories and assignments.
    EXPECT_TRUE(cached->load());
    return cached;
}

} // namespace testing_support
