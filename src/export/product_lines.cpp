/*
 * Makes the storefront's product line and its four picture lines, plus the helpers that the feeds
 * share. Generate_line gathers sixteen values in productHeader's order, taking generated or stored
 * descriptions depending on the data-sheet flag. pictureValues fills four rows in pictureHeader's
 * order. A serial containing "akc" marks a product as kept for Grando, which changes its slug and
 * its links. Texts are reused in two ways: SharedTexts, reached through LineSources, caches by
 * kind, product and site, while keptText caches category paths by their category ids.
 * enterProductWindow must be called as the loop moves through the ids, so the category data for
 * each window is loaded.
 */
#include "export/product_lines.h"

#include "categories/category_operations.h"
#include "categories/category_tree.h"
#include "categories/main_category.h"
#include "common/numbers.h"
#include "common/numeric.h"
#include "common/text.h"
#include "common/text_ci.h"
#include "components/component_records.h"
#include "export/export_format.h"
#include "textgen/product_sku.h"
#include "model/catalogue_reader.h"
#include "model/catalogue_sql.h"
#include "pricing/price_calculation.h"
#include "shell/deployment.h"
#include "shell/interaction.h"
#include "shell/site_addresses.h"
#include "textgen/dictionary.h"
#include "textgen/kept_text.h"
#include "textgen/naming.h"

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

// Gives "Y" only when the product is found and its flag reads true; a missing product gives "N".
QString yesNo(model::CatalogueReader& reader, const QString& id, const QString& column)
{
    const model::FieldsLookup row = reader.productFields(id, {column});
    return row.found() && common::StrToBool(row.value(0)) ? u"Y"_s : u"N"_s;
}

// For example, maker "Acer", type "a-1" and number 1 give "ACER-A-1-01-" + the site name + the
// ending. The "-0" prefix makes two digits only for the numbers 1 to 9.
QString imageName(const QString& maker, const QString& type, const QString& language, int number,
                  const QString& ending)
{
    return common::asciiUpper(maker) + u'-' + common::asciiUpper(type) + u"-0"_s + QString::number(number) + u'-'
        + shell::GetSiteName(language) + ending;
}

// Gives an empty name when the product is not found.
QString imageName(model::CatalogueReader& reader, const QString& id, const QString& language, int number,
                  const QString& ending)
{
    const model::FieldsLookup row = reader.productFields(id, {u"gyarto"_s, u"tipus"_s});
    if (!row.found())
        return {};
    return imageName(row.value(0), row.value(1), language, number, ending);
}

// Case is ignored for the accented letters too: "Á" goes as "á" does.
void replaceLetter(QString& text, QChar letter, QChar by)
{
    // The same lower-case "by" replaces both cases, so slugText's result stays lower-case.
    text.replace(letter, by);
    text.replace(letter.toUpper(), by);
}

} // namespace

// Sixteen columns; Generate_line fills its values in exactly this order.
const QStringList& productHeader()
{
    static const QStringList header{
        u"product_sku"_s, u"category_path"_s, u"name"_s, u"product_s_desc"_s, u"product_desc"_s,
        u"price_with_tax"_s, u"product_tax"_s, u"product_full_image"_s, u"product_thumb_image"_s,
        u"product_publish"_s, u"product_special"_s, u"slug"_s, u"metadesc"_s, u"customtitle"_s,
        u"product_discount_id"_s, u"shopper_group_name_price"_s};
    return header;
}

// Six columns. pictureValues fills columns 1, 2, 4 and 5, while column 0 holds the SKU and column
// 3 holds "Y".
const QStringList& pictureHeader()
{
    static const QStringList header{u"product_sku"_s, u"file_url"_s, u"file_title"_s,
                                    u"published"_s, u"file_description"_s, u"file_meta"_s};
    return header;
}

// Written in Hungarian, with the Hungarian site's domain, and translated per language where it is
// used.
QString metaPhrase()
{
    return QString::fromUtf8("Laptop üzletünkben megvásárolható. Ingyenes kiszállítás az ország egész területén. "
                             "További kedvezmények a ")
        + QString::fromUtf8(shell::deployment::siteDomainHu.data(),
                            qsizetype(shell::deployment::siteDomainHu.size()))
        + u" oldalon."_s;
}

QString titlePhrase()
{
    return QString::fromUtf8("MERIDANT laptop bolt és webáruház");
}

QString ProductLine::text() const
{
    return storefrontLine(values);
}

// Reports whether the product has a data sheet: true only when the flag is found and reads true.
bool HasAdatlap(model::CatalogueReader& reader, const QString& id)
{
    const model::Lookup flag = reader.dataSheet(id);
    return flag.found() && common::StrToBool(flag.text);
}

// Looks up the stored short description ("SD") for the upper-cased language; empty when there is
// none.
QString GetShort(model::CatalogueReader& reader, const QString& id, const QString& language)
{
    const model::Lookup text = reader.storedDescription(id, u"SD"_s, common::asciiUpper(language));
    return text.found() ? text.text : QString();
}

// Looks up the stored long description ("LD") in the same way as GetShort.
QString GetLong(model::CatalogueReader& reader, const QString& id, const QString& language)
{
    const model::Lookup text = reader.storedDescription(id, u"LD"_s, common::asciiUpper(language));
    return text.found() ? text.text : QString();
}

namespace {

// Matches "akc" anywhere in sorszam, ignoring case; a missing product is never counted as kept for
// Grando.
bool keptForGrando(const model::FieldsLookup& serial)
{
    return serial.found() && common::containsCI(serial.value(0), u"akc"_s);
}

} // namespace

bool IsOnlyForGrando(model::CatalogueReader& reader, const QString& id)
{
    return keptForGrando(reader.productFields(id, {u"sorszam"_s}));
}

// Reads the serials of all the ids with one productColumn call. The callback's index points into
// ids, so the kept ids stay in their order.
QStringList withoutGrandoOnly(model::CatalogueReader& reader, const QStringList& ids)
{
    QStringList result;
    reader.productColumn(ids, u"sorszam"_s, [&](qsizetype i, const model::FieldsLookup& serial) {
        if (!keptForGrando(serial))
            result.append(ids.at(i));
    });
    return result;
}

// Semicolons are removed from the text but not from the part. For example, ("a;b", "c") gives "ab,
// c", and ("", "c") gives just "c".
QString AddPontVesszo(const QString& text, const QString& part)
{
    QString result = text;
    result.remove(u';');
    if (!result.isEmpty())
        result += u", "_s;
    return result + part;
}

// Starts with the processor and adds each non-empty part with ", ". If the processor is empty, the
// first non-empty part starts the text without a comma. The accessories (column 6) are translated
// rather than built.
QString Generate_product_s_desc(model::CatalogueReader& reader, const QString& id, const QString& language)
{
    reader.interaction().pump();
    const model::FieldsLookup row = reader.productFields(
        id, {u"processzor"_s, u"kijelzo"_s, u"memoria"_s, u"merevlemez"_s, u"grafikus_kartya"_s,
             u"optikai_meghajto"_s, u"kiegeszitok"_s, u"operacios_rendszer"_s});
    if (!row.found())
        return {};
    const QStringList& values = row.values;
    // A legacy free text that is no record of its column is shown as written, as the
    // description shows it.
    const auto built = [&](components::BuildResult (*build)(const QString&), int column) {
        return textgen::readable(reader, build, values.value(column));
    };
    const QString parts[] = {
        built(components::Build_Kijelzo, 1),
        built(components::Build_Memory, 2),
        built(components::Build_Merevlemez, 3),
        built(components::build_GCard, 4),
        built(components::Build, 5),
        textgen::GetTranslation(reader, values.value(6), language),
        built(components::Build_Numbered, 7),
    };
    QString result = built(components::Build_Processzor, 0);
    for (const QString& part : parts) {
        if (!part.isEmpty())
            result = AddPontVesszo(result, part);
    }
    return result;
}

namespace {

// The product's category paths as the product file writes them.
QString categoryPaths(LineSources& sources, const QString& id, const QString& language)
{
    // The product's category tree, each node written as a "/" path in display order, with the
    // paths joined by "|". Only the first two levels are translated: in "Laptop/Acer/Aspire",
    // "Aspire" stays as it is.
    categories::CategoryTree tree;
    categories::LoadCategories(tree, categories::ProductCategories, id, sources.categories);
    QStringList paths;
    for (const categories::CategoryTree::NodeId node : tree.displayOrder()) {
        QString path = tree.path(node, u'/');
        if (sources.translateCategoryPaths) {
            QStringList levels = path.split(u'/');
            for (int level = 0; level < 2 && level < levels.size(); ++level)
                levels[level] = textgen::GetTranslation(sources.reader, levels.at(level), language);
            path = levels.join(u'/');
        }
        paths.append(path);
    }
    return paths.join(u'|');
}

} // namespace

// When the product's category ids are loaded, the key is the language, the translation flag and
// each id after a U+001F separator. Products with the same categories therefore share one text.
// Without loaded ids, the paths are worked out again every time.
QString Generate_category_path(LineSources& sources, const QString& id, const QString& language)
{
    sources.reader.interaction().pump();
    // The paths come from the product's categories alone: with them at hand, the paths
    // of each set of categories are made once per run and site.
    const std::optional<QList<qint64>> assigned = sources.categories.loadedCategoryIds(id);
    if (!assigned)
        return categoryPaths(sources, id, language);
    QString key = textgen::textKey(u"category paths", {language, sources.translateCategoryPaths ? u"translated" : u""});
    for (const qint64 category : *assigned)
        key += u'\x1f' + QString::number(category);
    return textgen::keptText(sources.reader, key, [&] { return categoryPaths(sources, id, language); });
}

// Accented letters become plain ones, then the listed punctuation and the spaces become "-". For
// example, "Acer Aspire 5 11200" gives "acer-aspire-5-11200". Double spaces are collapsed in a
// single pass, before the punctuation is replaced.
QString slugText(const QString& base)
{
    QString text = common::asciiLower(base);
    text.replace(u"  "_s, u" "_s);
    const std::pair<QChar, QChar> letters[] = {{u'õ', u'o'}, {u'ú', u'u'}, {u'é', u'e'}, {u'á', u'a'},
                                               {u'ű', u'u'}, {u'í', u'i'}, {u'ó', u'o'}, {u'ü', u'u'},
                                               {u'ö', u'o'}};
    for (const auto& [letter, by] : letters)
        replaceLetter(text, letter, by);
    for (const QChar c : u"'\"+!§%/=()?,.:-_"_s)
        text.replace(c, u' ');
    text.replace(u' ', u'-');
    return text;
}

// A Grando-only product's slug is the site's address. A serial that is not a whole number is
// reported through queryError, together with the query text, and gives an empty slug. Serials
// below 11130 use tipusmegnevezes, others use nev: for example, "11200" gives gyarto + nev +
// "11200".
QString Generate_slug(model::CatalogueReader& reader, const QString& id, const QString& language)
{
    reader.interaction().pump();
    const QStringList columns{u"sorszam"_s, u"gyarto"_s, u"nev"_s, u"tipusmegnevezes"_s};
    const model::FieldsLookup row = reader.productFields(id, columns);
    if (!row.found())
        return {};
    const QString serial = row.value(0);
    if (common::containsCI(serial, u"akc"_s))
        return shell::GetSiteURL(language);
    const std::optional<qint64> number = common::strictToInt64(common::trim(serial));
    if (!number) {
        reader.interaction().queryError(
            model::catalogue_sql::selectProductFields(u"laptop_adatbazis"_s, columns, id),
            u"'"_s + serial + u"' is not a valid integer value"_s);
        return {};
    }
    const QString middle = *number < 11130 ? row.value(3) : row.value(2);
    return slugText(row.value(1) + u' ' + middle + u' ' + serial);
}

// Runs the same serial checks as Generate_slug, without reporting anything. It gives a reason only
// when the serial neither contains "akc" nor parses as a whole number; a missing product gives
// none.
QString slugFault(model::CatalogueReader& reader, const QString& id)
{
    const model::FieldsLookup row = reader.productFields(id, {u"sorszam"_s});
    if (!row.found())
        return {};
    const QString serial = row.value(0);
    if (common::containsCI(serial, u"akc"_s) || common::strictToInt64(common::trim(serial)))
        return {};
    return u"the serial '"_s + serial + u"' is not a whole number: its page address cannot be made"_s;
}

// A linear search over the stored pairs. make is called only when the key is missing, and its text
// is stored under that key for later calls.
QString SharedTexts::get(const QString& key, const std::function<QString()>& make)
{
    for (const auto& [known, text] : std::as_const(m_texts)) {
        if (known == key)
            return text;
    }
    QString text = make();
    m_texts.append({key, text});
    return text;
}

// Category data is reloaded whenever i is a multiple of the window size. With a window of 50, the
// loads happen at i = 0, 50, 100…, each taking ids i to i+49. A window of 0 never loads.
void enterProductWindow(LineSources& sources, const QStringList& ids, qsizetype i)
{
    model::enterProductWindow(sources.reader, ids, i);
    const qsizetype window = sources.categories.productWindow();
    if (window > 0 && i % window == 0)
        sources.categories.loadProductWindow(ids.mid(i, window));
}

// Without a SharedTexts, make runs on every call. The key joins the kind, the id and the site with
// newlines, so none of them can run into the next.
QString sharedText(LineSources& sources, const QString& what, const QString& id, const QString& site,
                   const std::function<QString()>& make)
{
    if (!sources.shared)
        return make();
    return sources.shared->get(what + u'\n' + id + u'\n' + site, make);
}

// Each option is added to the kind as one digit, so texts made with different description options
// never share a key.
QString sharedDescriptionText(LineSources& sources, const QString& what, const QString& id, const QString& site,
                              const std::function<QString()>& make)
{
    const textgen::DescriptionOptions& options = sources.description;
    const QString form = what + u' ' + QChar(u'0' + options.toggleScript) + QChar(u'0' + options.modules)
        + QChar(u'0' + options.blogs);
    return sharedText(sources, form, id, site, make);
}

QString storefrontDescription(LineSources& sources, const QString& id, const QString& site)
{
    return sharedDescriptionText(sources, u"storefront description"_s, id, site, [&]() -> QString {
        return textgen::Generate_product_desc(sources.reader, id, site, sources.description);
    });
}

// With a data sheet, both descriptions are generated; without one, the stored texts are used. A
// price error is carried in priceError, and the product exporter then leaves the product out. The
// name is reused in metadesc and customtitle.
ProductLine Generate_line(LineSources& sources, const QString& id, const QString& language)
{
    model::CatalogueReader& reader = sources.reader;
    reader.interaction().pump();
    QString shortText;
    QString longText;
    if (HasAdatlap(reader, id)) {
        shortText = Generate_product_s_desc(reader, id, language);
        longText = storefrontDescription(sources, id, language);
    } else {
        shortText = GetShort(reader, id, language);
        longText = GetLong(reader, id, language);
    }
    const QString name = textgen::Generate_name(reader, id, language);
    const pricing::PriceResult price = pricing::Generate_price_with_tax(reader, id, language, true, false);
    const QString fullImage = Generate_product_full_image(reader, id, language);
    const QString thumbImage = imageName(reader, id, language, 1, u"_thumb.jpg"_s);
    ProductLine line;
    line.priceError = price.error;
    line.values = QStringList{
        textgen::Generate_product_sku(reader, id, language),
        Generate_category_path(sources, id, language),
        name,
        shortText,
        longText,
        price.text,
        pricing::Generate_product_tax(reader, id, language),
        fullImage,
        thumbImage,
        yesNo(reader, id, u"published"_s),
        yesNo(reader, id, u"special"_s),
        Generate_slug(reader, id, language),
        name + u' ' + textgen::GetTranslation(sources.reader, metaPhrase(), language),
        name + u" | "_s + textgen::GetTranslation(sources.reader, titlePhrase(), language),
        u"43"_s,
        u"*"_s,
    };
    return line;
}

// A product that is not found gets four rows holding only the SKU and "Y". Dashes in the type
// become spaces in the titles and the meta, but the file name uses the type as it is stored.
QList<QStringList> pictureValues(LineSources& sources, const QString& id, const QString& language)
{
    model::CatalogueReader& reader = sources.reader;
    reader.interaction().pump();
    const QStringList blank{textgen::Generate_product_sku(reader, id, language), QString(), QString(), u"Y"_s, QString(),
                            QString()};
    QList<QStringList> lines(4, blank);
    const model::FieldsLookup row = reader.productFields(id, {u"gyarto"_s, u"tipus"_s});
    if (!row.found())
        return lines;
    // Only the picture's number differs from line to line.
    const QString maker = row.value(0);
    const QString type = QString(row.value(1)).replace(u'-', u' ');
    const QString site = shell::GetSiteName(language);
    const QString main = categories::GetMainCategory(sources.categories, id);
    // The site address, then the lower-cased translated category URL of the main category, then
    // that of the manufacturer within it.
    const QString description = maker + u' ' + type + u" - "_s + shell::GetSiteURL(language) + u'/'
        + common::asciiLower(textgen::GetTranslation(sources.reader, categories::GetCategoryURL(QString(), main), language)) + u'/'
        + common::asciiLower(textgen::GetTranslation(sources.reader, categories::GetCategoryURL(maker, main), language));
    const QString meta = maker + u' ' + type + u" - "_s + site;
    for (int number = 1; number <= 4; ++number) {
        QStringList& values = lines[number - 1];
        values[1] = imageName(row.value(0), row.value(1), language, number, u".jpg"_s);
        values[2] = maker + u' ' + type + u" 0"_s + QString::number(number) + u' ' + site;
        values[4] = description;
        values[5] = meta;
    }
    return lines;
}

// The first picture's file name, which is the same one the first picture line uses.
QString Generate_product_full_image(model::CatalogueReader& reader, const QString& id, const QString& language)
{
    return imageName(reader, id, language, 1, u".jpg"_s);
}

QString Generate_pic_file_url(model::CatalogueReader& reader, int number, const QString& id, const QString& language)
{
    return imageName(reader, id, language, number, u".jpg"_s);
}

// number runs from 1 to 4. Any other number gives value()'s empty list, which storefrontLine then
// writes.
QString Generate_line_media(LineSources& sources, const QString& id, const QString& language, int number)
{
    return storefrontLine(pictureValues(sources, id, language).value(number - 1));
}

} // namespace exporting
