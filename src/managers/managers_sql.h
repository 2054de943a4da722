#pragma once

#include <QString>

// Every statement of the content managers. Values enter through shell::sqlQuote, search
// texts through shell::sqlEscapeLike; a table name built from a site takes only hu, sk
// or cz (callers check with isSiteCode).
namespace managers::sql {

// Site-specific properties (extra_jellemzo). site: empty for every site.
QString sitePropertyListing(const QString& productId, const QString& site);
QString sitePropertySites();
QString insertSiteProperty(const QString& site, const QString& text, const QString& productId);
QString updateSiteProperty(const QString& key, const QString& site, const QString& text, const QString& productId);
QString deleteSiteProperty(const QString& key);
QString deleteSiteProperties(const QString& productId);

// Modules (modules_<site>). product and position: empty for "ALL".
QString moduleProductIds();
QString modulePositions(const QString& site);
QString moduleListing(const QString& site, const QString& productId, const QString& position, const QString& search);
struct ModuleValues {
    QString position;
    QString title;
    QString titleVisible; // "1" / "0"
    QString content;
    QString productType;
    QString productId;
};
QString insertModule(const QString& site, const ModuleValues& values);
QString updateModule(const QString& site, const QString& key, const ModuleValues& values);
QString deleteModule(const QString& site, const QString& key);
// One product's modules of the site, or (productId empty) every product's.
QString deleteModules(const QString& site, const QString& productId);

// Characteristics (jellemzok).
QString characteristicListing(const QString& productId);
QString characteristicChoices();
struct CharacteristicValues {
    QString productId;
    QString site; // all, hu, sk, cz, none
    bool green = false;
    bool red = false;
    QString title;
    QString value;
};
QString insertCharacteristic(const CharacteristicValues& values);
QString updateCharacteristic(const QString& key, const CharacteristicValues& values);
QString deleteCharacteristic(const QString& key);
QString deleteCharacteristics(const QString& productId);

// Related products.
QString relatedListing(const QString& productId, const QString& column, const QString& search);
QString relatedExists(const QString& productId, const QString& relatedId, const QString& type);
QString insertRelated(const QString& productId, const QString& relatedId, const QString& type, const QString& name);
QString deleteRelated(const QString& key);
QString deleteRelatedAll(const QString& productId);
// The picker: every row of table, optionally searched in column.
QString pickerListing(const QString& table, const QString& column, const QString& search);

// The product grid's column captions, widths and visibility, oldest first.
QString productFieldCaptions();

// Parameters.
QString parameterKeys();
QString parameterListing(const QString& productId);
QString deleteParameters(const QString& productId);
QString insertParameter(const QString& productId, const QString& key, const QString& value);

// Custom-field definitions (custom_fields_<site>).
QString customFieldListing(const QString& site, const QString& search);
QString customFieldNameTaken(const QString& site, const QString& name);
struct CustomFieldValues {
    QString title;
    QString name;
    bool cartAttribute = true;
    QString items;
    QString values;
};
QString insertCustomField(const QString& site, const CustomFieldValues& values);
QString updateCustomField(const QString& site, const QString& key, const CustomFieldValues& values);
QString deleteCustomField(const QString& site, const QString& key);
QString deleteCustomFields(const QString& site);

// Custom fields for categories.
QString categoryProducts(const QString& categoryId);
QString assignedCustomField(const QString& site, const QString& productId, const QString& cfId, const QString& name,
                            bool keyOnly);
QString insertProductCustomField(const QString& cfId, const QString& name, const QString& productId,
                                 const QString& site);
QString deleteProductCustomField(const QString& pcfId);

// A product's blog posts and custom fields.
QString productBlogs(const QString& productId);
QString productBlogExists(const QString& productId, const QString& blogId);
QString insertProductBlog(const QString& blogId, const QString& productId, const QString& title);
QString deleteProductBlog(const QString& key);
QString productCustomFields(const QString& productId);

// Blogs. site: empty for every site.
QString blogListing(const QString& site, const QString& search);
struct BlogValues {
    QString title;
    QString url;
    QString text;
    QString site;
};
QString insertBlog(const BlogValues& values);
QString updateBlog(const QString& key, const BlogValues& values);
QString deleteBlog(const QString& key);
QString deleteBlogs(const QString& site);

} // namespace managers::sql
