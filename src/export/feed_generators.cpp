/*
 * Produces the text of feed fields from catalogue rows: names, maker, prices, image and product
 * URLs with a tracking query, descriptions rewritten for the services, and the warranty. It also
 * provides the XML pieces that the exporters either stream record by record or assemble from a
 * table. Most generators read through reader.productFields and return an empty string, or " - "
 * for the name, when the product is not found. URLs pass through feedUrl, which percent-encodes
 * every byte that may not stand and keeps existing escapes. The XML helpers first drop characters
 * that XML 1.0 does not allow, then either escape the text or wrap it in CDATA.
 */
#include "export/feed_generators.h"

#include <algorithm>

#include <QUrl>

#include "categories/main_category.h"
#include "common/numeric.h"
#include "common/text.h"
#include "common/text_ci.h"
#include "export/product_lines.h"
#include "model/catalogue_reader.h"
#include "shell/site.h"
#include "shell/site_addresses.h"
#include "textgen/description.h"
#include "textgen/html_helpers.h"
#include "textgen/naming.h"
#include "textgen/product_sku.h"

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

QString withSlash(const QString& base)
{
    return base.endsWith(u'/') ? base : base + u'/';
}

// The article link as the service shows it: inside its own page, in a new window.
QString serviceArticleLink(const QString& lead, const QString& path, const QString& linkText, const QString& closing)
{
    return u"<br /><br />"_s + lead + u' ' + u"<a href=\""_s + shell::GetSiteURL(shell::Site::hu.code()) + u'/' + path
        + u"?tmpl=component\" target=\"_blank\">"_s + linkText + u"</a>"_s + closing;
}

// The Char production of XML 1.0: tab, LF, CR and the ranges listed. Everything else, including
// U+FFFE and U+FFFF, is refused.
bool allowedInXml(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

QString Generate_Arukereso_manufacturer(model::CatalogueReader& reader, const QString& id, const QString&)
{
    const model::FieldsLookup row = reader.productFields(id, {u"gyarto"_s});
    return row.found() ? common::trim(row.value(0)) : QString();
}

// Example: type "T1", generated name "N" and accessories phrase "P" give "T1 - N, P". Without
// accessories the result is "T1 - N".
QString Generate_Arukereso_name(model::CatalogueReader& reader, const QString& id, const QString& site)
{
    const model::FieldsLookup row = reader.productFields(id, {u"tipusmegnevezes"_s, u"kiegeszitok"_s});
    if (!row.found())
        return u" - "_s;
    QString name = row.value(0) + u" - "_s + textgen::Termeknev_generator(reader, id, site);
    const QString accessories = textgen::accessoriesPhrase(row.value(1));
    if (!accessories.isEmpty())
        name += u", "_s + accessories;
    return name;
}

pricing::PriceResult Generate_Arukereso_price(model::CatalogueReader& reader, const QString& id, const QString& site)
{
    return pricing::Generate_price_with_tax(reader, id, site, true, false);
}

// Works on UTF-8 bytes. Example: "a b%20c%zz" becomes "a%20b%20c%25zz", and "é" becomes "%C3%A9".
// The result is all ASCII, so fromLatin1 does not change it.
QString feedUrl(const QString& url)
{
    const auto isHex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };
    const auto mayStand = [](unsigned char c) {
        return c > 0x20 && c < 0x7F && !QByteArrayView("\"<>\\^`{|}").contains(char(c));
    };
    const QByteArray bytes = url.toUtf8();
    QByteArray out;
    out.reserve(bytes.size() + 16);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes.at(i));
        // A '%' stays only when two hex digits follow within the string. Any other '%' is itself
        // escaped as %25.
        const bool startsEscape =
            c == '%' && i + 2 < bytes.size() && isHex(bytes.at(i + 1)) && isHex(bytes.at(i + 2));
        if (c == '%' ? startsEscape : mayStand(c)) {
            out += char(c);
        } else {
            static constexpr char digits[] = "0123456789ABCDEF";
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 0xF];
        }
    }
    return QString::fromLatin1(out);
}

QString Generate_Arukereso_image_url(model::CatalogueReader& reader, const QString& id, const QString& site)
{
    return feedUrl(withSlash(shell::GetSiteURL(site)) + u"images/stories/virtuemart/product/"_s
                   + Generate_product_full_image(reader, id, site));
}

// Example: maker " X " and type "T1" give "X T1". A product that is not found gives an empty
// string rather than a lone space.
QString Generate_Argep_item_number(model::CatalogueReader& reader, const QString& id, const QString&)
{
    const model::FieldsLookup row = reader.productFields(id, {u"gyarto"_s, u"tipusmegnevezes"_s});
    return row.found() ? common::trim(row.value(0)) + u' ' + common::trim(row.value(1)) : QString();
}

// Returned untrimmed, unlike the maker and warranty fields.
QString Generate_Arukereso_product_number(model::CatalogueReader& reader, const QString& id, const QString&)
{
    const model::FieldsLookup row = reader.productFields(id, {u"product_number"_s});
    return row.found() ? row.value(0) : QString();
}

// Example: source "argep" and sku "AB/12" give
// "/?utm_source=argep&utm_medium=ab-12&utm_campaign=konverzio". Only the machine value is
// percent-encoded; source is inserted as it is.
QString trackingQuery(const QString& source, const QString& sku)
{
    const QString machine = common::asciiLower(QString(sku).replace(u'/', u'-'));
    // The template as the shops' statistics know it; only the value is encoded.
    QString query = u"/?utm_source="_s + source + u"&utm_medium=<gepnev>&utm_campaign=konverzio"_s;
    return query.replace(u"<gepnev>"_s, QString::fromLatin1(QUrl::toPercentEncoding(machine)));
}

QString feedProductUrl(LineSources& sources, const QString& id, const QString& site, const QString& source)
{
    const QString sku = textgen::Generate_product_sku(sources.reader, id, site);
    const QString main = categories::GetMainCategory(sources.categories, id);
    // feedUrl runs over the whole address. The escapes in the query survive because each '%' there
    // is followed by two hex digits.
    return feedUrl(withSlash(shell::GetSiteURL(site)) + categories::GetCategoryURL(QString(), main) + u'/'
                   + Generate_slug(sources.reader, id, site) + u"-elado"_s + trackingQuery(source, sku));
}

// Each rule becomes "selector { declarations }", all joined inside one style element with no line
// breaks. Four td selectors share the two cell declarations.
QString feedStyleBlock()
{
    const QString cell1 = u"border-style: solid; border-color: black; border-top-width: 0px; border-left-width: 0px; "
                          u"border-right-width: 0px; border-bottom-width: 0px;"_s;
    const QString cell2 = u"border-style: solid; border-color: black; border-top-width: 0px; border-left-width: 1px; "
                          u"border-right-width: 0px; border-bottom-width: 0px;"_s;
    const std::pair<QString, QString> rules[] = {
        {u"#megnevezes"_s, u"display: table-cell; width: 135px; clear: none; background-color: #333;"_s},
        {u"#megnevezes_szoveg"_s,
         u"font-size: 12px; line-height: 15px; color: #ccc; width: 135px; margin-left: 5px; font-family: 'Federo', "
         u"Arial, sans-serif;"_s},
        {u"#leiras"_s, u"display: table-cell; clear: none; width: auto;"_s},
        {u"#leiras_szoveg"_s,
         u"font-size: 14px; color: #686868; text-align: justify; margin-left: 15px; font-family: 'Federo', Arial, "
         u"sans-serif; line-height: 16px;"_s},
        {u"#sor"_s, u"display: block; width: 100%; border-width: 1px; border-top-style: solid;"_s},
        {u"#item_detail_text"_s,
         u"font-size: 12px; line-height: 15px; margin-left: 15px; font-family: 'Federo', Arial, sans-serif;"_s},
        {u".table_main_custom"_s,
         u"width: 400px; margin-left: 15px; margin-bottom: 5px; display: none; border-top-width: 2px; "
         u"border-left-width: 2px; border-right-width: 1px; border-bottom-width: 1px; border-style: solid; "
         u"border-color: black;"_s},
        {u"#table_th_custom1"_s,
         u"width: 150px; background-color: #151515; font-color: #fff; border-style: solid; border-color: black; "
         u"border-top-width: 0px; border-left-width: 0px; border-right-width: 0px; border-bottom-width: 1px;"_s},
        {u"#table_th_custom2"_s,
         u"width: 250px; background-color: #151515; font-color: #fff; border-style: solid; border-color: black; "
         u"border-top-width: 0px; border-left-width: 1px; border-right-width: 0px; border-bottom-width: 1px;"_s},
        {u"#item_item_text"_s,
         u"font-size: 14px; text-align: justify; margin-left: 15px; font-family: 'Federo', Arial, sans-serif; "
         u"line-height: 16px;"_s},
        {u"#table_td_custom1"_s, cell1},
        {u"#table_td_custom2"_s, cell2},
        {u"#table_td_custom3"_s, cell1},
        {u"#table_td_custom4"_s, cell2},
    };
    QString block = u"<style type=\"text/css\">"_s;
    for (const auto& [selector, declarations] : rules)
        block += selector + u" { "_s + declarations + u" }"_s;
    return block + u"</style>"_s;
}

// Replaces the article paragraphs and the image folder path, wherever they appear regardless of
// ASCII case. Each match found is replaced, taking the leftmost first, and then runs of spaces are
// collapsed.
QString feedDescriptionText(const QString& storefrontDescription, const QString& site)
{
    using textgen::ArticleLink;
    // The replacements, their search texts folded once; none of them makes or breaks a
    // match of another, so one pass over the page does them all in order.
    struct Rule {
        QString folded;
        QString by;
    };
    // Built once for the whole program. The search texts are folded with asciiUpper, the same
    // function that folds the page.
    static const QList<Rule> links = [] {
        const std::pair<ArticleLink, QString> variants[] = {
            {ArticleLink::Processor,
             serviceArticleLink(u"A laptop processzorok teljesítményérõl szóló összefoglalót "_s,
                                u"laptop-processzor"_s, u"itt"_s, u" tekintheti meg"_s)},
            {ArticleLink::HardDisks,
             serviceArticleLink(u"A laptop winchester-rõl szóló összefoglaló leírást "_s, u"laptop-winchester"_s,
                                u"itt"_s, u" tekintheti meg"_s)},
            {ArticleLink::GraphicsCards,
             serviceArticleLink(u"A laptop grafikus kártyák összehasonlító elemzését "_s, u"grafikus-kartyak"_s,
                                u"itt"_s, u" tekintheti meg."_s)},
            {ArticleLink::Windows,
             serviceArticleLink(u"Amennyiben szeretne többet megtudni a Windows 8 -ról, úgy tekintse meg "_s,
                                u"blog/77-10-ok-windows-8"_s, u"cikkünket"_s, QString())},
        };
        QList<Rule> rules;
        for (const auto& [link, variant] : variants)
            rules.append({common::asciiUpper(textgen::articleParagraph(link)), variant});
        return rules;
    }();
    QList<Rule> rules = links;
    // Added on every call because the image base depends on the site.
    rules.append({u"IMAGES/LEIRAS/"_s, shell::GetSiteURL(site) + u"/images/leiras/"_s});

    const QString& text = storefrontDescription;
    // Matches are found in folded but sliced out of text, which relies on folded keeping text's
    // length and positions.
    const QString folded = common::asciiUpper(text);
    QList<qsizetype> next;
    for (const Rule& rule : rules)
        next.append(folded.indexOf(rule.folded));
    QString replaced;
    replaced.reserve(text.size() + 1024);
    qsizetype copied = 0;
    for (;;) {
        // Picks the rule with the earliest next match. On a tie the lower rule index wins, because
        // the comparison is strict.
        qsizetype which = -1;
        for (qsizetype r = 0; r < rules.size(); ++r) {
            if (next.at(r) >= 0 && (which < 0 || next.at(r) < next.at(which)))
                which = r;
        }
        if (which < 0)
            break;
        const qsizetype at = next.at(which);
        replaced += QStringView(text).sliced(copied, at - copied);
        replaced += rules.at(which).by;
        copied = at + rules.at(which).folded.size();
        // Only rules whose stored match starts before copied are searched again, from copied
        // onwards. A match that overlapped a replaced one is dropped this way.
        for (qsizetype r = 0; r < rules.size(); ++r) {
            if (next.at(r) >= 0 && next.at(r) < copied)
                next[r] = folded.indexOf(rules.at(r).folded, copied);
        }
    }
    replaced += QStringView(text).sliced(copied);

    // Runs of blanks become one blank.
    QChar* out = replaced.data();
    const QChar* end = out + replaced.size();
    QChar* kept = out;
    for (const QChar* c = out; c != end; ++c) {
        if (*c == u' ' && kept != out && kept[-1] == u' ')
            continue;
        *kept++ = *c;
    }
    replaced.truncate(kept - out);
    return replaced;
}

QString Generate_Arukereso_description(LineSources& sources, const QString& id, const QString& site)
{
    // Made through sharedDescriptionText under the key "feed description", so every feed in a pass
    // can use the same text for a product and site.
    return sharedDescriptionText(sources, u"feed description"_s, id, site, [&]() -> QString {
        return feedStyleBlock() + textgen::toggleScript() + feedDescriptionText(storefrontDescription(sources, id, site), site);
    });
}

// Example: "24 hónap" gives "24". A missing or empty field gives an empty string.
QString Generate_Olcsobbat_warranty(model::CatalogueReader& reader, const QString& id, const QString&)
{
    const model::FieldsLookup row = reader.productFields(id, {u"garancia"_s});
    const QString warranty = row.found() ? common::trim(row.value(0)) : QString();
    // The filter's value is the first word + " hónap"; the service takes the number alone.
    return common::trim(warranty.section(u' ', 0, 0));
}

// A product that is not found counts as unpublished.
bool isPublished(const model::FieldsLookup& published)
{
    return published.found() && common::StrToBool(published.value(0));
}

QString withoutXmlForbidden(const QString& value)
{
    const auto ordinary = [](QChar c) {
        return (c.unicode() >= 0x20 || c == u'\t' || c == u'\n' || c == u'\r') && !c.isSurrogate()
            && c.unicode() < 0xFFFE;
    };
    // Quick pass: if nothing needs removing, the value is returned unchanged. Any surrogate at all
    // sends the value through the slow loop.
    if (std::all_of(value.cbegin(), value.cend(), ordinary))
        return value;
    QString result;
    result.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A high surrogate followed by a low one is kept as a pair; such a pair is always inside
        // the allowed 0x10000–0x10FFFF range. A lone surrogate is dropped.
        if (c.isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate()) {
            result.append(c);
            result.append(value.at(++i));
        } else if (!c.isSurrogate() && allowedInXml(c.unicode())) {
            result.append(c);
        }
    }
    return result;
}

QString cdataSection(const QString& value)
{
    QString text = withoutXmlForbidden(value);
    if (text.contains(u']')) // seldom there: the long search only then
        text.replace(u"]]>"_s, u"]]]]><![CDATA[>"_s);
    return u"<![CDATA["_s + text + u"]]>"_s;
}

QString xmlText(const QString& value)
{
    QString text = withoutXmlForbidden(value);
    // '&' is replaced first, so the '&' in the entities added next is not escaped a second time.
    text.replace(u'&', u"&amp;"_s);
    text.replace(u'<', u"&lt;"_s);
    text.replace(u'>', u"&gt;"_s);
    return text;
}

QString xmlElement(const QString& name, const QString& content)
{
    return u'<' + name + u'>' + content + u"</"_s + name + u'>';
}

QStringList xmlFeedHead(const XmlFeedLayout& layout)
{
    return {u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>"_s, u'<' + layout.root + u'>'};
}

// row.value(c) gives an empty string for a row shorter than the header. A column for which the
// cell function returns nullopt produces no element.
QStringList xmlFeedRecord(const XmlFeedLayout& layout, const QStringList& header, const QStringList& row)
{
    QStringList lines{u"\t<"_s + layout.record + u'>'};
    for (qsizetype c = 0; c < header.size(); ++c) {
        if (const std::optional<QString> element = layout.cell(header.at(c), row.value(c)))
            lines.append(u"\t\t"_s + *element);
    }
    lines.append(layout.recordEnd);
    lines.append(u"\t</"_s + layout.record + u'>');
    return lines;
}

QString xmlFeedTail(const XmlFeedLayout& layout)
{
    return u"</"_s + layout.root + u'>';
}

// Row 0 supplies the names and every later row becomes one record. An empty table gives only the
// head and the tail.
QStringList tableFeedXml(const workbook::Table& table, const XmlFeedLayout& layout)
{
    QStringList lines = xmlFeedHead(layout);
    const QStringList header = table.value(0);
    for (qsizetype r = 1; r < table.size(); ++r)
        lines.append(xmlFeedRecord(layout, header, table.at(r)));
    lines.append(xmlFeedTail(layout));
    return lines;
}

} // namespace exporting
