#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "categories/category_reader.h"
#include "model/catalogue_reader.h"

namespace testing_support {

// Generators must give the same results whether they read live or from memory, so
// their tests run once with each reader.
enum class ReaderKind { Live, Caching };

std::string readerName(const ::testing::TestParamInfo<ReaderKind>& info);

// The live reader, or a caching one that has loaded everything it can answer from
// memory (a failed load fails the test).
std::unique_ptr<model::CatalogueReader> makeReader(ReaderKind kind, shell::Connection& connection,
                                                   shell::Interaction& io);

// The same for the category lookups: live, or categories and assignments loaded.
std::unique_ptr<categories::CategoryReader> makeCategoryReader(ReaderKind kind, shell::Connection& connection,
                                                               shell::Interaction& io);

} // namespace testing_support
