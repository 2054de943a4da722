/*
 * Turns one product's stored component records into the 24 storefront filter values.
 * Generate_Filter_line reads fourteen stored columns of the product through the CatalogueReader
 * and passes each record to one Generate_Filter_* function per output value. A record is split
 * into '^'-separated entries and '|'-separated items. The functions that return FilterValue give
 * nullopt only when a record is too short for an item they read. The row names the stored columns
 * that were too short, and for a site other than HU the category, the word-valued columns and the
 * warranty unit are translated through the dictionary.
 */
#include "export/filter_columns.h"

#include "categories/main_category.h"
#include "common/text.h"
#include "common/text_ci.h"
#include "components/gcard_type.h"
#include "model/catalogue_reader.h"
#include "shell/site.h"
#include "textgen/dictionary.h"
#include "textgen/naming.h"

using namespace Qt::StringLiterals;
using common::containsCI;
using common::trim;

namespace exporting {

namespace {

QStringList items(const QString& record)
{
    // The '|'-separated items of one record or entry; the filters below read them by fixed index.
    return common::StringExtract(record, u'|');
}

QStringList entries(const QString& column)
{
    // A column that holds several components, such as cards, drives or systems, lists them as
    // '^'-separated entries, and each entry is then split into items.
    return common::StringExtract(column, u'^');
}

// An item of a record, nullopt when the record is too short for it.
std::optional<QString> item(const QStringList& list, int index)
{
    // Only the upper bound is checked, since every caller passes a constant, non-negative index.
    if (index >= list.size())
        return std::nullopt;
    return list.at(index);
}

QString yesNo(bool yes)
{
    // These are Hungarian words, and every column that uses them (8, 9, 19, 20, 21) is in the set
    // Generate_Filter_line translates for other sites.
    return yes ? u"Igen"_s : u"Nem"_s;
}

// "Igen" when the flag item of the record is "1".
FilterValue flag(const QString& record, int index)
{
    const auto value = item(items(record), index);
    if (!value)
        return std::nullopt;
    // Any item other than exactly "1", such as "0", "" or " 1", gives "Nem".
    return yesNo(*value == u"1"_s);
}

} // namespace

QString MakeValid(const QString& text)
{
    QString result = text;
    result.remove(u'"');
    return trim(result);
}

FilterValue Generate_Filter_processzorgyarto(const QString& processzor)
{
    const auto maker = item(items(processzor), 0);
    if (!maker)
        return std::nullopt;
    return trim(*maker);
}

FilterValue Generate_Filter_processzortipus(model::CatalogueReader& reader, const QString& processzor,
                                            const QString& language)
{
    const QStringList list = items(processzor);
    const auto maker = item(list, 0);
    const auto type = item(list, 1);
    if (!maker || !type)
        return std::nullopt;
    // Both the maker (item 0) and the type (item 1) must exist; they go untrimmed to
    // textgen::GetTipus together with the reader and the language.
    return textgen::GetTipus(reader, *maker, *type, language);
}

FilterValue Generate_Filter_kijelzomeret(const QString& kijelzo)
{
    const auto size = item(items(kijelzo), 0);
    if (!size)
        return std::nullopt;
    // MakeValid also strips double quotes, so an item written as 15.6" becomes 15.6.
    return MakeValid(*size);
}

FilterValue Generate_Filter_kijelzofelbontas(const QString& kijelzo)
{
    const auto resolution = item(items(kijelzo), 2);
    if (!resolution)
        return std::nullopt;
    // The resolution is item 2; none of the display filters reads item 1.
    return trim(*resolution);
}

FilterValue Generate_Filter_kijelzotipus(const QString& kijelzo)
{
    const auto matt = item(items(kijelzo), 4);
    if (!matt)
        return std::nullopt;
    // Any value other than "1" counts as glossy, including an empty item.
    return *matt == u"1"_s ? u"Matt"_s : u"Fényes"_s;
}

FilterValue Genreate_Filter_touchscreen(const QString& kijelzo)
{
    return flag(kijelzo, 5);
}

FilterValue Generate_Fitler_3dkijelzo(const QString& kijelzo)
{
    const auto feature = item(items(kijelzo), 6);
    if (!feature)
        return std::nullopt;
    // This is a case-insensitive substring test, so "3D Vision" and "stereo 3d" both give "Igen".
    return yesNo(containsCI(*feature, u"3d"));
}

namespace {

// Each card's maker (item 1) and type (item 2); nullopt when a card is too short.
std::optional<QList<std::pair<QString, QString>>> cardsOf(const QString& column)
{
    // A single short card makes the whole column nullopt, so none of the three card filters
    // reports anything from the other cards.
    QList<std::pair<QString, QString>> cards;
    for (const QString& entry : entries(column)) {
        const QStringList list = items(entry);
        const auto maker = item(list, 1);
        const auto type = item(list, 2);
        if (!maker || !type)
            return std::nullopt;
        cards.append({*maker, *type});
    }
    return cards;
}

} // namespace

FilterValue Generate_Filter_grafikuskartya_nvidia(model::CatalogueReader& reader, const QString& cards,
                                                  const QString& language)
{
    const auto list = cardsOf(cards);
    if (!list)
        return std::nullopt;
    QString value;
    // Each NVIDIA card overwrites the one before, so the last NVIDIA card is reported; with no
    // NVIDIA card the value stays empty rather than nullopt.
    for (const auto& [maker, type] : *list) {
        if (!containsCI(maker, u"nvidia"))
            continue;
        value = trim(components::nvidiaCardType(trim(type)));
        // When nvidiaCardType gives nothing after trimming, the translated "Egyéb" is used, so a
        // present NVIDIA card never yields an empty value.
        if (value.isEmpty())
            value = textgen::GetTranslation(reader, u"Egyéb"_s, language);
    }
    return value;
}

FilterValue Generate_Filter_grafikuskartya_amd(const QString& cards)
{
    const auto list = cardsOf(cards);
    if (!list)
        return std::nullopt;
    QString value;
    for (const auto& [maker, type] : *list) {
        // Makers that contain "amd" or "ati" in any case count, and the last such card wins;
        // unlike NVIDIA, an empty mapped type stays empty.
        if (containsCI(maker, u"amd") || containsCI(maker, u"ati"))
            value = trim(components::amdCardType(trim(type)));
    }
    return value;
}

FilterValue Generate_Filter_grafikuskartya_intel(model::CatalogueReader& reader, const QString& cards,
                                                 const QString& language)
{
    const auto list = cardsOf(cards);
    if (!list)
        return std::nullopt;
    // Every card decides anew: the last one wins, whatever its maker.
    QString value;
    for (const auto& [maker, type] : *list) {
        if (containsCI(maker, u"intel"))
            value = components::intelCardType(type);
        else if (containsCI(type, u"integ"))
            value = textgen::GetTranslation(reader, u"Integrált"_s, language);
        else
            value.clear();
    }
    return value;
}

FilterValue Generate_Filter_merevlemeztipus(const QString& drives)
{
    bool ssd = false;
    bool flash = false;
    for (const QString& entry : entries(drives)) {
        const auto type = item(items(entry), 2);
        if (!type)
            return std::nullopt;
        // SSD outranks flash across all drives, so a flash drive plus an SSD gives "SSD"; drives
        // with neither word give "HDD".
        if (containsCI(*type, u"ssd"))
            ssd = true;
        else if (containsCI(*type, u"flash"))
            flash = true;
    }
    return ssd ? u"SSD"_s : flash ? u"Flash"_s : u"HDD"_s;
}

FilterValue Generate_Filter_merevlemezkapacitas(const QString& drives)
{
    // Only item 1 of the first drive counts; "gb" and then "mb" are removed in any case, so "500
    // GB" gives "500" and "512MB" gives "512".
    const auto size = item(items(entries(drives).constFirst()), 1);
    if (!size)
        return std::nullopt;
    return trim(common::removeCI(common::removeCI(*size, u"gb"), u"mb"));
}

FilterValue Generate_Filter_merevlemezsebesseg(const QString& drives)
{
    QString speeds;
    for (const QString& entry : entries(drives)) {
        const auto speed = item(items(entry), 3);
        if (!speed)
            return std::nullopt;
        if (containsCI(*speed, u"rpm"))
            speeds += common::removeCI(*speed, u"rpm");
    }
    if (speeds.contains(u"7200"_s))
        return u"7200 RPM"_s;
    if (speeds.contains(u"5400"_s))
        return u"5400 RPM"_s;
    // Any other speed, or none at all, gives an empty value rather than nullopt.
    return QString();
}

FilterValue Generate_Filter_memoria(const QString& memoria)
{
    const auto size = item(items(memoria), 0);
    if (!size)
        return std::nullopt;
    // A size without a unit, such as "8", gives an empty value, while "8 GB" gives "8".
    if (!containsCI(*size, u"mb") && !containsCI(*size, u"gb"))
        return QString();
    return trim(common::removeCI(common::removeCI(*size, u"mb"), u"gb"));
}

FilterValue Generate_Filter_optikaimeghajto(const QString& drive)
{
    const QStringList list = items(drive);
    const auto present = item(list, 0);
    if (!present)
        return std::nullopt;
    // Only an exact "1" in item 0 means a drive is present, and item 1 is read only in that case,
    // so the record "0" on its own is long enough.
    if (*present != u"1"_s)
        return u"Optikai meghajtó nélkül"_s;
    const auto type = item(list, 1);
    if (!type)
        return std::nullopt;
    // The checks run in this order, so a type that names both DVD and Blu-ray counts as "DVD"; an
    // unrecognised type gives an empty value.
    if (containsCI(*type, u"dvd"))
        return u"DVD"_s;
    if (containsCI(*type, u"blu"))
        return u"Blu-Ray"_s;
    if (containsCI(*type, u"mac"))
        return u"Mac"_s;
    return QString();
}

namespace {

QString microsoftName(const QString& name)
{
    // Each matching family appends its own words, so a name that matches none stays just
    // "Microsoft". For example, "Microsoft Windows 7 Home Premium 64bit" gives "Microsoft Windows
    // 7 Home Premium".
    QString result = u"Microsoft"_s;
    // 8.1 is tested before 8 because "windows 8" is also a substring of "windows 8.1".
    if (containsCI(name, u"windows 8.1")) {
        result += u" Windows 8.1"_s;
        if (containsCI(name, u"pro"))
            result += u" Pro"_s;
    } else if (containsCI(name, u"windows 8")) {
        result += u" Windows 8"_s;
        if (containsCI(name, u"professional"))
            result += u" Professional"_s;
        else if (containsCI(name, u"rt"))
            result += u" RT"_s;
    }
    if (containsCI(name, u"windows 7")) {
        result += u" Windows 7"_s;
        // The editions are tried in this order, and only the first one that matches is appended.
        for (const auto edition : {u"Starter", u"Home Premium", u"Professional", u"Ultimate"}) {
            if (containsCI(name, edition)) {
                result += u' ' + QString::fromUtf16(edition);
                break;
            }
        }
    }
    if (containsCI(name, u"windows vista"))
        result += containsCI(name, u"business") ? u" Windows Vista Business"_s : u" Windows Vista Home Premium"_s;
    if (containsCI(name, u"windows xp"))
        result += containsCI(name, u"professional") ? u" Windows XP Professional"_s : u" Windows XP Home"_s;
    return result;
}

} // namespace

FilterValue Generate_Filter_operaciosrendszer(const QString& systems)
{
    const QString none = u"Operációs rendszer nélkül"_s;
    // Only the first system entry counts: item 1 is the presence flag and item 2 is the name.
    const QStringList list = items(entries(systems).constFirst());
    const auto present = item(list, 1);
    if (!present)
        return std::nullopt;
    if (*present != u"1"_s)
        return none;
    const auto name = item(list, 2);
    if (!name)
        return std::nullopt;
    if (containsCI(*name, u"microsoft"))
        return microsoftName(*name);
    const std::pair<const char16_t*, QString> others[] = {
        {u"linux", u"Linux"_s}, {u"android", u"Android"_s}, {u"meego", u"Intel Meego"_s}, {u"mac", u"Mac OS X"_s}};
    // The first match in this order wins; a name that matches nothing gets the same "none" value
    // as an absent system.
    for (const auto& [word, value] : others) {
        if (containsCI(*name, word))
            return value;
    }
    return none;
}

FilterValue Generate_Filter_present(const QString& element)
{
    return flag(element, 0);
}

QString Generate_Filter_billentyuzetvilagitas(const QString& kulonlegessegek)
{
    // The whole column is searched, not one item; the function never returns nullopt, so an empty
    // column gives "Nem".
    return yesNo(containsCI(kulonlegessegek, u"világítás"));
}

QString Generate_Filter_szin(const QString& tipus)
{
    // Searched with case, in this order; a later hit overrides an earlier one, so
    // HOT_PINK ends as "Pink" and BROWN_CLEMENTINE as "Clementine barna".
    static const std::pair<QString, QString> colours[] = {
        {u"WHITE"_s, u"Fehér"_s},       {u"BLACK"_s, u"Fekete"_s},
        {u"GRAY"_s, u"Szürke"_s},       {u"SILVER"_s, u"Ezüst"_s},
        {u"BLUE"_s, u"Kék"_s},          {u"BROWN"_s, u"Barna"_s},
        {u"RED"_s, u"Piros"_s},         {u"ORANGE"_s, u"Narancs"_s},
        {u"GREEN"_s, u"Zöld"_s},        {u"PINK"_s, u"Rózsaszín"_s},
        {u"BROWN_CLEMENTINE"_s, u"Clementine barna"_s},
        {u"HOT_PINK"_s, u"Pink"_s},     {u"PURPLE"_s, u"Bíbor"_s},
        {u"BRONZ"_s, u"Bronz"_s},       {u"BRONZE"_s, u"Bronz"_s},
        {u"GOLD"_s, u"Arany"_s},        {u"UMBER"_s, u"Umbra"_s},
        {u"BANANA"_s, u"Banán"_s},      {u"PAPAYA"_s, u"Papaya"_s},
        {u"STRAWBERRY"_s, u"Eper"_s},   {u"GOLDROSE"_s, u"Aranyrózsa"_s},
        {u"FLOWER"_s, u"Virág"_s},      {u"BALLOON"_s, u"Leggömb"_s},
        {u"YELLOW"_s, u"Sárga"_s},
    };
    const QString text = trim(tipus);
    QString value;
    for (const auto& [word, name] : colours) {
        // The search is case-sensitive, and no match leaves the value empty; GOLDROSE matches GOLD
        // first and is then overridden by the later GOLDROSE entry.
        if (text.contains(word))
            value = name;
    }
    return value;
}

QString Generate_Filter_jotallas(const QString& garancia)
{
    const QString text = trim(garancia);
    if (text.isEmpty())
        return {};
    // Only the first space-separated word is kept, so "24 hónap garancia" gives "24 hónap" and
    // "12" gives "12 hónap".
    return trim(text.section(u' ', 0, 0)) + u" hónap"_s;
}

FilterRow Generate_Filter_line(model::CatalogueReader& reader, categories::CategoryReader& categories,
                               const QString& id, const QString& language)
{
    // stored() finds a column by its position in this list, and productFields receives the columns
    // in the same order.
    static const QStringList columns{
        u"sorszam"_s,          u"gyarto"_s,           u"processzor"_s,        u"kijelzo"_s,
        u"grafikus_kartya"_s,  u"merevlemez"_s,       u"memoria"_s,           u"optikai_meghajto"_s,
        u"operacios_rendszer"_s, u"3g"_s,             u"ujjlenyomat_olvaso"_s, u"kulonlegessegek"_s,
        u"tipus"_s,            u"garancia"_s};
    const model::FieldsLookup product = reader.productFields(id, columns);
    FilterRow row;
    // The row holds the SKU, the category, then the 22 filter columns in filterHeader's order; the
    // translation step below reads them by these indexes.
    row.values.reserve(24);
    const auto stored = [&](const QString& column) { return product.value(int(columns.indexOf(column))); };
    // Without a product row every column but the category is empty.
    const auto add = [&](const QString& column, const FilterValue& value) {
        if (!product.found()) {
            row.values.append(QString());
            return;
        }
        // A nullopt from a record that is not blank is noted once per stored column; a blank
        // record that gives nullopt is not treated as short.
        if (!value && !trim(stored(column)).isEmpty() && !row.shortRecords.contains(column))
            row.shortRecords.append(column);
        row.values.append(value.value_or(QString()));
    };
    // The SKU is "sorszam/gyarto"; because it goes through add, it is also empty when the product
    // row is missing.
    add(u"sorszam"_s, stored(u"sorszam"_s) + u'/' + stored(u"gyarto"_s));
    row.values.append(categories::GetMainCategory(categories, id));
    add(u"gyarto"_s, stored(u"gyarto"_s));
    const QString processzor = stored(u"processzor"_s);
    add(u"processzor"_s, Generate_Filter_processzorgyarto(processzor));
    // The reader-based filters here and for the cards run only for a found product, since
    // otherwise add throws the value away anyway.
    add(u"processzor"_s, product.found() ? Generate_Filter_processzortipus(reader, processzor, language) : QString());
    const QString kijelzo = stored(u"kijelzo"_s);
    add(u"kijelzo"_s, Generate_Filter_kijelzomeret(kijelzo));
    add(u"kijelzo"_s, Generate_Filter_kijelzofelbontas(kijelzo));
    add(u"kijelzo"_s, Generate_Filter_kijelzotipus(kijelzo));
    add(u"kijelzo"_s, Genreate_Filter_touchscreen(kijelzo));
    add(u"kijelzo"_s, Generate_Fitler_3dkijelzo(kijelzo));
    const QString cards = stored(u"grafikus_kartya"_s);
    add(u"grafikus_kartya"_s,
        product.found() ? Generate_Filter_grafikuskartya_nvidia(reader, cards, language) : QString());
    add(u"grafikus_kartya"_s, Generate_Filter_grafikuskartya_amd(cards));
    add(u"grafikus_kartya"_s,
        product.found() ? Generate_Filter_grafikuskartya_intel(reader, cards, language) : QString());
    const QString drives = stored(u"merevlemez"_s);
    add(u"merevlemez"_s, Generate_Filter_merevlemeztipus(drives));
    add(u"merevlemez"_s, Generate_Filter_merevlemezkapacitas(drives));
    add(u"merevlemez"_s, Generate_Filter_merevlemezsebesseg(drives));
    add(u"memoria"_s, Generate_Filter_memoria(stored(u"memoria"_s)));
    add(u"optikai_meghajto"_s, Generate_Filter_optikaimeghajto(stored(u"optikai_meghajto"_s)));
    add(u"operacios_rendszer"_s, Generate_Filter_operaciosrendszer(stored(u"operacios_rendszer"_s)));
    add(u"3g"_s, Generate_Filter_present(stored(u"3g"_s)));
    add(u"ujjlenyomat_olvaso"_s, Generate_Filter_present(stored(u"ujjlenyomat_olvaso"_s)));
    add(u"kulonlegessegek"_s, Generate_Filter_billentyuzetvilagitas(stored(u"kulonlegessegek"_s)));
    add(u"tipus"_s, Generate_Filter_szin(stored(u"tipus"_s)));
    add(u"garancia"_s, Generate_Filter_jotallas(stored(u"garancia"_s)));

    // The HU shop's filters are written in Hungarian; the others are translated.
    if (const std::optional<shell::Site> site = shell::Site::fromCode(language); site && *site != shell::Site::hu) {
        // An unknown language code gives no site and skips translation entirely, just as HU does.
        const auto translate = [&](const QString& value) {
            return value.isEmpty() ? value : textgen::GetTranslation(reader, value, language);
        };
        // Index 1 is the category, and a translation that comes out as "Tablet" is replaced by
        // "Tablety".
        QString& category = row.values[1];
        category = translate(category);
        if (category == u"Tablet"_s)
            category = u"Tablety"_s;
        // These are the columns that hold Hungarian words: display type, touchscreen, 3D, drive
        // type, optical drive, OS, 3G, fingerprint reader, keyboard light and colour. Maker names,
        // card names and numbers stay as they are, and empty values are left untouched.
        for (const int column : {7, 8, 9, 13, 17, 18, 19, 20, 21, 22})
            row.values[column] = translate(row.values.at(column));
        // Only the warranty's unit changes, so "24 hónap" becomes "24 mesiacov" on every
        // translated site.
        row.values[23] = common::replaceAllCI(row.values.at(23), u"hónap", u"mesiacov");
    }
    return row;
}

} // namespace exporting
