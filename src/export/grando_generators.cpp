/*
 * Builds the Grando feed: one product's ten column values and the XML that a finished table of
 * such lines becomes. Generate_Grando_line gathers the values: name, id, prices, link, warranty,
 * maker, image and a category number. The prices get four percent added and a "90" ending. The
 * category number comes from a per-manufacturer rule table, matched case-insensitively against the
 * product's main category and its third-level category (the series). grando2xml writes each row as
 * CDATA elements under products/product, turning the warranty text into a code on the way.
 */
#include "export/grando_generators.h"

#include "categories/category_reader.h"
#include "categories/main_category.h"
#include "common/text.h"
#include "common/text_ci.h"
#include "export/feed_generators.h"
#include "export/product_lines.h"
#include "model/catalogue_reader.h"
#include "pricing/price_calculation.h"
#include "shell/site_addresses.h"
#include "textgen/naming.h"
#include "textgen/product_sku.h"

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

// One step of a manufacturer's rules: when the main category contains `main` and the
// series contains `series` (an empty word always matches) the number is taken.
struct CategoryStep {
    const char16_t* main;
    const char16_t* series;
    const char16_t* number;
};

// One manufacturer's steps, tried in list order; the maker word only has to be contained in the
// product's manufacturer text.
struct MakerRules {
    const char16_t* maker;
    QList<CategoryStep> steps;
};

const QList<MakerRules>& categoryRules()
{
    // Built once; static local initialisation is thread-safe, so helper threads may reach it at
    // the same time.
    static const QList<MakerRules> rules{
        {u"acer",
         {{u"laptop", u"", u"9602"},
          {u"laptop", u"aspire", u"9597"},
          {u"laptop", u"timeline", u"9598"},
          {u"laptop", u"travelmate", u"9600"},
          {u"laptop", u"extensa", u"11002"},
          {u"minden egyben", u"", u"9310"},
          {u"netbook", u"", u"9599"},
          {u"tablet", u"", u"9945"},
          {u"tablet", u"honeycomb", u"9944"},
          {u"tablet", u"iconia", u"9943"},
          {u"tablet", u"travelmate", u"9946"}}},
        {u"apple",
         {{u"laptop", u"", u"9606"},
          {u"laptop", u"macbook", u"9604"},
          {u"laptop", u"macbook air", u"9605"},
          {u"laptop", u"macbook pro", u"9607"},
          {u"laptop", u"powerbook", u"9603"},
          {u"laptop", u"ibook", u"11003"},
          {u"minden egyben", u"", u"9305"},
          {u"minden egyben", u"imac", u"9308"},
          {u"tablet", u"", u"9421"}}},
        {u"asus",
         {{u"laptop", u"", u"9609"},
          {u"laptop", u"a", u"11495"},
          {u"laptop", u"g", u"9613"},
          {u"laptop", u"k", u"9612"},
          {u"laptop", u"n", u"9611"},
          {u"laptop", u"p", u"11496"},
          {u"laptop", u"u", u"9614"},
          {u"laptop", u"x", u"9608"},
          {u"minden egyben", u"", u"9313"},
          {u"netbook", u"eee", u"9610"},
          {u"tablet", u"", u"9425"}}},
        {u"toshiba",
         {{u"", u"", u"9641"},
          {u"laptop", u"portege", u"9646"},
          {u"laptop", u"qosmio", u"9642"},
          {u"laptop", u"satellite", u"9644"},
          {u"laptop", u"tecra", u"9643"},
          {u"tablet", u"", u"9435"},
          {u"tablet", u"folio", u"9951"}}},
        {u"sony", {{u"", u"", u"1550"}, {u"tablet", u"", u"9420"}}},
        {u"hp",
         {{u"laptop", u"", u"9626"},
          {u"laptop", u"elitebook", u"10988"},
          {u"laptop", u"envy", u"9629"},
          {u"laptop", u"pavilion", u"9627"},
          {u"laptop", u"probook", u"10989"},
          {u"laptop", u"compaq", u"9630"},
          {u"minden egyben", u"", u"9330"},
          {u"minden egyben", u"compaq", u"9324"},
          {u"minden egyben", u"elite", u"9327"},
          {u"minden egyben", u"pavilion", u"9329"},
          {u"minden egyben", u"pro", u"9326"},
          {u"minden egyben", u"vectra", u"9328"},
          {u"minden egyben", u"workstation", u"9325"},
          {u"netbook", u"mini", u"9628"},
          {u"tablet", u"", u"9954"},
          {u"tablet", u"touchpad", u"9953"},
          {u"tablet", u"touchsmart", u"9955"}}},
        {u"msi",
         {{u"laptop", u"", u"9635"},
          {u"laptop", u"c", u"9639"},
          {u"laptop", u"f", u"9637"},
          {u"laptop", u"g", u"9636"},
          {u"laptop", u"x", u"9638"},
          {u"minden egyben", u"", u"9341"},
          {u"minden egyben", u"hetis", u"9340"},
          {u"minden egyben", u"titan", u"9339"},
          {u"minden egyben", u"wind", u"9338"},
          {u"netbook", u"wind", u"9640"},
          {u"tablet", u"", u"9420"}}},
        {u"dell",
         {{u"laptop", u"", u"9616"},
          {u"laptop", u"alienware", u"9621"},
          {u"laptop", u"inspiron", u"9615"},
          {u"laptop", u"latitude", u"9620"},
          {u"laptop", u"precision", u"11179"},
          {u"laptop", u"vostro", u"9619"},
          {u"laptop", u"xps", u"9617"},
          {u"laptop", u"studio", u"9618"},
          {u"minden egyben", u"", u"9318"},
          {u"minden egyben", u"optiplex", u"9336"},
          {u"minden egyben", u"precision", u"9317"},
          {u"minden egyben", u"vostro", u"9316"},
          {u"tablet", u"", u"9426"}}},
        {u"google", {{u"tablet", u"", u"9426"}}},
        {u"lenovo",
         {{u"", u"", u"425"},
          {u"laptop", u"", u"9631"},
          {u"laptop", u"essential", u"9632"},
          {u"laptop", u"ideapad", u"9633"},
          {u"laptop", u"thinkpad", u"9634"},
          {u"minden egyben", u"", u"9335"},
          {u"minden egyben", u"thinkcentre", u"9332"},
          {u"minden egyben", u"desktop", u"9334"},
          {u"minden egyben", u"mini", u"9333"},
          {u"tablet", u"", u"9430"}}},
        {u"packard bell",
         {{u"", u"", u"10082"},
          {u"laptop", u"", u"10082"},
          {u"tablet", u"", u"11147"},
          {u"tablet", u"prestigio", u"9991"}}},
        {u"samsung", {{u"", u"", u"8296"}, {u"tablet", u"galaxy", u"9434"}}},
        {u"schenker", {{u"", u"", u"424"}, {u"tablet", u"", u"9420"}}},
        {u"yarvik", {{u"", u"", u"9420"}}},
    };
    return rules;
}

bool has(const QString& text, const char16_t* word)
{
    const QStringView needle(word);
    // An empty word matches anything. Single letters such as asus's "g" match any series that
    // contains that letter anywhere.
    return needle.isEmpty() || common::containsCI(text, needle);
}

bool wholeNumber(const QString& text, qint64* value)
{
    // Only plain ASCII digits pass: "", "-5", "1 200" and "12.5" are all rejected.
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    // A run of digits too long for qint64 fails here, so the caller keeps its text unchanged.
    bool ok = false;
    *value = text.toLongLong(&ok);
    return ok;
}

// The product is in the level-0 "Ultrabook" category (the first of that name).
bool isUltrabook(categories::CategoryReader& reader, const QString& id)
{
    // A failed read of either table means the product is treated as not an ultrabook.
    const auto all = reader.allRows(categories::Table::Laptop);
    if (!all)
        return false;
    qint64 ultrabook = -1;
    for (const categories::CategoryRow& row : *all) {
        // Only the first level-0 row of that name counts; any later duplicate is ignored.
        if (row.level == 0 && common::sameTextCI(row.name, u"Ultrabook"_s)) {
            ultrabook = row.id;
            break;
        }
    }
    if (ultrabook < 0)
        return false;
    const auto roots = reader.productRows(id, 0);
    if (!roots)
        return false;
    for (const categories::CategoryRow& row : *roots) {
        if (row.id == ultrabook)
            return true;
    }
    return false;
}

} // namespace

const QStringList& grandoColumns()
{
    // The order must match the values Generate_Grando_line returns, column by column.
    static const QStringList columns{u"name"_s,          u"product_id"_s, u"price"_s,        u"description"_s,
                                     u"page_link"_s,     u"discount_price"_s, u"warrantyf"_s, u"manufacturer"_s,
                                     u"image_url"_s,     u"category"_s};
    return columns;
}

QString Generate_Grando_AddPercent(int percent, const QString& price)
{
    qint64 value = 0;
    // Non-numeric text or anything above 2^53 comes back untouched. At that cap, value × (100 + 4)
    // still stays far inside the qint64 range.
    if (!wholeNumber(price, &value) || value > (qint64(1) << 53))
        return price;
    // Whole-number arithmetic: value × (100 + percent) / 100, halves to the even neighbour.
    const qint64 scaled = value * (100 + percent);
    qint64 result = scaled / 100;
    const qint64 rest = scaled % 100;
    // Example: "12345" gives 12345 × 104 = 1283880, so result 12838 with rest 80. The rest is
    // above 50, so the result rounds up to 12839.
    if (rest > 50 || (rest == 50 && result % 2 != 0))
        ++result;
    const QString digits = QString::number(result);
    // A result below 10 has no two digits to replace: it is given as rounded.
    if (digits.size() < 2)
        return digits;
    // The last two digits are replaced: 12839 becomes "12890".
    return digits.chopped(2) + u"90"_s;
}

QString Get_Category_Number(const QString& manufacturer, const QString& series, const QString& main)
{
    for (const MakerRules& rules : categoryRules()) {
        // The first maker in the table whose word the manufacturer contains decides, even when
        // none of its steps match.
        if (!common::containsCI(manufacturer, QStringView(rules.maker)))
            continue;
        // Every matching step overwrites the number: the last one wins.
        QString number;
        // Example: Apple, series "MacBook Pro 13", main "Laptop". The steps give 9606, then 9604,
        // then 9607; "macbook air", "powerbook" and "ibook" fail. So "9607" wins.
        for (const CategoryStep& step : rules.steps) {
            if (has(main, step.main) && has(series, step.series))
                number = QString::fromUtf16(step.number);
        }
        // Empty when no step of the chosen maker fits, e.g. an acer product whose main category
        // has no step.
        return number;
    }
    return {};
}

QString Generate_Grando_category(LineSources& sources, const QString& id, const QString&)
{
    const model::FieldsLookup row = sources.reader.productFields(id, {u"gyarto"_s});
    // No catalogue row for the product gives an empty category column.
    if (!row.found())
        return {};
    return Get_Category_Number(common::trim(row.value(0)),
                               categories::GetThirdCategory(sources.categories, sources.reader, id),
                               categories::GetMainCategory(sources.categories, id));
}

QString grandoWarrantyCode(const QString& warranty)
{
    // "12" is tested first, so a text containing both "12" and "24" gets 7. Anything without
    // either, including an empty text, gets 9.
    if (warranty.contains(u"12"_s))
        return u"7"_s;
    if (warranty.contains(u"24"_s))
        return u"8"_s;
    return u"9"_s;
}

QString Generate_Grando_warrantyf(model::CatalogueReader& reader, const QString& id, const QString&)
{
    const model::FieldsLookup row = reader.productFields(id, {u"garancia"_s});
    // The raw trimmed text; grandoLayout turns it into the numeric code only when the XML is
    // written.
    return row.found() ? common::trim(row.value(0)) : QString();
}

QString GetUtoTag(const QString& mainCategory, bool ultrabook)
{
    // The ultrabook flag takes precedence over the main category. A non-laptop category comes back
    // as it is.
    if (ultrabook)
        return u"LAPTOP, ULTRABOOK"_s;
    if (common::containsCI(mainCategory, u"laptop"))
        return u"LAPTOP, NOTEBOOK"_s;
    return mainCategory;
}

QString Generate_Grando_name(LineSources& sources, const QString& id, const QString& site)
{
    const QString tag =
        GetUtoTag(categories::GetMainCategory(sources.categories, id), isUltrabook(sources.categories, id));
    const model::FieldsLookup row = sources.reader.productFields(id, {u"gyarto"_s, u"nev"_s});
    // The line reads "<maker> <name> - <generated name> <tag>".
    return row.value(0) + u' ' + row.value(1) + u" - "_s + textgen::Termeknev_generator(sources.reader, id, site)
        + u' ' + tag;
}

QString Generate_Grando_product_id(model::CatalogueReader& reader, const QString& id, const QString& site)
{
    // Grando-only products use their sorszam field as the id. All others get the SKU with a fixed
    // " LAPTOP, NOTEBOOK" suffix, whatever their category.
    if (IsOnlyForGrando(reader, id))
        return reader.productFields(id, {u"sorszam"_s}).value(0);
    return textgen::Generate_product_sku(reader, id, site) + u" LAPTOP, NOTEBOOK"_s;
}

QString Generate_Grando_page_link(LineSources& sources, const QString& id, const QString& site)
{
    // Grando-only products link to the site's feed address instead of a product page.
    if (IsOnlyForGrando(sources.reader, id))
        return feedUrl(shell::GetSiteURL(site));
    return feedProductUrl(sources, id, site, u"grando"_s);
}

GrandoLine Generate_Grando_line(LineSources& sources, const QString& id, const QString& site,
                                const QString& currentPrice)
{
    model::CatalogueReader& reader = sources.reader;
    // The price before any discount. Without it the line is not built, and the second member
    // carries the reason.
    const pricing::PriceResult old = pricing::Generate_price_with_tax(reader, id, site, false, true);
    if (!old.ok())
        return {{}, u"no price before discount: "_s + old.error};
    // Both prices get the same four percent and "90" ending. Example: 10000 becomes "10490" and a
    // current 10200 becomes "10690".
    QString price = Generate_Grando_AddPercent(4, old.text);
    const QString discount = Generate_Grando_AddPercent(4, currentPrice);
    qint64 before = 0;
    qint64 after = 0;
    // When both are whole numbers and the discount price is higher, price takes its value. In the
    // example above, price becomes "10690".
    if (wholeNumber(price, &before) && wholeNumber(discount, &after) && after > before)
        price = discount;
    // The ten values follow grandoColumns' order; the empty second member means success.
    return {{Generate_Grando_name(sources, id, site), Generate_Grando_product_id(reader, id, site), price,
             Generate_Arukereso_description(sources, id, site), Generate_Grando_page_link(sources, id, site),
             discount, Generate_Grando_warrantyf(reader, id, site), Generate_Arukereso_manufacturer(reader, id, site),
             Generate_Arukereso_image_url(reader, id, site), Generate_Grando_category(sources, id, site)},
            {}};
}

const XmlFeedLayout& grandoLayout()
{
    static const XmlFeedLayout layout{
        u"products"_s, u"product"_s,
        [](const QString& column, const QString& value) -> std::optional<QString> {
            // Every column becomes a CDATA element; only warrantyf is converted, through
            // grandoWarrantyCode.
            return xmlElement(column, cdataSection(column == u"warrantyf"_s ? grandoWarrantyCode(value) : value));
        },
        {u"\t\t<status><![CDATA[1]]></status>"_s}};
    return layout;
}

QStringList grando2xml(const workbook::Table& table)
{
    // Takes the row and element names and the element writer from grandoLayout.
    return tableFeedXml(table, grandoLayout());
}

} // namespace exporting
