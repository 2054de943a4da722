/*
 * Builds the Heureka SK feed, one row of fourteen values per product and then its XML. Each
 * Generate_HeurekaSK_* function reads product fields through the catalogue reader and makes one
 * column. Generate_HeurekaSK_line puts them together in heurekaColumns' order and notes an EAN it
 * had to drop. heurekaLayout turns each table row into a SHOPITEM, deciding per column whether the
 * value is escaped text, a CDATA section, ready markup or left out. heurekask2xml applies that
 * layout to a whole table through tableFeedXml.
 */
#include "export/heureka_generators.h"

#include "categories/main_category.h"
#include "common/text.h"
#include "common/text_ci.h"
#include "components/component_records.h"
#include "export/feed_generators.h"
#include "export/product_lines.h"
#include "model/catalogue_reader.h"
#include "shell/interaction.h"
#include "shell/site_addresses.h"
#include "textgen/dictionary.h"
#include "textgen/naming.h"
#include "textgen/product_sku.h"

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

// One PARAM property: the catalogue column it is read from, the name written in PARAM_NAME, and
// the builder that turns the stored value into display text.
struct Param {
    QString column;
    QString name;
    components::BuildResult (*build)(const QString&); // nullptr: the translated text
};

// The order here fixes both the column order of the one productFields query and the order of the
// PARAM elements. Generate_HeurekaSK_param pairs entry i with row value i, so the two must not
// drift apart.
const QList<Param>& params()
{
    static const QList<Param> list{
        {u"processzor"_s, u"Procesor"_s, components::Build_Processzor},
        {u"kijelzo"_s, u"Displej"_s, components::Build_Kijelzo},
        {u"memoria"_s, u"Pamäť"_s, components::Build_Memory},
        {u"merevlemez"_s, u"HDD"_s, components::Build_Merevlemez},
        {u"grafikus_kartya"_s, u"Grafická karta"_s, components::build_GCard},
        {u"optikai_meghajto"_s, u"Optická mechanika"_s, components::Build},
        {u"wifi"_s, u"Wifi"_s, components::Build},
        {u"usb"_s, u"USB"_s, components::Build_Numbered},
        {u"kartyaolvaso"_s, u"Čítačka pamäťových kariet"_s, components::Build},
        {u"hdmi"_s, u"HDMI"_s, components::Build},
        {u"vga"_s, u"VGA - D-SUB"_s, components::Build},
        {u"webkamera"_s, u"Webkamera"_s, components::Build_Numbered},
        {u"bluetooth"_s, u"Bluetooth"_s, components::Build},
        {u"lan"_s, u"Lan"_s, components::Build},
        {u"operacios_rendszer"_s, u"Operačný systém"_s, components::Build_Numbered},
        {u"garancia"_s, u"Záruka"_s, nullptr},
    };
    return list;
}

// The columns written as escaped text rather than as CDATA sections in heurekaLayout.
const QStringList& plainColumns()
{
    static const QStringList columns{u"PRICE_VAT"_s, u"MANUFACTURER"_s, u"DELIVERY_DATE"_s, u"EAN"_s};
    return columns;
}

// An empty text passes, so heurekaEanProblem checks the length before calling this.
bool digitsOnly(const QString& text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

const QStringList& heurekaColumns()
{
    // The order must match the values list built in Generate_HeurekaSK_line, since a row is
    // matched to these names by position.
    static const QStringList columns{u"ITEM_ID"_s,  u"PRODUCTNAME"_s,  u"PRODUCT"_s,       u"DESCRIPTION"_s,
                                     u"URL"_s,      u"IMGURL"_s,       u"IMGURL_ALTERNATIVE"_s, u"PRICE_VAT"_s,
                                     u"PARAM"_s,    u"MANUFACTURER"_s, u"CATEGORYTEXT"_s,  u"DELIVERY_DATE"_s,
                                     u"DELIVERY"_s, u"EAN"_s};
    return columns;
}

// The accessories (value 3) come before the extra note (value 2) in the call to nameAddition, the
// reverse of the query's order.
QString Generate_HeurekaSK_product(model::CatalogueReader& reader, const QString& id, const QString& site)
{
    const model::FieldsLookup row = reader.productFields(
        id, {u"gyarto"_s, u"tipusmegnevezes"_s, u"extra_mezo"_s, u"kiegeszitok"_s});
    return row.value(0) + u' ' + row.value(1) + u" - "_s + textgen::Termeknev_generator(reader, id, site)
        + textgen::nameAddition(reader, row.value(3), row.value(2), site);
}

// A Grando-only product gets the site's bare address. Otherwise the result is base + "/" +
// translated category URL + "/" + slug + "-cena" + the tracking query carrying the SKU. The "/" is
// added only when the base lacks one, so no "//" appears.
QString Generate_HeurekaSK_url(LineSources& sources, const QString& id, const QString& site)
{
    if (IsOnlyForGrando(sources.reader, id))
        return common::asciiLower(feedUrl(shell::GetSiteURL(site)));
    QString base = shell::GetSiteURL(site);
    if (!base.endsWith(u'/'))
        base += u'/';
    const QString sku = textgen::Generate_product_sku(sources.reader, id, site);
    const QString category = textgen::GetTranslation(
        sources.reader, categories::GetCategoryURL(QString(), categories::GetMainCategory(sources.categories, id)),
        site);
    // Encoded before the whole is lower-cased, so its escapes read like the tracking
    // query's.
    return common::asciiLower(feedUrl(base + category + u'/' + Generate_slug(sources.reader, id, site)
                                      + u"-cena"_s + trackingQuery(u"heureka"_s, sku)));
}

// Only a price with exactly one digit after the point gets padded: "529.9" → "529,90", "529.95" →
// "529,95", "529" → "529".
QString heurekaPriceVat(const QString& price)
{
    QString text = price;
    const qsizetype point = text.indexOf(u'.');
    if (point >= 0 && point == text.size() - 2)
        text += u'0';
    return text.replace(u'.', u',');
}

// Every property is read in one query. A product that is not found gives an empty string, and
// heurekaLayout then writes no PARAM at all. A builder's result falls back to the stored text
// through textOr; the warranty, which has no builder, is translated instead.
QString Generate_HeurekaSK_param(model::CatalogueReader& reader, const QString& id, const QString& site)
{
    QStringList columns;
    for (const Param& param : params())
        columns.append(param.column);
    const model::FieldsLookup row = reader.productFields(id, columns);
    if (!row.found())
        return {};
    QString elements;
    for (qsizetype i = 0; i < params().size(); ++i) {
        const Param& param = params().at(i);
        const QString stored = row.value(i);
        const QString value = param.build ? param.build(stored).textOr(stored)
                                          : textgen::GetTranslation(reader, stored, site);
        // The service refuses a PARAM without a value: the property is left out.
        if (common::trim(withoutXmlForbidden(value)).isEmpty())
            continue;
        elements += u"<PARAM><PARAM_NAME>"_s + cdataSection(param.name) + u"</PARAM_NAME><VAL>"_s
            + cdataSection(value) + u"</VAL></PARAM>"_s;
    }
    return elements;
}

// The checks run on fragments of the translated name in this order, so a name matching "stoln" is
// never tested against "noteb". For example, "Notebooky" with "Acer" gives "Heureka.sk |
// Elektronika | Počítače a kancelária | Notebooky | Acer". Desktops get no manufacturer level.
QString heurekaCategoryText(const QString& translatedMain, const QString& manufacturer)
{
    const QString root = QString::fromUtf16(heurekaCategoryRoot) + u" | Elektronika | Počítače a kancelária"_s;
    if (common::containsCI(translatedMain, u"stoln"))
        return root + u" | Stolné počítače"_s;
    if (common::containsCI(translatedMain, u"noteb"))
        return root + u" | Notebooky | "_s + manufacturer;
    if (common::containsCI(translatedMain, u"tablet"))
        return root + u" | Tablet | "_s + manufacturer;
    return root + u" | "_s + translatedMain + u" | "_s + manufacturer;
}

QString Generate_HeurekaSK_categorytext(LineSources& sources, const QString& id, const QString& site)
{
    const QString main = textgen::GetTranslation(sources.reader, categories::GetMainCategory(sources.categories, id),
                                                 site);
    return heurekaCategoryText(main, Generate_Arukereso_manufacturer(sources.reader, id, site));
}

// For example, "12345" gives a message, while "" and "12345678" give none.
QString heurekaEanProblem(const QString& ean)
{
    if (ean.isEmpty() || ((ean.size() == 8 || ean.size() == 13) && digitsOnly(ean)))
        return {};
    return u"EAN \""_s + ean + u"\" is not 8 or 13 digits; left out"_s;
}

// An EAN with a problem is cleared after its note is kept, so the layout writes no EAN element for
// it. Slashes in the SKU become "-". The second picture's address is the first's with "-01-" made
// "-02-".
HeurekaLine Generate_HeurekaSK_line(LineSources& sources, const QString& id, const QString& site,
                                    const QString& currentPrice)
{
    model::CatalogueReader& reader = sources.reader;
    reader.interaction().pump();
    const QString image = Generate_Arukereso_image_url(reader, id, site);
    QString ean = Generate_HeurekaSK_ean(reader, id, site);
    QStringList notes;
    if (const QString problem = heurekaEanProblem(ean); !problem.isEmpty()) {
        notes.append(problem);
        ean.clear();
    }
    return {{QString(textgen::Generate_product_sku(reader, id, site)).replace(u'/', u'-'),
            Generate_Argep_item_number(reader, id, site),
            Generate_HeurekaSK_product(reader, id, site),
            Generate_product_s_desc(reader, id, site),
            Generate_HeurekaSK_url(sources, id, site),
            image,
            QString(image).replace(u"-01-"_s, u"-02-"_s),
            heurekaPriceVat(currentPrice),
            Generate_HeurekaSK_param(reader, id, site),
            Generate_Arukereso_manufacturer(reader, id, site),
            Generate_HeurekaSK_categorytext(sources, id, site),
            u"3"_s,
            u"<DELIVERY_ID>UPS</DELIVERY_ID><DELIVERY_PRICE>4,40</DELIVERY_PRICE>"
            u"<DELIVERY_PRICE_COD>4,40</DELIVERY_PRICE_COD>"_s,
            ean},
            notes};
}

// The lambda's nullopt means that no element is written for that column.
const XmlFeedLayout& heurekaLayout()
{
    static const XmlFeedLayout layout{
        u"SHOP"_s, u"SHOPITEM"_s, [](const QString& column, const QString& value) -> std::optional<QString> {
            // PARAM holds its elements whole; an item without one, or without an EAN,
            // leaves the element out (an empty one is refused).
            if (column == u"PARAM"_s)
                return value.isEmpty() ? std::nullopt : std::optional<QString>(value);
            if (column == u"EAN"_s && value.isEmpty())
                return std::nullopt;
            // DELIVERY already holds its child elements, so it is passed on as it is, without
            // going through xmlText or cdataSection.
            if (column == u"DELIVERY"_s)
                return xmlElement(column, value);
            return xmlElement(column, plainColumns().contains(column) ? xmlText(value) : cdataSection(value));
        }};
    return layout;
}

// Each row of the table becomes one SHOPITEM, laid out by heurekaLayout.
QStringList heurekask2xml(const workbook::Table& table)
{
    return tableFeedXml(table, heurekaLayout());
}

} // namespace exporting
