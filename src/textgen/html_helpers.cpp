/*
 * Builds the HTML pieces product descriptions are assembled from: per-site skeleton fragments
 * picked by name, fixed style attributes, details-table ids, tick/cross images and search badges.
 * Texts shoppers read (image and badge alt texts) come from GetTranslation, so making them can
 * prompt the user or count a gap. The badge templates carry the dictionary key as alt text;
 * withAlt swaps it for the translation after the placeholders are filled. SearchBadges keeps a
 * reader reference and a language code and runs the lookup once per badge it makes.
 * descriptionBlock joins the skeleton fragments around the caller's title, badges, body and
 * details.
 */
#include "textgen/html_helpers.h"

#include "common/text.h"
#include "common/text_ci.h"
#include "shell/site.h"
#include "shell/site_addresses.h"
#include "textgen/dictionary.h"

using namespace Qt::StringLiterals;

namespace textgen {

namespace {

// The dictionary's key of the badges' alternative text, as the templates carry it.
const QString badgeAltPhrase = u"Kattints ha keresni akarsz erre a típusra"_s;

// [item] fills the image source and [item2] the search keyword in the link.
const QString badgeTemplate =
    uR"(<br /><a target="_self" href="/component/virtuemart/search?limitstart=0&option=com_virtuemart&view=category&keyword=[item2]"><img alt="Kattints ha keresni akarsz erre a típusra" src="[item]" /></a>)"_s;
// openBadge puts these pieces together: head, keyword, middle with the alt swapped, image, then
// imageTail.
const QString badgeHead =
    uR"(<a target="_self" href="/component/virtuemart/search?limitstart=0&option=com_virtuemart&view=category&keyword=)"_s;
const QString badgeMiddle = uR"("><img alt="Kattints ha keresni akarsz erre a típusra" src=")"_s;
const QString imageTail = uR"(" />)"_s;

// A template's alternative text exchanged for the page language's.
QString withAlt(QString text, const QString& alt)
{
    // The whole attribute, quotes included, is matched, so the phrase is exchanged only where it
    // is the alt value.
    const QString key = u"alt=\""_s + badgeAltPhrase + u'"';
    const QString translated = u"alt=\""_s + alt + u'"';
    return text.replace(key, translated);
}

QString border(int left, int bottom)
{
    // %1 is the left width and %2 the bottom width: border(1, 0) gives left 1px and bottom 0px.
    return uR"(align="left" style="border-style: solid; border-color: black; border-top-width: 0px; border-left-width: %1px; border-right-width: 0px; border-bottom-width: %2px;")"_s
        .arg(left)
        .arg(bottom);
}

} // namespace

QString GetVar(const QString& fragment, const QString& languageCode)
{
    // The code is lower-cased before lookup; an unknown code makes every fragment empty.
    const std::optional<shell::Site> site = shell::Site::fromCode(common::asciiLower(languageCode));
    if (!site)
        return {};
    // The HU pages have element ids of their own; SK and CZ share theirs.
    const bool hu = *site == shell::Site::hu;
    // Fragment names are compared exactly.
    if (fragment == u"megnevezes_szoveg"_s)
        return hu ? uR"(<div id="sor"><div id="megnevezes"><p id="megnevezes_szoveg"><strong>)"_s
                  : uR"(<div id="linia"><div id="oznacenie"><p id="oznacenie_text"><strong>)"_s;
    if (fragment == u"megnevezes_leiras"_s)
        return hu ? uR"(</strong></p></div><div id="leiras"><p id="leiras_szoveg" itemprop="ingredients">)"_s
                  : uR"(</strong></p></div><div id="popis"><p id="popis_text" itemprop="ingredients">)"_s;
    // Fragments _1 and _2 joined equal megnevezes_leiras for both id sets, so a caller may put
    // text between them.
    if (fragment == u"megnevezes_leiras_1"_s)
        return hu ? uR"(</strong></p></div><div id="leiras">)"_s : uR"(</strong></p></div><div id="popis">)"_s;
    if (fragment == u"megnevezes_leiras_2"_s)
        return hu ? uR"(<p id="leiras_szoveg" itemprop="ingredients">)"_s
                  : uR"(<p id="popis_text" itemprop="ingredients">)"_s;
    // Every known site closes the block the same way.
    if (fragment == u"leiras_szoveg"_s)
        return u"</p></div></div>"_s;
    return {};
}

QString HTML_AddPStyling1()
{
    return uR"(style="font-size: 12px; line-height: 15px; margin-left: 5px; font-family: 'Federo', Arial, sans-serif;")"_s;
}

QString HTML_AddPStyling2()
{
    return uR"(style="font-size: 14px; text-align: justify; margin-left: 15px; font-family: 'Federo', Arial, sans-serif; line-height: 16px;")"_s;
}

// Made once: a details table asks for them on every row of every page of an export.
QString HTML_AddTHStyling1() { static const QString style = border(0, 1); return style; }
QString HTML_AddTHStyling2() { static const QString style = border(1, 1); return style; }
QString HTML_AddTDStyling_all() { static const QString style = border(1, 0); return style; }
QString HTML_AddTDStyling_empty() { static const QString style = border(0, 0); return style; }
QString HTML_AddTDStyling_bottom1() { static const QString style = border(0, 1); return style; }
QString HTML_AddTDStyling_bottom2() { static const QString style = border(1, 1); return style; }

// Any kind other than 1 to 4, including 0 and negatives, gives "cpu".
QString detailsTableId(int kind)
{
    switch (kind) {
    case 1:
        return u"display"_s;
    case 2:
        return u"memory"_s;
    case 3:
        return u"hdd"_s;
    case 4:
        return u"gcard"_s;
    default:
        return u"cpu"_s;
    }
}

QString HTML_AddTableStyling(int kind)
{
    // The table starts hidden (display: none); the id closing the attribute text is what
    // toggleScript's show_item(id) receives.
    return uR"(align="left" cellpadding="5" cellspacing="0" style="width: 100%; border-style: solid; border-color: black; border-top-width: 2px; border-left-width: 2px; border-right-width: 1px; border-bottom-width: 0px; display: none;" id=")"_s
        + detailsTableId(kind) + u'"';
}

QString HTML_Strong(const QString& text)
{
    return u"<strong>"_s + text + u"</strong>"_s;
}

QString HTML_AddTrueOrFalseImage(bool flag, model::CatalogueReader& reader, const QString& languageCode)
{
    // A gap in the dictionary leaves the alt empty; the text is inserted as returned.
    const QString alt = GetTranslation(reader,
                                       flag ? u"A készülék rendelkezik ezzel az elemmel"_s
                                            : u"A készülék nem rendelkezik ezzel az elemmel"_s,
                                       languageCode);
    // The alternative text takes the place of "<item>" in the tag.
    return uR"(<img style="vertical-align: middle;" alt=")"_s + alt + uR"(" src=")"_s
        + (flag ? u"images/leiras/true.png"_s : u"images/leiras/false.png"_s) + imageTail;
}

QString toggleScript()
{
    // Joining with CR leaves no break after "</script>".
    return QStringList{
        uR"(<script type="text/javascript">)"_s,
        u"<!--"_s,
        u"  function show_item(id) {"_s,
        u"    var e = document.getElementById(id);"_s,
        u"    if (e.style.display == 'block')"_s,
        u"      e.style.display = 'none';"_s,
        u"    else"_s,
        u"      e.style.display = 'block';"_s,
        u"  }"_s,
        u"//-->"_s,
        u"</script>"_s,
    }.join(u'\r');
}

QString badgeAlt(model::CatalogueReader& reader, const QString& languageCode)
{
    // Every call is a full lookup: the interaction is pumped and a missing phrase prompts.
    return GetTranslation(reader, badgeAltPhrase, languageCode);
}

QString badge(const QString& image, const QString& keyword, const QString& alt)
{
    QString text = badgeTemplate;
    // [item] is not part of [item2]: "[item2" differs at its sixth character.
    text = common::replaceAllCI(text, u"[item]", image);
    text = common::replaceAllCI(text, u"[item2]", keyword);
    // Last, so that no translation is taken for a placeholder.
    return withAlt(text, alt);
}

QString openBadge(const QString& keyword, const QString& image, const QString& alt)
{
    // Unlike badge, no leading break, and the anchor is closed here.
    return badgeHead + keyword + withAlt(badgeMiddle, alt) + image + imageTail + u"</a>"_s;
}

QString SearchBadges::badge(const QString& image, const QString& keyword) const
{
    // Each badge repeats the lookup, so a page with three badges asks three times.
    return textgen::badge(image, keyword, badgeAlt(m_reader, m_languageCode));
}

QString SearchBadges::open(const QString& keyword, const QString& image) const
{
    return openBadge(keyword, image, badgeAlt(m_reader, m_languageCode));
}

QString AddLink(const QString& paragraph, const QString& languageCode)
{
    // Compared case-insensitively with the HU site's code, so "hu" and "HU" both keep the
    // paragraph.
    return common::sameTextCI(languageCode, shell::Site::hu.languageCode()) ? paragraph : QString();
}

QString articleParagraph(ArticleLink link)
{
    struct Article {
        QString sentence;
        QString path;
        QString text;
    };
    // The sentences name the HU site's domain, and every link goes to the HU site's address.
    const QString& site = shell::Site::hu.domain();
    // A value outside the listed cases leaves sentence, path and text empty.
    Article a;
    switch (link) {
    case ArticleLink::Processor:
        a = {u"A "_s + site + u" laptop processzorok teljesítményét összefoglaló cikkünket itt tekintheti meg:"_s,
             u"/laptop-processzor"_s, u"MERIDANT - laptop processzor"_s};
        break;
    case ArticleLink::HardDisks:
        a = {u"A "_s + site + u" laptop winchester-rõl szóló összefoglaló leírását itt tekintheti meg:"_s,
             u"/laptop-winchester"_s, u"MERIDANT - laptop winchester"_s};
        break;
    case ArticleLink::GraphicsCards:
        a = {u"A "_s + site + u" laptop grafikus kártyák összehasonlító elemzését itt tekintheti meg:"_s,
             u"/grafikus-kartyak"_s, u"MERIDANT - laptop grafikus kártya"_s};
        break;
    case ArticleLink::Windows:
        a = {u"Amennyiben szeretne többet megtudni a Windows 8 -ról, úgy tekintse meg tesztünket:"_s,
             u"/blog/77-10-ok-windows-8"_s, u"MERIDANT Windows 8 leírás"_s};
        break;
    case ArticleLink::Linux:
        a = {u"Bõvebb információt a Linux operációs rendszerrõl itt olvashat:"_s, u"/linux-operacios-rendszer"_s,
             u"Linux operációs rendszer"_s};
        break;
    case ArticleLink::Android:
        a = {u"Bõvebb információt az Android operációs rendszerrõl itt olvashat:"_s,
             u"/android-operacios-rendszer"_s, u"Android operációs rendszer"_s};
        break;
    }
    // Two breaks, the sentence, then the link opening in the same window.
    return u"<br /><br />"_s + a.sentence + u"<a href=\""_s + shell::GetSiteURL(shell::Site::hu.code()) + a.path
        + u"\" target=\"_self\">"_s + a.text + u"</a>"_s;
}

QString RemoveVan(const QString& text)
{
    return common::removeCI(text, u"van");
}

QString descriptionBlock(const QString& languageCode, const QString& anchor, const QString& title,
                         const QString& badges, const QString& body, const QString& details)
{
    // Details come with their own "<br />" only when non-empty; for an unknown code the fragments
    // are empty and the parts are simply joined.
    return anchor + GetVar(u"megnevezes_szoveg"_s, languageCode) + title + badges
        + GetVar(u"megnevezes_leiras"_s, languageCode) + body + (details.isEmpty() ? QString() : u"<br />"_s + details)
        + GetVar(u"leiras_szoveg"_s, languageCode);
}

} // namespace textgen
