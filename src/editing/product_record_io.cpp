/*
 * Loads a product from laptop_adatbazis and its side tables into a ProductRecord, and prepares it
 * for the record window. recordColumns maps main-table columns to buffer members and drives both
 * the load and the fallback of the display lines. fix_ar, valuta, raktaron and adatlap come from
 * separate queries with defaults. productCategoryChoice reads the three category levels and the
 * sale flag. readableRecord, recordCaptions and recordShowLines then turn the buffer into text,
 * while categoryInfoOf turns readable fields back into stored form.
 */
#include "editing/product_record_io.h"

#include "categories/category_operations.h"
#include "categories/category_reader.h"
#include "categories/main_category.h"
#include "common/numeric.h"
#include "common/text.h"
#include "editing/component_editors.h"
#include "components/component_records.h"
#include "model/dictionary_sql.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/site.h"
#include "shell/sql_text.h"

using namespace Qt::StringLiterals;

namespace editing {

const QList<RecordColumn>& recordColumns()
{
    using R = ProductRecord;
    // Column names as stored in laptop_adatbazis, so express_card and 3g differ from their buffer
    // names. id, fix_ar, valuta, raktaron and adatlap are not listed, because EditRecord fills
    // them separately.
    static const QList<RecordColumn> columns{
        {u"sorszam"_s, &R::sorszam},
        {u"nagyraktar"_s, &R::nagyraktar},
        {u"beszerzesi_link"_s, &R::beszerzesi_link},
        {u"gyarto"_s, &R::gyarto},
        {u"product_number"_s, &R::product_number},
        {u"tipusmegnevezes"_s, &R::tipusmegnevezes},
        {u"nev"_s, &R::nev},
        {u"tipus"_s, &R::tipus},
        {u"processzor"_s, &R::processzor},
        {u"kijelzo"_s, &R::kijelzo},
        {u"memoria"_s, &R::memoria},
        {u"merevlemez"_s, &R::merevlemez},
        {u"grafikus_kartya"_s, &R::grafikus_kartya},
        {u"optikai_meghajto"_s, &R::optikai_meghajto},
        {u"wifi"_s, &R::wifi},
        {u"usb"_s, &R::usb},
        {u"kartyaolvaso"_s, &R::kartyaolvaso},
        {u"hdmi"_s, &R::hdmi},
        {u"vga"_s, &R::vga},
        {u"webkamera"_s, &R::webkamera},
        {u"esata"_s, &R::esata},
        {u"express_card"_s, &R::expresscard},
        {u"bluetooth"_s, &R::bluetooth},
        {u"lan"_s, &R::lan},
        {u"tv"_s, &R::tv},
        {u"3g"_s, &R::haromg},
        {u"ujjlenyomat_olvaso"_s, &R::ujjlenyomatolvaso},
        {u"kulonlegessegek"_s, &R::kulonlegessegek},
        {u"kiegeszitok"_s, &R::kiegeszitok},
        {u"akkumulator"_s, &R::akkumulator},
        {u"operacios_rendszer"_s, &R::operacios_rendszer},
        {u"garancia"_s, &R::garancia},
        {u"status"_s, &R::status},
        {u"netto_darabar"_s, &R::netto_darabar},
        {u"uj_netto_darabar"_s, &R::uj_netto_darabar},
        {u"tobbletnyeresegek"_s, &R::tobbletnyeresegek},
        {u"kedvezmenyek"_s, &R::kedvezmenyek},
        {u"published"_s, &R::publish},
        {u"special"_s, &R::onspecial},
        {u"billentyuzet"_s, &R::billentyuzet},
        {u"extra_mezo"_s, &R::extra_mezo},
    };
    return columns;
}

ProductRecord NewRecord(const QString& serial)
{
    ProductRecord record;
    record.sorszam = serial;
    record.nagyraktar = u"0"_s;
    record.status = u"elérhetõ"_s;
    record.netto_darabar = u"0"_s;
    record.uj_netto_darabar = u"0"_s;
    // Three "|"-separated parts, one per site, in the HU|SK|CZ order the buffer keeps for fix_ar.
    record.tobbletnyeresegek = u"0|0|0"_s;
    record.kedvezmenyek = u"0|0|0"_s;
    record.fix_ar = u"0|0|0"_s;
    record.publish = u"0"_s;
    record.onspecial = u"0"_s;
    record.raktaron = u"0"_s;
    record.valuta = u"EUR"_s;
    record.billentyuzet = u"magyar"_s;
    // A new record starts with adatlap true, while EditRecord starts a loaded one from false.
    record.adatlap = true;
    return record;
}

namespace {

bool flagOf(const QVariant& value)
{
    const QString text = value.toString();
    // Only "1" and "true" in any case count as set; NULL, "0" and anything else are false.
    return text == u"1"_s || common::sameTextCI(text, u"true"_s);
}

// The row's fixed prices as the record keeps them: "HU|SK|CZ".
QString fixPricesOf(const shell::Query& query)
{
    QStringList prices;
    for (const shell::Site site : shell::Site::all())
        prices.append(query.text(site.suffixed(u"fix_ar_")));
    return prices.join(u'|');
}

// Runs one of the guarded side reads; false when it failed (reported).
bool sideRead(shell::Query& query, shell::Interaction& io, const QString& sql)
{
    if (query.exec(sql))
        return true;
    shell::Exception_Found(io, sql, query.errorText());
    return false;
}

} // namespace

RecordRead EditRecord(shell::Query& query, shell::Interaction& io, const QString& id, ProductRecord& record)
{
    // The record is cleared first, so on Failed or Missing the caller holds an empty record, never
    // a mix of the old and new product.
    record = ProductRecord{};
    const QString quoted = shell::sqlQuote(id);
    const QString productSql = u"SELECT * FROM laptop_adatbazis WHERE id="_s + quoted + u";"_s;
    if (!query.exec(productSql)) {
        shell::Exception_Found(io, productSql, query.errorText());
        return RecordRead::Failed;
    }
    if (!query.next())
        return RecordRead::Missing;

    ProductRecord loaded;
    loaded.id = query.text(u"id"_s);
    for (const RecordColumn& c : recordColumns()) {
        // published and special are normalised through flagOf. For example, a stored "true"
        // becomes BoolToStr(true).
        if (c.column == u"published"_s || c.column == u"special"_s)
            loaded.*c.field = common::BoolToStr(flagOf(query.value(c.column)));
        else
            loaded.*c.field = query.text(c.column);
    }

    loaded.fix_ar = u"0|0|0"_s;
    const QString fixSql = u"SELECT * FROM fix_arak WHERE fix_product_id="_s + quoted + u" AND fix_product_type_id='0';"_s;
    // A failed side read is reported but does not fail the load: the field keeps its default and
    // the result is still Loaded. The product row has already been fully copied, so reusing query
    // here loses nothing.
    if (sideRead(query, io, fixSql)) {
        while (query.next()) // the newest row wins
            loaded.fix_ar = fixPricesOf(query);
    }

    loaded.valuta = u"EUR"_s;
    const QString valutaSql =
        u"SELECT prod_val_valuta FROM product_valuta WHERE prod_val_product_type_id='0' AND prod_val_product_id="_s
        + quoted + u";"_s;
    if (sideRead(query, io, valutaSql)) {
        // As with fix_ar, the last row returned wins, and EUR stays when there are no rows.
        while (query.next())
            loaded.valuta = query.text(0);
    }

    loaded.raktaron = u"0"_s;
    const QString stockSql =
        u"SELECT prod_rak_id FROM product_raktaron WHERE prod_rak_product_type_id='0' AND prod_rak_product_id="_s
        + quoted + u";"_s;
    // Any row at all means the product is marked in stock, whatever its value.
    if (sideRead(query, io, stockSql) && query.next())
        loaded.raktaron = u"1"_s;

    loaded.adatlap = false;
    const QString sheetSql = u"SELECT pa_adatlap FROM product_adatlap WHERE pa_product_id="_s + quoted
        + u" AND pa_product_type_id='0';"_s;
    if (sideRead(query, io, sheetSql)) {
        // The last row's flag wins; false stays when there are no rows.
        while (query.next())
            loaded.adatlap = flagOf(query.value(0));
    }

    // The record is assigned only at the end, so the caller's record stays empty until every read
    // has been attempted.
    record = loaded;
    return RecordRead::Loaded;
}

RecordRead CloneRecord(shell::Query& query, shell::Interaction& io, const QString& sourceId,
                       const QString& temporaryId, const QString& serial, ProductRecord& record)
{
    const RecordRead read = EditRecord(query, io, sourceId, record);
    if (read != RecordRead::Loaded)
        return read;
    // Only id and serial are replaced. Every other field, including the side-table values, is
    // copied from the source product.
    record.id = temporaryId;
    record.sorszam = serial;
    return read;
}

QString unreadableProductText(RecordRead read, const QString& id)
{
    // Failed, and any other value that is not Missing, gives the "could not be read" text.
    if (read == RecordRead::Missing)
        return u"The product "_s + id + u" is not in the database any more."_s;
    return u"The product "_s + id + u" could not be read, so it is not opened."_s;
}

ProductRecord readableRecord(const ProductRecord& stored, bool conversionOn)
{
    ProductRecord shown = stored;
    if (!conversionOn)
        return shown;
    // The converter is looked up by button.column, while the buffer is addressed by button.field,
    // because names such as express_card and expresscard differ. A build failure keeps the stored
    // text.
    for (const ComponentButton& button : componentButtons()) {
        const components::ComponentColumn* column = components::componentColumn(button.column);
        QString* field = shown.componentField(button.field);
        if (column && column->build && field)
            *field = column->build(*field).textOr(*field);
    }
    return shown;
}

const QStringList& firstLevelChoices()
{
    static const QStringList choices{u"Select"_s, u"Laptop"_s, u"Minden egyben PC - AIO PC"_s, u"Tablet"_s};
    return choices;
}

QString saleCategoryName(const QString& firstLevel)
{
    // Index 0 ("Select") and names not in the list (-1) both fall to the default.
    switch (firstLevelChoices().indexOf(firstLevel)) {
    case 1:
        return u"Laptop AKCIÓ"_s;
    case 2:
        return u"AIO PC AKCIÓ"_s;
    case 3:
        return u"Tablet AKCIÓ"_s;
    default:
        return u"nem akcio"_s;
    }
}

namespace {

// The first name the statement returns; empty when none or when it failed (reported).
QString firstName(shell::Query& query, shell::Interaction& io, const QString& sql)
{
    // A failed query and no row both give an empty name; firstValue reports the failure.
    return shell::firstValue(io, query, sql).value_or(QString());
}

QString assignedAtLevel(const QString& level, const QString& id, const QString& parentId)
{
    // Finds the category name at the given level that is assigned to product id under parentId.
    return u"SELECT cat_category_name FROM categories a LEFT JOIN product_categories b ON "
           u"a.cat_id=b.prod_cat_category_id WHERE prod_cat_type_id='0' AND cat_category_level='"_s
        + level + u"' AND prod_cat_product_id="_s + shell::sqlQuote(id) + u" AND cat_category_parent_id="_s
        + shell::sqlQuote(parentId) + u";"_s;
}

} // namespace

CategoryChoice productCategoryChoice(shell::Connection& connection, shell::Interaction& io, const QString& id)
{
    CategoryChoice choice;
    shell::Query query(connection);
    categories::LiveCategoryReader reader(connection, io);
    const QString main = categories::GetMainCategory(reader, id);
    // indexOf > 0 skips both "Select" and unknown main categories. Those leave all three levels
    // empty, so recordShowLines shows "Select".
    if (firstLevelChoices().indexOf(main) > 0) {
        choice.first = main;
        const QString firstId = categories::GetCategoryIDFromNameAndLevel(io, query, main, 0);
        // "-1" means no category of that name exists at the level. The lookup stops there, and the
        // deeper levels stay empty.
        if (firstId != u"-1"_s) {
            choice.second = firstName(query, io, assignedAtLevel(u"1"_s, id, firstId));
            if (!choice.second.isEmpty()) {
                const QString secondId = categories::GetCategoryIDFromNameAndLevel(io, query, choice.second, 1);
                if (secondId != u"-1"_s)
                    choice.third = firstName(query, io, assignedAtLevel(u"2"_s, id, secondId));
            }
        }
    }
    // The sale check runs whatever happened to the level lookups: it finds a root category (parent
    // '-1') assigned to the product whose name contains " akcio" after at least one character.
    const QString saleSql =
        u"SELECT cat_category_name FROM categories a LEFT JOIN product_categories b ON "
        u"a.cat_id=b.prod_cat_category_id WHERE prod_cat_type_id='0' AND cat_category_level='0' AND prod_cat_product_id="_s
        + shell::sqlQuote(id) + u" AND cat_category_parent_id='-1' AND cat_category_name LIKE '% akcio%';"_s;
    choice.sale = !firstName(query, io, saleSql).isEmpty();
    return choice;
}

const QList<RecordCaption>& recordCaptions()
{
    // The order here is the order of the lines in recordShowLines. Keys are buffer names plus
    // first, second, third, sale and adatlap, and some captions carry spaces that recordShowLines
    // trims.
    static const QList<RecordCaption> captions{
        {u"id"_s, u"ID"_s},
        {u"status"_s, u"Státusz:"_s},
        {u"publish"_s, u"Published"_s},
        {u"onspecial"_s, u"OnSpecial"_s},
        {u"raktaron"_s, u"Raktáron"_s},
        {u"valuta"_s, u"VALUTA:"_s},
        {u"netto_darabar"_s, u"Nettó darabár:"_s},
        {u"uj_netto_darabar"_s, u"Új nettó darabár:"_s},
        {u"sorszam"_s, u"Sorszám:"_s},
        {u"nagyraktar"_s, u"Nagyraktár:"_s},
        {u"beszerzesi_link"_s, u"Beszerzési link:"_s},
        {u"gyarto"_s, u"Gyártó:"_s},
        {u"product_number"_s, u"Product number:"_s},
        {u"tipusmegnevezes"_s, u"Típusmegnevezés:"_s},
        {u"nev"_s, u"Név:"_s},
        {u"tipus"_s, u"Típus:"_s},
        {u"processzor"_s, u"Processzor:"_s},
        {u"kijelzo"_s, u"Kijelző:"_s},
        {u"memoria"_s, u"Memória:"_s},
        {u"merevlemez"_s, u"Merevlemez:"_s},
        {u"grafikus_kartya"_s, u"Grafikus kártya:"_s},
        {u"optikai_meghajto"_s, u"Optikai meghajtó:"_s},
        {u"wifi"_s, u"WiFi:"_s},
        {u"usb"_s, u"USB:"_s},
        {u"kartyaolvaso"_s, u"Kártyaolvasó:"_s},
        {u"billentyuzet"_s, u"Billentyűzet:"_s},
        {u"operacios_rendszer"_s, u"Operációs rendszer:"_s},
        {u"hdmi"_s, u"HDMI:"_s},
        {u"vga"_s, u"VGA:"_s},
        {u"webkamera"_s, u"Webkamera:"_s},
        {u"esata"_s, u"E-SATA:"_s},
        {u"expresscard"_s, u"ExpressCard:"_s},
        {u"bluetooth"_s, u"BlueTooth:"_s},
        {u"lan"_s, u"LAN:"_s},
        {u"tv"_s, u"TV:"_s},
        {u"haromg"_s, u"3G:"_s},
        {u"ujjlenyomatolvaso"_s, u"Ujjlenyomatolvasó:"_s},
        {u"akkumulator"_s, u"Akkumulátor:"_s},
        {u"kulonlegessegek"_s, u"Különlegességek:"_s},
        {u"kiegeszitok"_s, u"Kiegészítők:"_s},
        {u"garancia"_s, u"Garancia:"_s},
        {u"extra_mezo"_s, u"Extra mező a termék neve mellett:"_s},
        {u"tobbletnyeresegek"_s, u" Többletnyereség: "_s},
        {u"kedvezmenyek"_s, u" Kedvezmények: "_s},
        {u"fix_ar"_s, u" FIX ÁRAK: "_s},
        {u"first"_s, u"First LEVEL:"_s},
        {u"second"_s, u"Second LEVEL:"_s},
        {u"third"_s, u"Third LEVEL:"_s},
        {u"sale"_s, u"VAN akció"_s},
        {u"adatlap"_s, u"Adatlap elkészítve"_s},
    };
    return captions;
}

QString recordCaption(const QString& key)
{
    for (const RecordCaption& c : recordCaptions()) {
        if (c.key == key)
            return c.caption;
    }
    // Unknown keys give an empty caption.
    return {};
}

QString numericOnExit(const QString& text, QChar separator)
{
    // An emptied box becomes "0"; any other text is normalised with the given decimal separator.
    return text.isEmpty() ? u"0"_s : common::MakeValidNumericValue(text, separator);
}

categories::CatInfo categoryInfoOf(const ProductRecord& form, bool conversionOn)
{
    const auto stored = [conversionOn](const QString& column, const QString& text) {
        const components::ComponentColumn* c = components::componentColumn(column);
        // Converts a readable component text back to stored form, but only with conversion on and
        // a converter present for that column.
        return conversionOn && c && c->convert ? c->convert(text) : text;
    };
    categories::CatInfo info;
    info.manufacturer = form.gyarto;
    info.display = stored(u"kijelzo"_s, form.kijelzo);
    info.graphicsCard = stored(u"grafikus_kartya"_s, form.grafikus_kartya);
    // The operating system and the keyboard always go through their templates, using the kind
    // numbers 2 and 12 that their componentButtons entries also use.
    info.operatingSystem = components::Template_Numbered(form.operacios_rendszer, 2);
    info.keyboard = components::Template(form.billentyuzet, 12);
    info.hardDisk = stored(u"merevlemez"_s, form.merevlemez);
    info.processor = stored(u"processzor"_s, form.processzor);
    info.currency = form.valuta;
    info.newNetPrice = form.uj_netto_darabar;
    // Only the first '|' part is taken; an empty field gives an empty string through value(0).
    info.discount = common::StringExtract(form.kedvezmenyek, u'|').value(0);
    info.extraProfit = common::StringExtract(form.tobbletnyeresegek, u'|').value(0);
    info.warehouse = form.nagyraktar;
    info.productName = form.nev;
    return info;
}

QStringList recordShowLines(const ProductRecord& shown, const CategoryChoice& categories)
{
    const auto value = [&](const QString& key) -> QString {
        if (key == u"id"_s)
            return shown.id;
        if (key == u"adatlap"_s)
            return common::BoolToStr(shown.adatlap);
        if (key == u"valuta"_s)
            return shown.valuta;
        if (key == u"raktaron"_s)
            return shown.raktaron;
        if (key == u"publish"_s)
            return shown.publish;
        if (key == u"onspecial"_s)
            return shown.onspecial;
        if (key == u"first"_s || key == u"second"_s || key == u"third"_s) {
            // An empty level name is shown as "Select", matching firstLevelChoices' placeholder.
            const QString name = key == u"first"_s ? categories.first
                : key == u"second"_s               ? categories.second
                                                   : categories.third;
            return name.isEmpty() ? u"Select"_s : name;
        }
        if (key == u"sale"_s)
            return common::BoolToStr(categories.sale);
        // Component fields are found by buffer name first. Other keys fall back to recordColumns
        // by column name, which matches the buffer name for every remaining caption key. Unknown
        // keys give an empty value.
        if (const QString* field = shown.componentField(key))
            return *field;
        for (const RecordColumn& c : recordColumns()) {
            if (c.column == key)
                return shown.*c.field;
        }
        return {};
    };
    QStringList lines;
    for (const RecordCaption& c : recordCaptions()) {
        const QString caption = common::trim(c.caption);
        // The three-part fields give one line per site, each as caption, the site's upper name, a
        // tab and that site's part. A missing part shows as empty.
        if (c.key == u"tobbletnyeresegek"_s || c.key == u"kedvezmenyek"_s || c.key == u"fix_ar"_s) {
            const QString joined = c.key == u"fix_ar"_s ? shown.fix_ar
                : c.key == u"kedvezmenyek"_s             ? shown.kedvezmenyek
                                                         : shown.tobbletnyeresegek;
            const QStringList parts = common::StringExtract(joined, u'|');
            for (const shell::Site site : shell::Site::all())
                lines.append(caption + u' ' + site.upperName() + u'\t' + parts.value(site.index()));
            continue;
        }
        lines.append(caption + u'\t' + value(c.key));
    }
    return lines;
}

std::optional<QStringList> childCategoryNames(shell::Query& query, shell::Interaction& io, const QString& parentId,
                                              int level)
{
    // Level 0 asks for level-1 children of parentId; any other level asks for level-2 children.
    // Both are sorted by name.
    const QString sql = level == 0
        ? u"SELECT cat_category_name FROM categories WHERE cat_category_level='1' AND cat_category_parent_id="_s
            + shell::sqlQuote(parentId) + u" ORDER BY cat_category_name ASC;"_s
        : u"SELECT cat_category_name FROM categories WHERE cat_category_parent_id="_s + shell::sqlQuote(parentId)
            + u" AND cat_category_level='2' ORDER BY cat_category_name ASC;"_s;
    // nullopt marks a failed query, which keeps it apart from a parent that simply has no
    // children.
    if (!shell::RunQuery(io, query, sql))
        return std::nullopt;
    QStringList children;
    while (query.next())
        children.append(query.text(0));
    return children;
}

QStringList priceSites(shell::Query& query, shell::Interaction& io)
{
    QStringList sites;
    if (!shell::RunQuery(io, query, model::dictionary_sql::selectLanguagesNewestFirst()))
        return sites;
    while (query.next()) {
        const QString site = query.text(0);
        // The first spelling seen is kept, and later ones differing only in case are dropped. A
        // failed query returns an empty list.
        if (!sites.contains(site, Qt::CaseInsensitive))
            sites.append(site);
    }
    return sites;
}

model::Lookup storedDescription(shell::Query& query, shell::Interaction& io, const QString& productId,
                                const QString& site, const QString& type)
{
    const QString sql = u"SELECT lt_description FROM laptop_description WHERE lt_site="_s + shell::sqlQuote(site)
        + u" AND lt_description_type="_s + shell::sqlQuote(type) + u" AND lt_laptop_id="_s
        + shell::sqlQuote(productId) + u";"_s;
    if (!shell::RunQuery(io, query, sql))
        return {model::Lookup::Status::Failed, {}};
    // Only the first matching row is read. No row gives Missing, which callers can tell apart from
    // Failed.
    if (!query.next())
        return {model::Lookup::Status::Missing, {}};
    return {model::Lookup::Status::Found, query.text(0)};
}

} // namespace editing
