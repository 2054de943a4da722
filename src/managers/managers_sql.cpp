/*
 * Builds the SQL text the managers run, one function per statement; each returns a whole statement
 * ending in ";". Values go through shell::sqlQuote, search text goes through the like helper, and
 * rows are added by insertInto with a NULL first column. Site codes, table names and search
 * columns are joined into the text unquoted, so callers decide which of those may reach it. Most
 * statements on product-linked tables also fix the product type column to '0'.
 */
#include "managers/managers_sql.h"

#include <QStringList>

#include "common/numeric.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;
using shell::sqlQuote;

namespace managers::sql {

namespace {

QString like(const QString& column, const QString& text)
{
    // A contains-match: the escaped text may occur anywhere in the column.
    return column + u" LIKE '%"_s + shell::sqlEscapeLike(text) + u"%'"_s;
}

QString assignments(const QList<std::pair<QString, QString>>& values)
{
    QStringList parts;
    for (const auto& [column, value] : values)
        parts.append(column + u'=' + sqlQuote(value));
    return parts.join(u", "_s);
}

QString insertInto(const QString& table, const QStringList& values)
{
    // NULL goes to the first column and the given values fill the rest in the table's column
    // order, so each list below must follow that order exactly.
    return u"INSERT INTO "_s + table + u" VALUES (NULL, "_s + shell::sqlQuoteList(values) + u");"_s;
}

} // namespace

QString sitePropertyListing(const QString& productId, const QString& site)
{
    // Only product-type '0' rows are listed; an empty site leaves out the site condition.
    QString sql = u"SELECT * FROM extra_jellemzo WHERE ex_product_id="_s + sqlQuote(productId)
                  + u" AND ex_product_type_id='0'"_s;
    if (!site.isEmpty())
        sql += u" AND ex_site="_s + sqlQuote(site);
    return sql + u';';
}

QString sitePropertySites()
{
    // Newest first, one row per property with no DISTINCT, so a site can appear more than once.
    return u"SELECT ex_site FROM extra_jellemzo ORDER BY ex_id DESC;"_s;
}

QString insertSiteProperty(const QString& site, const QString& text, const QString& productId)
{
    // Column order: site, text, product type '0', product id.
    return insertInto(u"extra_jellemzo"_s, {site, text, u"0"_s, productId});
}

QString updateSiteProperty(const QString& key, const QString& site, const QString& text, const QString& productId)
{
    return u"UPDATE extra_jellemzo SET "_s
           + assignments({{u"ex_site"_s, site},
                          {u"ex_text"_s, text},
                          {u"ex_product_type_id"_s, u"0"_s},
                          {u"ex_product_id"_s, productId}})
           + u" WHERE ex_id="_s + sqlQuote(key) + u';';
}

QString deleteSiteProperty(const QString& key)
{
    return u"DELETE FROM extra_jellemzo WHERE ex_id="_s + sqlQuote(key) + u';';
}

QString deleteSiteProperties(const QString& productId)
{
    return u"DELETE FROM extra_jellemzo WHERE ex_product_id="_s + sqlQuote(productId)
           + u" AND ex_product_type_id='0';"_s;
}

QString moduleProductIds()
{
    return u"SELECT id FROM laptop_adatbazis ORDER BY id ASC;"_s;
}

// The site is part of the table name: "hu" reads modules_hu.
QString modulePositions(const QString& site)
{
    return u"SELECT mod_position FROM modules_"_s + site + u" ORDER BY mod_id ASC;"_s;
}

QString moduleListing(const QString& site, const QString& productId, const QString& position, const QString& search)
{
    // Each non-empty argument adds one condition, and all are joined by AND; with none, the whole
    // table is listed.
    QStringList conditions;
    if (!productId.isEmpty())
        conditions.append(u"mod_product_id="_s + sqlQuote(productId));
    if (!position.isEmpty())
        conditions.append(u"mod_position="_s + sqlQuote(position));
    if (!search.isEmpty())
        conditions.append(like(u"mod_text"_s, search));
    QString sql = u"SELECT * FROM modules_"_s + site;
    if (!conditions.isEmpty())
        sql += u" WHERE "_s + conditions.join(u" AND "_s);
    return sql + u';';
}

QString insertModule(const QString& site, const ModuleValues& v)
{
    // Column order: position, caption, caption visibility, text, product type, product id.
    return insertInto(u"modules_"_s + site,
                      {v.position, v.title, v.titleVisible, v.content, v.productType, v.productId});
}

QString updateModule(const QString& site, const QString& key, const ModuleValues& v)
{
    return u"UPDATE modules_"_s + site + u" SET "_s
           + assignments({{u"mod_position"_s, v.position},
                          {u"mod_box_caption"_s, v.title},
                          {u"mod_box_caption_visible"_s, v.titleVisible},
                          {u"mod_text"_s, v.content},
                          {u"mod_product_type_id"_s, v.productType},
                          {u"mod_product_id"_s, v.productId}})
           + u" WHERE mod_id="_s + sqlQuote(key) + u';';
}

QString deleteModule(const QString& site, const QString& key)
{
    // Only rows of product type '0' are deleted.
    return u"DELETE FROM modules_"_s + site + u" WHERE mod_id="_s + sqlQuote(key) + u" AND mod_product_type_id='0';"_s;
}

QString deleteModules(const QString& site, const QString& productId)
{
    // An empty product id deletes every row of the site's table, whatever its product or product
    // type.
    if (productId.isEmpty())
        return u"DELETE FROM modules_"_s + site + u';';
    return u"DELETE FROM modules_"_s + site + u" WHERE mod_product_id="_s + sqlQuote(productId)
           + u" AND mod_product_type_id='0';"_s;
}

QString characteristicListing(const QString& productId)
{
    return u"SELECT * FROM jellemzok WHERE jell_gep_id="_s + sqlQuote(productId) + u" ORDER BY jell_id DESC;"_s;
}

QString characteristicChoices()
{
    // Titles and values of all products, not one, newest first.
    return u"SELECT jell_title, jell_value FROM jellemzok ORDER BY jell_id DESC;"_s;
}

QString insertCharacteristic(const CharacteristicValues& v)
{
    return insertInto(u"jellemzok"_s, {v.productId, v.site, common::BoolToStr(v.green), common::BoolToStr(v.red),
                                       v.title, v.value});
}

QString updateCharacteristic(const QString& key, const CharacteristicValues& v)
{
    // The product id is not among the SET columns, so a row keeps its product.
    return u"UPDATE jellemzok SET "_s
           + assignments({{u"jell_site"_s, v.site},
                          {u"jell_need_image_green"_s, common::BoolToStr(v.green)},
                          {u"jell_need_image_red"_s, common::BoolToStr(v.red)},
                          {u"jell_title"_s, v.title},
                          {u"jell_value"_s, v.value}})
           + u" WHERE jell_id="_s + sqlQuote(key) + u';';
}

QString deleteCharacteristic(const QString& key)
{
    return u"DELETE FROM jellemzok WHERE jell_id="_s + sqlQuote(key) + u';';
}

QString deleteCharacteristics(const QString& productId)
{
    // Every row of the product, for any site.
    return u"DELETE FROM jellemzok WHERE jell_gep_id="_s + sqlQuote(productId) + u';';
}

QString relatedListing(const QString& productId, const QString& column, const QString& search)
{
    // The trailing space lets the optional AND and the ORDER BY follow without running together.
    QString sql = u"SELECT * FROM related_products WHERE rel_product_id="_s + sqlQuote(productId)
                  + u" AND rel_product_type_id='0' "_s;
    if (!search.isEmpty())
        sql += u"AND "_s + like(column, search) + u' ';
    return sql + u"ORDER BY rel_id DESC;"_s;
}

QString relatedExists(const QString& productId, const QString& relatedId, const QString& type)
{
    // Matches on both product ids and on the related product's type; the owner's type is fixed to
    // '0'.
    return u"SELECT rel_id FROM related_products WHERE rel_product_id="_s + sqlQuote(productId)
           + u" AND rel_product_type_id='0' AND rel_related_product_id="_s + sqlQuote(relatedId)
           + u" AND rel_related_product_type_id="_s + sqlQuote(type) + u';';
}

// chopped(1) drops the ";" that insertInto ends with, so the MySQL ON DUPLICATE KEY clause can
// follow. Setting rel_id to itself changes nothing in the row it hits.
QString insertRelated(const QString& productId, const QString& relatedId, const QString& type, const QString& name)
{
    // A product related once: a row another session added meanwhile stays as it is.
    return insertInto(u"related_products"_s, {productId, u"0"_s, relatedId, type, name}).chopped(1)
        + u" ON DUPLICATE KEY UPDATE rel_id=rel_id;"_s;
}

QString deleteRelated(const QString& key)
{
    return u"DELETE FROM related_products WHERE rel_id="_s + sqlQuote(key) + u';';
}

QString deleteRelatedAll(const QString& productId)
{
    // All of the product's related rows, of type '0' only.
    return u"DELETE FROM related_products WHERE rel_product_id="_s + sqlQuote(productId)
           + u" AND rel_product_type_id='0';"_s;
}

QString pickerListing(const QString& table, const QString& column, const QString& search)
{
    // Newest id first; with no search, the whole table is listed.
    QString sql = u"SELECT * FROM "_s + table + u' ';
    if (!search.isEmpty())
        sql += u"WHERE "_s + like(column, search) + u' ';
    return sql + u"ORDER BY id DESC;"_s;
}

QString productFieldCaptions()
{
    // Field captions with their width and visibility, in id order.
    return u"SELECT fieldname, realname, width, visible FROM fieldnames ORDER BY id;"_s;
}

QString parameterKeys()
{
    // GROUP BY gives each key once, sorted.
    return u"SELECT param_key FROM parameters GROUP BY param_key ORDER BY param_key;"_s;
}

QString parameterListing(const QString& productId)
{
    return u"SELECT param_key, param_value FROM parameters WHERE param_product_type_id='0' AND param_product_id="_s
           + sqlQuote(productId) + u" ORDER BY param_id;"_s;
}

QString deleteParameters(const QString& productId)
{
    return u"DELETE FROM parameters WHERE param_product_type_id='0' AND param_product_id="_s + sqlQuote(productId)
           + u';';
}

QString insertParameter(const QString& productId, const QString& key, const QString& value)
{
    // Column order: product id, type '0', key, value.
    return insertInto(u"parameters"_s, {productId, u"0"_s, key, value});
}

QString customFieldListing(const QString& site, const QString& search)
{
    QString sql = u"SELECT * FROM custom_fields_"_s + site + u' ';
    if (!search.isEmpty())
        sql += u"WHERE "_s + like(u"cf_title"_s, search) + u" OR "_s + like(u"cf_items"_s, search) + u" OR "_s
               + like(u"cf_name"_s, search) + u' ';
    return sql + u"ORDER BY cf_id DESC;"_s;
}

QString customFieldNameTaken(const QString& site, const QString& name)
{
    // Any name that contains the given one counts, so the check is stricter than equality.
    return u"SELECT cf_id FROM custom_fields_"_s + site + u" WHERE "_s + like(u"cf_name"_s, name)
           + u" ORDER BY cf_id DESC;"_s;
}

QString insertCustomField(const QString& site, const CustomFieldValues& v)
{
    // Column order: title, name, cart flag, items, values. Items and values arrive already
    // "|"-joined.
    return insertInto(u"custom_fields_"_s + site,
                      {v.title, v.name, common::BoolToStr(v.cartAttribute), v.items, v.values});
}

QString updateCustomField(const QString& site, const QString& key, const CustomFieldValues& v)
{
    return u"UPDATE custom_fields_"_s + site + u" SET "_s
           + assignments({{u"cf_title"_s, v.title},
                          {u"cf_name"_s, v.name},
                          {u"cf_cart_atribute"_s, common::BoolToStr(v.cartAttribute)},
                          {u"cf_items"_s, v.items},
                          {u"cf_values"_s, v.values}})
           + u" WHERE cf_id="_s + sqlQuote(key) + u';';
}

QString deleteCustomField(const QString& site, const QString& key)
{
    return u"DELETE FROM custom_fields_"_s + site + u" WHERE cf_id="_s + sqlQuote(key) + u';';
}

QString deleteCustomFields(const QString& site)
{
    // DELETE, not TRUNCATE: the keys are not handed out again, so a product's row that
    // names a deleted definition never comes to name a new one.
    return u"DELETE FROM custom_fields_"_s + site + u';';
}

QString categoryProducts(const QString& categoryId)
{
    // Product-type '0' links only, one product id per row.
    return u"SELECT prod_cat_product_id FROM product_categories WHERE prod_cat_type_id='0' AND prod_cat_category_id="_s
           + sqlQuote(categoryId) + u';';
}

QString assignedCustomField(const QString& site, const QString& productId, const QString& cfId, const QString& name,
                            bool keyOnly)
{
    // keyOnly narrows the result to pcf_id, so the caller can read the key as column 0. The
    // product type is not filtered.
    return (keyOnly ? u"SELECT pcf_id"_s : u"SELECT *"_s) + u" FROM product_custom_fields WHERE pcf_site="_s
           + sqlQuote(site) + u" AND pcf_product_id="_s + sqlQuote(productId) + u" AND pcf_cf_id="_s + sqlQuote(cfId)
           + u" AND pcf_name="_s + sqlQuote(name) + u';';
}

QString insertProductCustomField(const QString& cfId, const QString& name, const QString& productId,
                                 const QString& site)
{
    // Column order: cf id, type '0', name, product id, site.
    return insertInto(u"product_custom_fields"_s, {cfId, u"0"_s, name, productId, site});
}

QString deleteProductCustomField(const QString& pcfId)
{
    return u"DELETE FROM product_custom_fields WHERE pcf_id="_s + sqlQuote(pcfId) + u';';
}

QString productBlogs(const QString& productId)
{
    return u"SELECT * FROM product_blogs WHERE prod_blog_product_type_id='0' AND prod_blog_product_id="_s
           + sqlQuote(productId) + u" ORDER BY prod_blog_id;"_s;
}

QString productBlogExists(const QString& productId, const QString& blogId)
{
    // One product and one blog; a row back means the blog is already linked to it.
    return u"SELECT prod_blog_id FROM product_blogs WHERE prod_blog_product_type_id='0' AND prod_blog_product_id="_s
           + sqlQuote(productId) + u" AND prod_blog_blog_id="_s + sqlQuote(blogId) + u';';
}

QString insertProductBlog(const QString& blogId, const QString& productId, const QString& title)
{
    // Column order: blog id, type '0', product id, title.
    return insertInto(u"product_blogs"_s, {blogId, u"0"_s, productId, title});
}

QString deleteProductBlog(const QString& key)
{
    return u"DELETE FROM product_blogs WHERE prod_blog_id="_s + sqlQuote(key) + u';';
}

QString productCustomFields(const QString& productId)
{
    return u"SELECT * FROM product_custom_fields WHERE pcf_product_type_id='0' AND pcf_product_id="_s
           + sqlQuote(productId) + u" ORDER BY pcf_id;"_s;
}

QString blogListing(const QString& site, const QString& search)
{
    QStringList conditions;
    if (!search.isEmpty())
        conditions.append(u'(' + like(u"blog_title"_s, search) + u" OR "_s + like(u"blog_url"_s, search) + u" OR "_s
                          + like(u"blog_text"_s, search) + u')');
    if (!site.isEmpty())
        conditions.append(u"blog_site="_s + sqlQuote(site));
    QString sql = u"SELECT * FROM blogs "_s;
    if (!conditions.isEmpty())
        sql += u"WHERE "_s + conditions.join(u" AND "_s) + u' ';
    // The trailing space keeps a WHERE and the ORDER BY apart.
    return sql + u"ORDER BY blog_id DESC;"_s;
}

QString insertBlog(const BlogValues& v)
{
    return insertInto(u"blogs"_s, {v.title, v.url, v.text, v.site});
}

QString updateBlog(const QString& key, const BlogValues& v)
{
    // blog_site appears only in the WHERE, so a post is updated within its stored site and never
    // moved to another.
    return u"UPDATE blogs SET "_s
           + assignments({{u"blog_title"_s, v.title}, {u"blog_url"_s, v.url}, {u"blog_text"_s, v.text}})
           + u" WHERE blog_id="_s + sqlQuote(key) + u" AND blog_site="_s + sqlQuote(v.site) + u';';
}

QString deleteBlog(const QString& key)
{
    return u"DELETE FROM blogs WHERE blog_id="_s + sqlQuote(key) + u';';
}

QString deleteBlogs(const QString& site)
{
    // DELETE, not TRUNCATE, for the same reason as the custom fields.
    if (site.isEmpty())
        return u"DELETE FROM blogs;"_s;
    return u"DELETE FROM blogs WHERE blog_site="_s + sqlQuote(site) + u';';
}

} // namespace managers::sql
