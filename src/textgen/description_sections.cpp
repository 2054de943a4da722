/*
 * Builds the later blocks of a laptop's description: optical drive, other features, operating
 * system, keyboard, stock and warranty, plus the site's modules and the product's blogs. Each
 * block reads stored product columns through the reader, turns records into readable text,
 * translates titles and texts with GetTranslation, adds search badges and hands the parts to
 * descriptionBlock. The other-features block reads many columns at once, and features() must list
 * them in the order featureLines consumes them. Its badges and lines are kept per run under a key
 * made of the language and every column value, packed into one length-prefixed string.
 */
#include "common/text.h"
#include "common/text_ci.h"
#include "model/catalogue_reader.h"
#include "shell/interaction.h"
#include "textgen/description.h"
#include "textgen/description_parts.h"
#include "textgen/dictionary.h"
#include "textgen/html_helpers.h"

using namespace Qt::StringLiterals;
using common::containsCI;

namespace textgen {

using namespace description_parts;

namespace {

// A value and what remains of it on the page: RemoveVan, after removing the feature's
// own name where the stored text repeats it ("HDMI van").
QString featureValue(const QString& value, const char16_t* ownName)
{
    return RemoveVan(ownName ? common::removeCI(value, QStringView(ownName)) : value);
}

// One column of the other-features block. label is translated as the line's bold caption, and
// keyword and image together make its search badge.
struct Feature {
    QString column;
    // The component builder that readable applies to this column's stored record; usb and
    // webkamera use the numbered variant.
    components::BuildResult (*build)(const QString&);
    QString label;
    const char16_t* ownName; // removed from the value first, or nullptr
    const char16_t* keyword; // badge keyword, or nullptr for none
    const char16_t* image;
    // A case-sensitive contains check on the readable value: the usb badge appears only when the
    // value holds "3.0", while its line is written either way.
    const char16_t* badgeOnlyWith; // the badge needs this in the value, or nullptr
};

// The order here is both the order of the lines on the page and the order of the values in the
// row, because featureLines reads values by a running column index.
const QList<Feature>& features()
{
    static const QList<Feature> list{
        {u"wifi"_s, components::Build, u"WiFi"_s, nullptr, u"wifi", u"images/leiras/wifi.png", nullptr},
        {u"usb"_s, components::Build_Numbered, u"USB csatlakozók"_s, nullptr, u"usb+3", u"images/leiras/usb3.png", u"3.0"},
        {u"kartyaolvaso"_s, components::Build, u"Kártyaolvasó"_s, nullptr, nullptr, nullptr, nullptr},
        {u"hdmi"_s, components::Build, u"HDMI"_s, u"hdmi", u"hdmi", u"images/leiras/hdmi.png", nullptr},
        {u"vga"_s, components::Build, u"VGA"_s, u"vga", nullptr, nullptr, nullptr},
        {u"webkamera"_s, components::Build_Numbered, u"Webkamera"_s, nullptr, nullptr, nullptr, nullptr},
        {u"esata"_s, components::Build, u"e-SATA"_s, nullptr, u"esata", u"images/leiras/esata.png", nullptr},
        {u"express_card"_s, components::Build, u"ExpressCard"_s, nullptr, u"express+card", u"images/leiras/expresscard.png",
         nullptr},
        {u"bluetooth"_s, components::Build, u"BlueTooth"_s, u"bluetooth", u"bluetooth", u"images/leiras/bluetooth.png",
         nullptr},
        {u"lan"_s, components::Build, u"LAN"_s, nullptr, nullptr, nullptr, nullptr},
        {u"tv"_s, components::Build, u"TV-Tuner"_s, nullptr, nullptr, nullptr, nullptr},
        {u"3g"_s, components::Build, u"3G"_s, nullptr, u"3g", u"images/leiras/3g.png", nullptr},
    };
    return list;
}

const QStringList& otherColumns()
{
    // The twelve feature columns come first, then four more in exactly the order featureLines
    // reads them after the features: fingerprint reader, specialities (shown as "Egyebek"),
    // accessories and battery.
    static const QStringList columns = [] {
        QStringList list;
        for (const Feature& f : features())
            list.append(f.column);
        return list + QStringList{u"ujjlenyomat_olvaso"_s, u"kulonlegessegek"_s, u"kiegeszitok"_s, u"akkumulator"_s};
    }();
    return columns;
}

// A free text is looked up when it holds more than blanks; a blank one would only ask
// for the translation of nothing.
bool hasText(const QString& text)
{
    return !common::trim(text).isEmpty();
}

// Operating systems the page knows, each with its badge, in the order they are tried.
struct KnownSystem {
    const char16_t* name;
    const char16_t* image;
    const char16_t* keyword;
};
// The first entry whose name the OS name contains, ignoring case, wins. The leading blank in "
// ios" means "Apple iOS" matches but a name that starts with "iOS" does not.
constexpr KnownSystem knownSystems[] = {
    {u"android", u"images/leiras/android.png", u"android"},
    {u"free dos", u"images/leiras/freedos.png", u"free+dos"},
    {u"linux", u"images/leiras/linux.png", u"linux"},
    {u"mac os x", u"images/leiras/macosx.png", u"mac+os+x"},
    {u" ios", u"images/leiras/macosx.png", u"ios"},
    {u"meego", u"images/leiras/meego.png", u"meego"},
    {u"windows 7", u"images/leiras/windows7.png", u"windows+7"},
    {u"windows 8", u"images/leiras/windows8.png", u"windows+8"},
    {u"windows vista", u"images/leiras/windowsvista.png", u"windows+vista"},
    {u"windows xp", u"images/leiras/windowsxp.png", u"windows+xp"},
};

enum class Family { None, Android, Linux, Windows };

// Android is tested before Linux, so a name holding both counts as Android. Only the four Windows
// versions listed count as Windows; any other name gives None.
Family familyOf(const QString& name)
{
    if (containsCI(name, u"android"))
        return Family::Android;
    if (containsCI(name, u"linux"))
        return Family::Linux;
    for (const char16_t* windows : {u"windows 7", u"windows 8", u"windows vista", u"windows xp"}) {
        if (containsCI(name, QStringView(windows)))
            return Family::Windows;
    }
    return Family::None;
}

// The linked article paragraph for the family. None gives an empty string, so the body is left as
// it was.
QString familyParagraph(Family family, const QString& languageCode)
{
    switch (family) {
    case Family::Windows:
        return AddLink(articleParagraph(ArticleLink::Windows), languageCode);
    case Family::Linux:
        return AddLink(articleParagraph(ArticleLink::Linux), languageCode);
    case Family::Android:
        return AddLink(articleParagraph(ArticleLink::Android), languageCode);
    case Family::None:
        break;
    }
    return {};
}

// Templates whose {title} and {text} placeholders GenerateLeiras_Modules replaces
// case-insensitively: the captioned one when a module's caption flag is on, the plain one
// otherwise.
const QString moduleCaptioned =
    uR"(<div style="margin-top: 15px; margin-left: 15px; margin-bottom: 5px;" class="gkLegend2"><h4>{title}</h4><p>{text}</p></div>)"_s;
const QString modulePlain =
    uR"(<div style="margin-top: 15px; margin-left: 15px; margin-bottom: 5px;" class="gkblock-8">{text}</div>)"_s;

// The stored flag as the driver gives it ("1", "0"); anything but zero is on.
bool isOn(const QString& flag)
{
    // Trimming first makes " 1 " on. Empty, "0" and "false" in any case are off.
    const QString f = common::trim(flag);
    return !f.isEmpty() && f != u"0"_s && !common::sameTextCI(f, u"false"_s);
}

} // namespace

QString GenerateLeiras_OptikaiMeghajto(model::CatalogueReader& reader, const QString& productId,
                                       const QString& languageCode)
{
    reader.interaction().pump();
    const QString stored = productColumn(reader, productId, u"optikai_meghajto"_s);
    const QString title = GetTranslation(reader, u"Optikai meghajtó"_s, languageCode);
    // The Blu-ray badge depends only on the record's second field containing "blu", ignoring case.
    // A record with fewer fields gives an empty field and so no badge.
    const QString badges = containsCI(items(stored).value(1), u"blu")
        ? SearchBadges(reader, languageCode).badge(u"images/leiras/bluray.png"_s, u"blu-ray"_s)
        : QString();
    QString body = readable(reader, components::Build, stored);
    // An empty readable text means nothing is stored, so a translated "without optical drive" text
    // stands in.
    if (body.isEmpty())
        body = GetTranslation(reader, u"Optikai meghajtó nélkül"_s, languageCode);
    return descriptionBlock(languageCode, {}, title, badges, body, {});
}

namespace {

// The badges and lines of the product's own columns (see otherColumns).
struct FeatureLines {
    QStringList badges;
    QStringList lines;
};

// Walks values with one running index, so each value must sit at its otherColumns position. Each
// feature with a non-empty readable value gives a line with a tick image and its translated label.
// A badge is added when the feature has a keyword and its badgeOnlyWith condition holds.
FeatureLines featureLines(model::CatalogueReader& reader, const QStringList& values, const QString& languageCode)
{
    const SearchBadges search(reader, languageCode);
    QStringList badges;
    QStringList lines;
    const auto featureLine = [&](const QString& label, const QString& value) -> QString {
        QString line = HTML_AddTrueOrFalseImage(true, reader, languageCode) + u' ';
        line += HTML_Strong(GetTranslation(reader, label, languageCode) + u": "_s);
        return line + value;
    };
    int column = 0;
    for (const Feature& f : features()) {
        const QString value = common::trim(readable(reader, f.build, values.value(column++)));
        if (value.isEmpty())
            continue;
        if (f.keyword && (!f.badgeOnlyWith || value.contains(QStringView(f.badgeOnlyWith))))
            badges.append(search.open(QString::fromUtf16(f.keyword), QString::fromUtf16(f.image)));
        lines.append(featureLine(f.label, featureValue(value, f.ownName)));
    }
    // The fingerprint value is translated after RemoveVan and placed after a label-only line, so
    // its label ends in ": ".
    const QString fingerprint = common::trim(readable(reader, components::Build, values.value(column++)));
    if (!fingerprint.isEmpty()) {
        const QString line = featureLine(u"Ujjlenyomat olvasó"_s, QString());
        lines.append(line + GetTranslation(reader, RemoveVan(fingerprint), languageCode));
    }
    // These two free texts are translated whole and get no tick image. Blank ones are skipped
    // before any lookup.
    for (const char16_t* label : {u"Egyebek", u"Kiegészítõk"}) {
        const QString text = values.value(column++);
        if (!hasText(text))
            continue;
        const QString strong = HTML_Strong(GetTranslation(reader, QString::fromUtf16(label), languageCode) + u": "_s);
        lines.append(strong + GetTranslation(reader, text, languageCode));
    }
    // The battery record gives its cell count in field 0 and its running time in field 1. When
    // both are present they share one line, split by a break; either alone makes the line by
    // itself.
    const QStringList battery = items(values.value(column++));
    QString batteryLine;
    if (!battery.value(0).isEmpty())
        batteryLine = HTML_Strong(GetTranslation(reader, u"Akkumulátor (cella)"_s, languageCode) + u": "_s) + battery.value(0);
    if (!battery.value(1).isEmpty()) {
        if (!batteryLine.isEmpty())
            batteryLine += u"<br />"_s;
        batteryLine += HTML_Strong(GetTranslation(reader, u"Üzemidõ"_s, languageCode) + u": "_s) + battery.value(1);
    }
    if (!batteryLine.isEmpty())
        lines.append(batteryLine);
    return {badges, lines};
}

} // namespace

QString GenerateLeiras_EgyebJellemzok(model::CatalogueReader& reader, const QString& productId,
                                      const QString& languageCode)
{
    reader.interaction().pump();
    const model::FieldsLookup row = reader.productFields(productId, otherColumns());
    const QString title = GetTranslation(reader, u"Egyéb jellemzõk"_s, languageCode);
    // Many products share these columns' values: their part is kept for the run, as
    // the badges and the lines (each line is there, none empty) after the badges' length.
    QString key = textKey(u"features", {languageCode});
    for (const QString& value : row.values)
        key += textKey(u"", {value});
    const QString kept = keptText(reader, key, [&]() -> QString {
        const FeatureLines made = featureLines(reader, row.values, languageCode);
        const QString badges = made.badges.join(u"<br /><br />"_s);
        // Packs the parts as "<badge length>:<badges><lines>". For badges "AB" and lines "L1<br
        // />L2" this gives "2:ABL1<br />L2". The prefix is digits only, so the first colon is
        // always the separator, even when the badges hold colons.
        return QString::number(badges.size()) + u':' + badges + made.lines.join(u"<br />"_s);
    });
    const qsizetype colon = kept.indexOf(u':');
    const qsizetype badgesSize = kept.left(colon).toLongLong();
    const QString badges = kept.mid(colon + 1, badgesSize);
    QStringList lines;
    // The kept lines come back as one entry, already joined with breaks. With no lines, nothing is
    // added, so the parameter lines start the list.
    if (colon + 1 + badgesSize < kept.size())
        lines.append(kept.mid(colon + 1 + badgesSize));

    // Each parameter row is a name and a value. A blank name skips the row; a blank value gives
    // the bold name alone, with no colon.
    for (const QStringList& parameter : reader.parameters(productId).rows) {
        const QString& key = parameter.at(0);
        const QString& value = parameter.at(1);
        if (!hasText(key))
            continue;
        QString line = HTML_AddTrueOrFalseImage(true, reader, languageCode) + u' ';
        if (!hasText(value)) {
            line += HTML_Strong(GetTranslation(reader, key, languageCode));
        } else {
            line += HTML_Strong(GetTranslation(reader, key, languageCode) + u": "_s);
            line += GetTranslation(reader, value, languageCode);
        }
        lines.append(line);
    }

    QStringList extras;
    // The extra texts are taken as stored for this language, with no translation, and follow a
    // translated "További információk" caption.
    for (const QStringList& extra : reader.extraTexts(productId, languageCode).rows)
        extras.append(extra.at(0));
    QString body = lines.join(u"<br />"_s);
    const QString extraText = extras.join(u"<br />"_s);
    if (!extraText.isEmpty())
        body += u"<br />"_s + HTML_Strong(GetTranslation(reader, u"További információk"_s, languageCode) + u": "_s) + extraText;
    return descriptionBlock(languageCode, {}, title, badges, body, {});
}

QString GenerateLeiras_OperaciosRendszer(model::CatalogueReader& reader, const QString& productId,
                                         const QString& languageCode)
{
    reader.interaction().pump();
    const QString stored = productColumn(reader, productId, u"operacios_rendszer"_s);
    const QString title = GetTranslation(reader, u"Operációs rendszer"_s, languageCode);
    const SearchBadges search(reader, languageCode);
    QString badges;
    QString names;
    Family family = Family::None;
    const QList<QStringList> systems = entries(stored);
    // Only entries whose second field is exactly "1" are considered; the third field is the
    // system's name.
    for (qsizetype i = 0; i < systems.size(); ++i) {
        if (systems.at(i).value(1) != u"1"_s)
            continue;
        const QString name = systems.at(i).value(2);
        const KnownSystem* known = nullptr;
        for (const KnownSystem& s : knownSystems) {
            if (containsCI(name, QStringView(s.name))) {
                known = &s;
                break;
            }
        }
        // A system the page has no badge for is not shown at all.
        if (!known)
            continue;
        // The last system shown decides which article the page links to.
        family = familyOf(name);
        const QString separator = i > 0 ? u"<br />"_s : QString();
        badges += separator + search.badge(QString::fromUtf16(known->image), QString::fromUtf16(known->keyword));
        names += separator + name;
    }
    // When no system was shown, a translated "without operating system" text stands in. The family
    // is then None, so no article paragraph follows.
    QString body = names.isEmpty() ? GetTranslation(reader, u"Operációs rendszer nélkül"_s, languageCode) : names;
    body += familyParagraph(family, languageCode);
    return descriptionBlock(languageCode, {}, title, badges, body, {});
}

QString GenerateLeiras_Billentyuzet(model::CatalogueReader& reader, const QString& productId,
                                    const QString& languageCode)
{
    reader.interaction().pump();
    const QString stored = productColumn(reader, productId, u"billentyuzet"_s);
    const QString title = GetTranslation(reader, u"Billentyûzet"_s, languageCode);
    const QString keyboard = readable(reader, components::Build, stored);
    // Whatever text results is itself looked up for translation; an empty keyboard record gives
    // the translated "without keyboard" text.
    const QString body = GetTranslation(reader, keyboard.isEmpty() ? u"Billentyûzet nélkül"_s : keyboard, languageCode);
    return descriptionBlock(languageCode, {}, title, {}, body, {});
}

QString GenerateLeiras_Keszlet(model::CatalogueReader& reader, const QString& productId, const QString& languageCode)
{
    reader.interaction().pump();
    const QString stored = productColumn(reader, productId, u"status"_s);
    const QString title = GetTranslation(reader, u"Készlet"_s, languageCode);
    // The stored status text is translated as a whole and shown without badges; stock and warranty
    // blocks work the same way.
    return descriptionBlock(languageCode, {}, title, {}, GetTranslation(reader, stored, languageCode), {});
}

QString GenerateLeiras_Garancia(model::CatalogueReader& reader, const QString& productId, const QString& languageCode)
{
    reader.interaction().pump();
    const QString stored = productColumn(reader, productId, u"garancia"_s);
    const QString title = GetTranslation(reader, u"Garancia"_s, languageCode);
    return descriptionBlock(languageCode, {}, title, {}, GetTranslation(reader, stored, languageCode), {});
}

QString GenerateLeiras_Modules(model::CatalogueReader& reader, const QString& productId, const QString& languageCode,
                               const QString& position)
{
    QString html;
    bool first = true;
    // The site is the language code in lower case. Each module row is title, caption flag and
    // text, and modules after the first are spaced by an empty paragraph and a break.
    for (const QStringList& module : reader.modules(productId, common::asciiLower(languageCode), position).rows) {
        if (!first)
            html += u"<p>&nbsp;</p><br />"_s;
        first = false;
        if (isOn(module.at(1))) {
            // The title is filled into the fresh template first, and then {text} is replaced
            // across the accumulated html.
            html += common::replaceAllCI(moduleCaptioned, u"{title}", module.at(0));
            html = common::replaceAllCI(html, u"{text}", module.at(2));
        } else {
            html += common::replaceAllCI(modulePlain, u"{text}", module.at(2));
        }
    }
    // No module rows leave html empty, so the caller gets an empty string and no wrapper div.
    if (html.isEmpty())
        return {};
    return uR"(<div style="clear: both; border: 0px;" id="sor">)"_s + html + u"</div>"_s;
}

QString GenerateLeiras_Blogs(model::CatalogueReader& reader, const QString& productId, const QString& languageCode)
{
    const model::RowsLookup links = reader.productBlogIds(productId);
    if (links.rows.isEmpty())
        return {};
    const QString site = common::asciiLower(languageCode);
    QString html;
    for (const QStringList& link : links.rows) {
        // A blog without a row for the site (or whose read failed) is left out.
        const model::RowsLookup found = reader.blog(link.at(0), site);
        if (found.rows.isEmpty())
            continue;
        const QStringList& blog = found.rows.first();
        if (!html.isEmpty())
            html += uR"(<hr style="width: 80%; align: center; clear: both;" />)"_s;
        html += uR"(<table align="center" width="100%" border="0" cellpadding="0" cellspacing="0"><tr><td valign="top">)"_s;
        html += uR"(<strong><a target="_self" href=")"_s + blog.at(1) + uR"("><h1>)"_s + blog.at(0)
            + u"</h1></a></strong>"_s;
        html += blog.at(2);
        html += uR"(<p class="readmore" style="display: block; float: left; margin: 1px; padding: 0 14px; height: 28px; border: none; -webkit-border-radius: 2px; )"_s
            uR"(-moz-border-radius: 2px; border-radius: 2px; background: #151515; color: #fff; font-size: 11px; text-decoration: none !important; cursor: pointer; font-wieght: bold;">)"_s;
        html += uR"(<a target="_self" href=")"_s + blog.at(1) + u"\">"_s;
        html += GetTranslation(reader, u"Olvass tovább"_s, languageCode) + u"</a></p>"_s;
        html += u"</td></tr></table>"_s;
    }
    // When links exist but no blog has a row for the site, this header table is still returned,
    // with an empty cell.
    QString result =
        uR"(<table align="center" width="100%" cellpadding="0" cellspacing="0"><tr><th align="left" id="table_th_custom_x"><p id="item_detail_text">)"_s;
    result += GetTranslation(reader, u"Blogok"_s, languageCode);
    return result + u"</p></th></tr><tr><td>"_s + html + u"</td></tr></table>"_s;
}

} // namespace textgen
