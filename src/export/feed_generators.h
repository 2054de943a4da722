#pragma once

#include <functional>
#include <optional>

#include <QString>
#include <QStringList>

#include "pricing/price_calculation.h"
#include "workbook/workbook_writer.h"

namespace model {
class CatalogueReader;
struct FieldsLookup;
}
namespace categories {
class CategoryReader;
}

// The columns the price-comparison feeds share: each takes the run's readers, a product
// id and the site's language code, and reads what it needs through them.
namespace exporting {

struct LineSources;

// `gyarto`, trimmed; empty when there is no product.
QString Generate_Arukereso_manufacturer(model::CatalogueReader& reader, const QString& id, const QString& site);
// tipusmegnevezes + " - " + the component summary, then ", " and the accessories (";"
// as ",") when there are any; " - " when there is no product.
QString Generate_Arukereso_name(model::CatalogueReader& reader, const QString& id, const QString& site);
// The gross price with the fixed price, or why there is none.
pricing::PriceResult Generate_Arukereso_price(model::CatalogueReader& reader, const QString& id,
                                              const QString& site);
// A URL as the services fetch it: a blank, a control character, '"', '<', '>', '\',
// '^', '`', '{', '|', '}' and every character beyond ASCII (as UTF-8) are written %XX,
// and so is a '%' that does not start a %XX escape; escapes made earlier stay as they
// are. Every URL a feed writes goes through it; the picture files keep their names
// (the shop's server reads "%20" back as the blank).
QString feedUrl(const QString& url);
// The site's address + "/images/stories/virtuemart/product/" + the full image's name,
// as a feed URL.
QString Generate_Arukereso_image_url(model::CatalogueReader& reader, const QString& id, const QString& site);
// trimmed gyarto + " " + trimmed tipusmegnevezes; empty when there is no product.
QString Generate_Argep_item_number(model::CatalogueReader& reader, const QString& id, const QString& site);
// `product_number` as stored.
QString Generate_Arukereso_product_number(model::CatalogueReader& reader, const QString& id,
                                          const QString& site);

// The product page with the tracking query of a service ("arukereso", "argep",
// "shopmania", "olcsobbat", "grando"): base + category segment + "/" + slug + "-elado"
// + query, as a feed URL.
QString feedProductUrl(LineSources& sources, const QString& id, const QString& site, const QString& source);
inline QString Generate_Arukereso_product_url(LineSources& sources, const QString& id, const QString& site)
{
    return feedProductUrl(sources, id, site, QStringLiteral("arukereso"));
}
// "/?utm_source=" + source + "&utm_medium=" + machine name + "&utm_campaign=konverzio".
// The machine name (the SKU with "/" as "-", lower case) is percent-encoded, so a
// blank, "&" or "#" in a serial or maker stays inside the value.
QString trackingQuery(const QString& source, const QString& sku);

// The service's description: the style block, the toggle script, then the storefront
// description with the article links opening inside the service's page, description
// pictures loaded from the shop and runs of blanks collapsed.
QString Generate_Arukereso_description(LineSources& sources, const QString& id, const QString& site);
// The parts of it, for the feeds that put them together otherwise.
QString feedStyleBlock();
QString feedDescriptionText(const QString& storefrontDescription, const QString& site);

// The warranty in months as the Olcsóbbat table wants it: the first word of `garancia`.
QString Generate_Olcsobbat_warranty(model::CatalogueReader& reader, const QString& id, const QString& site);

// `published` read as a flag; no product or a failed read counts as not published.
bool isPublished(const model::FieldsLookup& published);

// Makes a value safe inside a CDATA section: characters XML does not allow are dropped
// and "]]>" is split across two sections. Ordinary values come back unchanged.
QString cdataSection(const QString& value);
// The characters XML 1.0 allows (tab, line feed, carriage return, and the rest above
// the control characters, without lone surrogates, U+FFFE and U+FFFF).
QString withoutXmlForbidden(const QString& value);
// "&", "<" and ">" as entities, forbidden characters dropped.
QString xmlText(const QString& value);

// A table feed's column in its XML record: the element with its content (a CDATA
// section, escaped text or markup made by the feed); nullopt leaves the column out.
using XmlCell = std::function<std::optional<QString>(const QString& column, const QString& value)>;
// "<name>" + content + "</name>".
QString xmlElement(const QString& name, const QString& content);
// How a table feed is written as XML: the declaration, the root, a record per data row
// with an element per column on its own line (indented by two tabs, the record by one),
// the record's fixed closing lines, then the root's end.
struct XmlFeedLayout {
    QString root;
    QString record;
    XmlCell cell;
    QStringList recordEnd = {};
};
// The lines before the first record, of one record (header: the column names), and the
// last line; written one after the other as the rows come, they make the file.
QStringList xmlFeedHead(const XmlFeedLayout& layout);
QStringList xmlFeedRecord(const XmlFeedLayout& layout, const QStringList& header, const QStringList& row);
QString xmlFeedTail(const XmlFeedLayout& layout);
// A whole table feed (row 0 the column names) as the lines of its XML file.
QStringList tableFeedXml(const workbook::Table& table, const XmlFeedLayout& layout);

} // namespace exporting
