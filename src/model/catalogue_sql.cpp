/*
 * Builds the SQL text the catalogue readers send, mostly in two forms per table. The live form
 * answers one product's question, usually taking the newest row with a descending key and LIMIT 1.
 * The whole-table form is loaded once by a reader that answers from memory, and can be narrowed to
 * a window of products by an idsIn list. Values go through sqlQuote, while table and column names
 * that vary by site are built only from a known site code, so an unknown code gives nullopt and no
 * statement.
 */
#include "model/catalogue_sql.h"

#include "shell/site.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;
using shell::sqlQuote;

namespace model::catalogue_sql {

// Columns are joined as given and left unquoted, so they must be column names; only the id is
// quoted. For columns {a, b} and id 7 the text is SELECT a, b FROM table WHERE id=<quoted 7>; and
// with newestFirst the row with the highest id is the one returned.
QString selectProductFields(const QString& table, const QStringList& columns, const QString& id,
                            bool newestFirst)
{
    return u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s + table + u" WHERE id="_s + sqlQuote(id)
        + (newestFirst ? u" ORDER BY id DESC LIMIT 1;"_s : u";"_s);
}

// There is no ORDER BY, so rows come back in whatever order the server gives.
QString selectAllProducts(const QString& table)
{
    return u"SELECT * FROM "_s + table + u";"_s;
}

// Keyset paging: each page asks for ids above the last one read, so a table is walked in id order
// without OFFSET. With afterId 500, limit 100 and idsIn (501,502) the text ends WHERE id > 500 AND
// id IN (501,502) ORDER BY id LIMIT 100;. With neither there is no WHERE, and an empty column list
// selects *.
QString selectProductPage(const QString& table, std::optional<qint64> afterId, int limit, const QStringList& columns,
                          const QString& idsIn)
{
    QString sql = u"SELECT "_s + (columns.isEmpty() ? u"*"_s : columns.join(u", "_s)) + u" FROM "_s + table;
    QStringList conditions;
    if (afterId)
        conditions.append(u"id > "_s + QString::number(*afterId));
    if (!idsIn.isEmpty())
        conditions.append(u"id IN "_s + idsIn);
    if (!conditions.isEmpty())
        sql += u" WHERE "_s + conditions.join(u" AND "_s);
    return sql + u" ORDER BY id LIMIT "_s + QString::number(limit) + u';';
}

// Ids are integers, so they go in unquoted; eight characters per id is only a size guess for
// reserve. {3, 14} becomes (3,14).
QString idList(const QList<qint64>& ids)
{
    QString list;
    list.reserve(ids.size() * 8 + 2);
    list += u'(';
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i > 0)
            list += u',';
        list += QString::number(ids.at(i));
    }
    return list + u')';
}

std::optional<QString> selectFixPrice(const QString& id, const QString& language)
{
    // The language becomes part of a column name, so only the three sites' codes pass.
    const std::optional<shell::Site> site = shell::Site::fromCode(language);
    if (!site)
        return std::nullopt;
    // Only rows of product type 0 count, and fix_id DESC LIMIT 1 picks the product's newest price
    // row.
    return u"SELECT "_s + site->suffixed(u"fix_ar_") + u" FROM fix_arak WHERE fix_product_id="_s + sqlQuote(id)
        + u" AND fix_product_type_id='0' ORDER BY fix_id DESC LIMIT 1;"_s;
}

// Here the language is only a quoted value, so any code gives a statement; a code that is not
// stored simply finds no row.
QString selectTax(const QString& language)
{
    return u"SELECT tax_value FROM taxes WHERE tax_country="_s + sqlQuote(language)
        + u" ORDER BY tax_id DESC LIMIT 1;"_s;
}

QString selectCurrency(const QString& id)
{
    return u"SELECT prod_val_valuta FROM product_valuta WHERE prod_val_product_type_id='0' AND prod_val_product_id="_s
        + sqlQuote(id) + u" ORDER BY prod_val_id DESC LIMIT 1;"_s;
}

// from and to are matched to er_from and er_to in that direction only, so a stored rate never
// answers the reverse pair.
QString selectExchangeRate(const QString& from, const QString& to)
{
    return u"SELECT er_value FROM exchange_rates WHERE er_from="_s + sqlQuote(from) + u" AND er_to="_s
        + sqlQuote(to) + u" ORDER BY er_id DESC LIMIT 1;"_s;
}

QString selectProfitMargin(const QString& from, const QString& to)
{
    return u"SELECT profit_value FROM profit_margins WHERE profit_from="_s + sqlQuote(from)
        + u" AND profit_to="_s + sqlQuote(to) + u" ORDER BY profit_id DESC LIMIT 1;"_s;
}

namespace {

// " AND column IN (...)" for a window of products; nothing for the whole table.
QString andIn(const QString& column, const QString& idsIn)
{
    // An empty idsIn means the whole table, so no clause is added. Otherwise idsIn is pasted as it
    // stands and must be a parenthesised list such as idList gives.
    return idsIn.isEmpty() ? QString() : u" AND "_s + column + u" IN "_s + idsIn;
}

} // namespace

// After fix_product_id comes one price column per site, in the order Site::all() gives. fix_id
// ascending puts each product's newest price row last.
QString selectAllFixPrices(const QString& idsIn)
{
    QString columns = u"fix_product_id"_s;
    for (const shell::Site site : shell::Site::all())
        columns += u", "_s + site.suffixed(u"fix_ar_");
    return u"SELECT "_s + columns + u" FROM fix_arak WHERE fix_product_type_id='0'"_s + andIn(u"fix_product_id"_s, idsIn)
        + u" ORDER BY fix_id ASC;"_s;
}

QString selectAllTaxes()
{
    return u"SELECT tax_country, tax_value FROM taxes ORDER BY tax_id ASC;"_s;
}

QString selectAllCurrencies(const QString& idsIn)
{
    return u"SELECT prod_val_product_id, prod_val_valuta FROM product_valuta WHERE prod_val_product_type_id='0'"_s
        + andIn(u"prod_val_product_id"_s, idsIn) + u" ORDER BY prod_val_id ASC;"_s;
}

QString selectAllExchangeRates()
{
    return u"SELECT er_from, er_to, er_value FROM exchange_rates ORDER BY er_id ASC;"_s;
}

QString selectAllProfitMargins()
{
    return u"SELECT profit_from, profit_to, profit_value FROM profit_margins ORDER BY profit_id ASC;"_s;
}

std::optional<QString> modulesTable(const QString& site)
{
    // Table names are case-sensitive on the server and may not come from a value.
    const std::optional<shell::Site> known = shell::Site::fromCode(site);
    if (!known)
        return std::nullopt;
    return known->suffixed(u"modules_");
}

// param_id DESC puts a product's newest parameter first, as parameters() promises, while extra
// texts and modules go in ascending insertion order.
QString selectParameters(const QString& id)
{
    return u"SELECT param_key, param_value FROM parameters WHERE param_product_type_id='0' AND param_product_id="_s
        + sqlQuote(id) + u" ORDER BY param_id DESC;"_s;
}

QString selectExtraTexts(const QString& id, const QString& site)
{
    return u"SELECT ex_text FROM extra_jellemzo WHERE ex_product_type_id='0' AND ex_product_id="_s + sqlQuote(id)
        + u" AND ex_site="_s + sqlQuote(site) + u" ORDER BY ex_id;"_s;
}

// nullopt comes only from an unknown site; position and id are quoted values.
std::optional<QString> selectModules(const QString& id, const QString& site, const QString& position)
{
    const std::optional<QString> table = modulesTable(site);
    if (!table)
        return std::nullopt;
    return u"SELECT mod_box_caption, mod_box_caption_visible, mod_text FROM "_s + *table
        + u" WHERE mod_product_type_id='0' AND mod_position="_s + sqlQuote(position) + u" AND mod_product_id="_s
        + sqlQuote(id) + u" ORDER BY mod_id;"_s;
}

QString selectProductBlogIds(const QString& id)
{
    return u"SELECT prod_blog_blog_id FROM product_blogs WHERE prod_blog_product_type_id='0' AND "
           u"prod_blog_product_id="_s
        + sqlQuote(id) + u" ORDER BY prod_blog_id;"_s;
}

// There is no LIMIT, so every row of that blog id and site comes back, highest blog_id first.
QString selectBlog(const QString& blogId, const QString& site)
{
    return u"SELECT blog_title, blog_url, blog_text FROM blogs WHERE blog_id="_s + sqlQuote(blogId)
        + u" AND blog_site="_s + sqlQuote(site) + u" ORDER BY blog_id DESC;"_s;
}

// Keeps the live statement's newest-first order, with the product id leading each row so its owner
// can be told.
QString selectAllParameters(const QString& idsIn)
{
    return u"SELECT param_product_id, param_key, param_value FROM parameters WHERE param_product_type_id='0'"_s
        + andIn(u"param_product_id"_s, idsIn) + u" ORDER BY param_id DESC;"_s;
}

QString selectAllExtraTexts(const QString& idsIn)
{
    return u"SELECT ex_product_id, ex_site, ex_text FROM extra_jellemzo WHERE ex_product_type_id='0'"_s
        + andIn(u"ex_product_id"_s, idsIn) + u" ORDER BY ex_id;"_s;
}

// The site chooses the table, and position comes back as a column, so one load covers every
// position of that site.
std::optional<QString> selectAllModules(const QString& site, const QString& idsIn)
{
    const std::optional<QString> table = modulesTable(site);
    if (!table)
        return std::nullopt;
    return u"SELECT mod_product_id, mod_position, mod_box_caption, mod_box_caption_visible, mod_text FROM "_s
        + *table + u" WHERE mod_product_type_id='0'"_s + andIn(u"mod_product_id"_s, idsIn) + u" ORDER BY mod_id;"_s;
}

QString selectAllProductBlogIds(const QString& idsIn)
{
    return u"SELECT prod_blog_product_id, prod_blog_blog_id FROM product_blogs WHERE prod_blog_product_type_id='0'"_s
        + andIn(u"prod_blog_product_id"_s, idsIn) + u" ORDER BY prod_blog_id;"_s;
}

// Blogs are keyed by blog id and site, not by product, so this has no window.
QString selectAllBlogs()
{
    return u"SELECT blog_id, blog_site, blog_title, blog_url, blog_text FROM blogs ORDER BY blog_id;"_s;
}

QString selectDataSheet(const QString& id)
{
    return u"SELECT pa_adatlap FROM product_adatlap WHERE pa_product_type_id='0' AND pa_product_id="_s + sqlQuote(id)
        + u" ORDER BY pa_id DESC LIMIT 1;"_s;
}

// lt_id ASC LIMIT 1 keeps the oldest description of that type, laptop and site.
QString selectStoredDescription(const QString& id, const QString& type, const QString& site)
{
    return u"SELECT lt_description FROM laptop_description WHERE lt_description_type="_s + sqlQuote(type)
        + u" AND lt_laptop_id="_s + sqlQuote(id) + u" AND lt_site="_s + sqlQuote(site)
        + u" ORDER BY lt_id ASC LIMIT 1;"_s;
}

QString selectAllDataSheets(const QString& idsIn)
{
    return u"SELECT pa_product_id, pa_adatlap FROM product_adatlap WHERE pa_product_type_id='0'"_s
        + andIn(u"pa_product_id"_s, idsIn) + u" ORDER BY pa_id ASC;"_s;
}

// This table is read without a product-type filter, so the window clause starts its own WHERE
// instead of using andIn's AND.
QString selectAllStoredDescriptions(const QString& idsIn)
{
    // Newest first: the oldest row of a key is the one that stays.
    return u"SELECT lt_laptop_id, lt_description_type, lt_site, lt_description FROM laptop_description"_s
        + (idsIn.isEmpty() ? QString() : u" WHERE lt_laptop_id IN "_s + idsIn) + u" ORDER BY lt_id DESC;"_s;
}

namespace {

// Uses the same guard as modulesTable: only a known site code names a custom-field table.
std::optional<QString> customFieldsTable(const QString& site)
{
    const std::optional<shell::Site> known = shell::Site::fromCode(site);
    if (!known)
        return std::nullopt;
    return known->suffixed(u"custom_fields_");
}

} // namespace

QString selectCustomFieldLinks(const QString& id, const QString& site)
{
    // In link order: the first link is the field a product exports.
    return u"SELECT pcf_cf_id FROM product_custom_fields WHERE pcf_product_id="_s + sqlQuote(id)
        + u" AND pcf_product_type_id='0' AND pcf_site="_s + sqlQuote(site) + u" ORDER BY pcf_id ASC;"_s;
}

// nullopt only for an unknown site; the field id is a quoted value.
std::optional<QString> selectCustomField(const QString& fieldId, const QString& site)
{
    const std::optional<QString> table = customFieldsTable(site);
    if (!table)
        return std::nullopt;
    return u"SELECT cf_title, cf_items, cf_values FROM "_s + *table + u" WHERE cf_id="_s + sqlQuote(fieldId)
        + u" ORDER BY cf_id DESC;"_s;
}

QString selectRelatedProducts(const QString& id)
{
    return u"SELECT rel_related_product_id, rel_related_product_type_id FROM related_products WHERE rel_product_id="_s
        + sqlQuote(id) + u" AND rel_product_type_id='0' ORDER BY rel_id;"_s;
}

QString selectRelatedCategoryIds(const QString& id, const QString& type)
{
    return u"SELECT rel_related_cat_id FROM related_categories WHERE rel_product_id="_s + sqlQuote(id)
        + u" AND rel_product_type_id='0' AND rel_related_cat_type_id="_s + sqlQuote(type) + u" ORDER BY rel_id;"_s;
}

// Reads the accessory's category links of type 1, keeps only root categories (level 0) and takes
// the one with the highest cat_id. Without one the query has no row.
QString selectStuffMainCategory(const QString& id)
{
    return u"SELECT b.cat_category_name FROM product_categories a LEFT JOIN stuff_categories b ON "
           u"a.prod_cat_category_id=b.cat_id WHERE a.prod_cat_product_id="_s
        + sqlQuote(id) + u" AND b.cat_category_level='0' AND a.prod_cat_type_id='1' ORDER BY b.cat_id DESC LIMIT 1;"_s;
}

QString selectAllCustomFieldLinks(const QString& idsIn)
{
    return u"SELECT pcf_product_id, pcf_site, pcf_cf_id FROM product_custom_fields WHERE pcf_product_type_id='0'"_s
        + andIn(u"pcf_product_id"_s, idsIn) + u" ORDER BY pcf_id ASC;"_s;
}

// There is no idsIn, because fields are keyed by cf_id and not by product, so the whole site table
// is loaded.
std::optional<QString> selectAllCustomFields(const QString& site)
{
    const std::optional<QString> table = customFieldsTable(site);
    if (!table)
        return std::nullopt;
    return u"SELECT cf_id, cf_title, cf_items, cf_values FROM "_s + *table + u" ORDER BY cf_id DESC;"_s;
}

QString selectAllRelatedProducts(const QString& idsIn)
{
    return u"SELECT rel_product_id, rel_related_product_id, rel_related_product_type_id FROM related_products "
           u"WHERE rel_product_type_id='0'"_s
        + andIn(u"rel_product_id"_s, idsIn) + u" ORDER BY rel_id;"_s;
}

QString selectAllRelatedCategoryIds(const QString& idsIn)
{
    return u"SELECT rel_product_id, rel_related_cat_type_id, rel_related_cat_id FROM related_categories "
           u"WHERE rel_product_type_id='0'"_s
        + andIn(u"rel_product_id"_s, idsIn) + u" ORDER BY rel_id;"_s;
}

// There is no idsIn, so the root category of every accessory is read at once.
QString selectAllStuffMainCategories()
{
    // Lowest cat_id first: the highest one of an accessory is the one that stays.
    return u"SELECT a.prod_cat_product_id, b.cat_category_name FROM product_categories a JOIN stuff_categories b "
           u"ON a.prod_cat_category_id=b.cat_id WHERE b.cat_category_level='0' AND a.prod_cat_type_id='1' "
           u"ORDER BY b.cat_id ASC;"_s;
}

} // namespace model::catalogue_sql
