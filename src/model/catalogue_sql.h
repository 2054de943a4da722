#pragma once

#include <optional>

#include <QString>
#include <QStringList>

// Statements the generators read the catalogue with (besides the dictionary's).
namespace model::catalogue_sql {

// "SELECT <columns> FROM <table> WHERE id='<id>';", or with "ORDER BY id DESC LIMIT 1"
// before the semicolon when newestFirst is set.
QString selectProductFields(const QString& table, const QStringList& columns, const QString& id,
                            bool newestFirst = false);
QString selectAllProducts(const QString& table);
// A page of a product table in id order: the rows after afterId (none: from the first),
// at most limit of them; with idsIn, of those products only.
QString selectProductPage(const QString& table, std::optional<qint64> afterId, int limit,
                          const QStringList& columns = {}, const QString& idsIn = {});
// "(1,2,3)": the idsIn of the statements below that read a product-keyed table for a
// window of products instead of whole (an empty idsIn: the whole table).
QString idList(const QList<qint64>& ids);

// The column is named after the site: nullopt for anything but hu, sk and cz.
std::optional<QString> selectFixPrice(const QString& id, const QString& language);
QString selectTax(const QString& language);
QString selectCurrency(const QString& id);
QString selectExchangeRate(const QString& from, const QString& to);
QString selectProfitMargin(const QString& from, const QString& to);

// Whole tables for readers that answer from memory, oldest row first.
QString selectAllFixPrices(const QString& idsIn = {});
QString selectAllTaxes();
QString selectAllCurrencies(const QString& idsIn = {});
QString selectAllExchangeRates();
QString selectAllProfitMargins();

// Side rows of a product's description (product type 0). The table names are built
// from the site codes hu, sk and cz only: anything else gives nullopt. Rows of one
// product keep their insertion order (ex_id, mod_id), the same for every reader.
QString selectParameters(const QString& id);
QString selectExtraTexts(const QString& id, const QString& site);
std::optional<QString> selectModules(const QString& id, const QString& site, const QString& position);
QString selectProductBlogIds(const QString& id);
QString selectBlog(const QString& blogId, const QString& site);
// The same tables whole, for readers that answer from memory.
QString selectAllParameters(const QString& idsIn = {});
QString selectAllExtraTexts(const QString& idsIn = {});
std::optional<QString> selectAllModules(const QString& site, const QString& idsIn = {});
QString selectAllProductBlogIds(const QString& idsIn = {});
QString selectAllBlogs();
// The newest data-sheet row of a laptop, and its oldest stored description of a type
// and site; then the same tables whole (in the order that lets the right row win).
QString selectDataSheet(const QString& id);
QString selectStoredDescription(const QString& id, const QString& type, const QString& site);
QString selectAllDataSheets(const QString& idsIn = {});
QString selectAllStoredDescriptions(const QString& idsIn = {});

// The storefront's side files (product type 0), one product's rows and then each
// table whole. A site's custom-field table is named from hu, sk or cz only.
QString selectCustomFieldLinks(const QString& id, const QString& site);
std::optional<QString> selectCustomField(const QString& fieldId, const QString& site);
QString selectRelatedProducts(const QString& id);
QString selectRelatedCategoryIds(const QString& id, const QString& type);
QString selectStuffMainCategory(const QString& id);
QString selectAllCustomFieldLinks(const QString& idsIn = {});
std::optional<QString> selectAllCustomFields(const QString& site);
QString selectAllRelatedProducts(const QString& idsIn = {});
QString selectAllRelatedCategoryIds(const QString& idsIn = {});
QString selectAllStuffMainCategories();

// The table of a site's modules ("modules_hu"); nullopt for any other code.
std::optional<QString> modulesTable(const QString& site);

} // namespace model::catalogue_sql
