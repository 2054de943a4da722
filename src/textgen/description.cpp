#include "textgen/description.h"

#include <algorithm>
#include <cstring>

#include "common/text.h"
#include "common/text_ci.h"
#include "model/catalogue_reader.h"
#include "shell/interaction.h"
#include "textgen/description_parts.h"
#include "textgen/dictionary.h"
#include "textgen/html_helpers.h"

using namespace Qt::StringLiterals;
using common::containsCI;

namespace textgen {

namespace description_parts {

QStringList items(const QString& record)
{
    return common::StringExtract(record, u'|');
}

QList<QStringList> entries(const QString& record)
{
    QList<QStringList> result;
    for (const QString& entry : common::StringExtract(record, u'^'))
        result.append(items(entry));
    return result;
}



} // namespace description_parts

using namespace description_parts;

namespace {

// One row of a details table: the label (a phrase), whether the tick or the cross is
// shown, and what follows the image.
struct DetailsRow {
    QString label;
    bool flag = false;
    QString value;
};

// The usual row: ticked when the item is there, followed by a blank and the item.
DetailsRow itemRow(const QString& label, const QString& item)
{
    return {label, !item.isEmpty(), u" "_s + item};
}

DetailsRow flagRow(const QString& label, bool flag)
{
    return {label, flag, {}};
}

QString makeDetailsTable(model::CatalogueReader& reader, const QString& language, int kind, const QString& title,
                         const QString& header, const QList<QList<DetailsRow>>& tableEntries, bool numbered);

// The unfoldable table: a heading with the "mutat/elrejt" link, then per entry a header
// row (numbered for drives and cards) and its rows, the last of them underlined.
// Translations are asked in reading order, so a run asks its questions in page order.
QString detailsTable(model::CatalogueReader& reader, const QString& language, int kind, const QString& title,
                     const QString& header, const QList<QList<DetailsRow>>& tableEntries, bool numbered)
{
    // The same values give the same table: made once per run.
    QString key = textKey(u"details", {language, QString::number(kind), title, header, numbered ? u"n" : u""});
    for (const QList<DetailsRow>& entry : tableEntries) {
        key += u'\x1e';
        for (const DetailsRow& row : entry)
            key += textKey(u"", {row.label, row.flag ? u"1" : u"0", row.value});
    }
    return keptText(reader, key, [&] { return makeDetailsTable(reader, language, kind, title, header, tableEntries, numbered); });
}

QString makeDetailsTable(model::CatalogueReader& reader, const QString& language, int kind, const QString& title,
                         const QString& header, const QList<QList<DetailsRow>>& tableEntries, bool numbered)
{
    const QString id = detailsTableId(kind);
    QString html = u"<p "_s + HTML_AddPStyling1() + u'>';
    html += GetTranslation(reader, title, language);
    html += u" <a href=\"#"_s + id + u"\" onclick=\"show_item('"_s + id + u"');\">"_s;
    html += GetTranslation(reader, u"mutat/elrejt"_s, language);
    html += u"</a></p>"_s;
    html += u"<table "_s + HTML_AddTableStyling(kind) + u'>';
    for (qsizetype e = 0; e < tableEntries.size(); ++e) {
        html += u"<tr><th "_s + HTML_AddTHStyling1() + u"><p "_s + HTML_AddPStyling1() + u'>';
        if (numbered)
            html += QString::number(e + 1) + u". "_s;
        html += HTML_Strong(GetTranslation(reader, header, language));
        html += u"</p></th><th "_s + HTML_AddTHStyling2() + u"><p "_s + HTML_AddPStyling2() + u'>';
        html += HTML_Strong(GetTranslation(reader, u"Érték"_s, language));
        html += u"</p></th></tr>"_s;
        const QList<DetailsRow>& rows = tableEntries.at(e);
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const bool last = r == rows.size() - 1;
            html += u"<tr><td "_s + (last ? HTML_AddTDStyling_bottom1() : HTML_AddTDStyling_empty()) + u"><p "_s
                + HTML_AddPStyling1() + u'>';
            html += HTML_Strong(GetTranslation(reader, rows.at(r).label, language));
            html += u"</p></td><td "_s + (last ? HTML_AddTDStyling_bottom2() : HTML_AddTDStyling_all()) + u"><p "_s
                + HTML_AddPStyling2() + u'>';
            html += HTML_AddTrueOrFalseImage(rows.at(r).flag, reader, language);
            html += rows.at(r).value + u"</p></td></tr>"_s;
        }
    }
    return html + u"</table>"_s;
}

// Details are shown only with the option on, for a record that is there and has every
// field the rows read (a legacy value has not: its block goes without details).
bool wantsDetails(const DescriptionOptions& options, const QString& stored)
{
    return options.toggleScript && !common::trim(stored).isEmpty();
}

// The part of a block's key that says whether it has details, and in which styles.
QStringView detailsFlag(const DescriptionOptions& options)
{
    if (!options.toggleScript)
        return u"";
    return options.storefrontStyled ? u"details, storefront" : u"details";
}

// A block as the page carries it.
QString styledIf(const DescriptionOptions& options, const QString& block)
{
    return options.storefrontStyled ? storefrontStyles(block) : block;
}

bool allHave(const QList<QStringList>& list, qsizetype fields)
{
    for (const QStringList& entry : list) {
        if (entry.size() < fields)
            return false;
    }
    return true;
}

QString item(const QStringList& list, qsizetype index)
{
    return list.value(index);
}

QString processorBadge(const QStringList& p, const SearchBadges& search)
{
    const QString maker = item(p, 0);
    const QString model = item(p, 1);
    if (containsCI(maker, u"intel")) {
        if (containsCI(model, u"i7"))
            return search.badge(u"images/leiras/intel_i7.png"_s, u"intel+i7"_s);
        if (containsCI(model, u"i5"))
            return search.badge(u"images/leiras/intel_i5.png"_s, u"intel+i5"_s);
        if (containsCI(model, u"i3"))
            return search.badge(u"images/leiras/intel_i3.png"_s, u"intel+i3"_s);
        return search.badge(u"images/leiras/intel.png"_s, u"intel"_s);
    }
    if (containsCI(maker, u"nvidia")) {
        if (containsCI(model, u"tegra"))
            return search.badge(u"images/leiras/nvidia_tegra.png"_s, u"nvidia+tegra"_s);
        return search.badge(u"images/leiras/nvidia.png"_s, u"nvidia"_s);
    }
    if (containsCI(maker, u"amd"))
        return search.badge(u"images/leiras/amd.png"_s, u"amd"_s);
    return {};
}

QString displayBadges(const QStringList& p, const SearchBadges& search)
{
    QString badges;
    const QString resolution = item(p, 1);
    if (common::sameTextCI(resolution, u"ultra hd"_s))
        badges = search.badge(u"images/leiras/ultrahd.png"_s, u"ultra+hd"_s);
    else if (common::sameTextCI(resolution, u"full hd"_s))
        badges = search.badge(u"images/leiras/fullhd.png"_s, u"full+hd"_s);
    if (containsCI(item(p, 6), u"3d")) {
        if (!badges.isEmpty())
            badges += u"<br /><br />"_s;
        badges += search.open(u"3d"_s, u"images/leiras/3d.png"_s);
    }
    return badges;
}

QString graphicsBadge(const QStringList& firstCard, const SearchBadges& search)
{
    const QString maker = item(firstCard, 1);
    const QString type = item(firstCard, 2);
    if (containsCI(maker, u"nvidia"))
        return search.badge(u"images/leiras/nvidia.png"_s, u"nvidia"_s);
    if (containsCI(maker, u"amd")) {
        if (containsCI(type, u"radeon"))
            return search.badge(u"images/leiras/amd_radeon.png"_s, u"amd+radeon"_s);
        if (containsCI(type, u"firepro"))
            return search.badge(u"images/leiras/amd_firepro.png"_s, u"amd+firepro"_s);
        return search.badge(u"images/leiras/amd.png"_s, u"amd"_s);
    }
    if (containsCI(maker, u"intel"))
        return search.badge(u"images/leiras/intel.png"_s, u"intel"_s);
    return {};
}

// The blocks as made from their stored record: each is kept for the run by the
// language, the details option and the record.
QString displayBlock(model::CatalogueReader& reader, const QString& stored, const QString& languageCode,
                     const DescriptionOptions& options)
{
    const QStringList p = items(stored);
    const QString title = GetTranslation(reader, u"Kijelzõ"_s, languageCode);
    QString details;
    if (wantsDetails(options, stored) && p.size() >= 7) {
        const QList<DetailsRow> rows{
            itemRow(u"Méret"_s, p.at(0)),
            itemRow(u"HD"_s, p.at(1)),
            itemRow(u"Felbontás"_s, p.at(2)),
            flagRow(u"LED megvilágítás"_s, p.at(3) == u"1"_s),
            flagRow(u"Matt"_s, p.at(4) == u"1"_s),
            flagRow(u"TochScreen"_s, p.at(5) == u"1"_s),
            flagRow(u"3D"_s, containsCI(p.at(6), u"3d")),
            flagRow(u"IPS"_s, containsCI(p.at(6), u"ips")),
        };
        details = detailsTable(reader, languageCode, 1, u"Kijelzõ részletei:"_s, u"Kijelzõ"_s, {rows}, false);
    }
    return descriptionBlock(languageCode, uR"(<a name="display"></a>)"_s, title,
                            displayBadges(p, SearchBadges(reader, languageCode)),
                            readable(reader, components::Build_Kijelzo, stored), details);
}

QString memoryBlock(model::CatalogueReader& reader, const QString& stored, const QString& languageCode,
                    const DescriptionOptions& options)
{
    const QStringList p = items(stored);
    const QString title = GetTranslation(reader, u"Memória"_s, languageCode);
    QString details;
    if (wantsDetails(options, stored) && p.size() >= 3) {
        const QList<DetailsRow> rows{itemRow(u"Méret"_s, p.at(0)), itemRow(u"Típus"_s, p.at(1)),
                                     itemRow(u"Órajel"_s, p.at(2))};
        details = detailsTable(reader, languageCode, 2, u"Memória részletei:"_s, u"Memória"_s, {rows}, false);
    }
    return descriptionBlock(languageCode, uR"(<a name="memory"></a>)"_s, title, QString(),
                            readable(reader, components::Build_Memory, stored), details);
}

QString drivesBlock(model::CatalogueReader& reader, const QString& stored, const QString& languageCode,
                    const DescriptionOptions& options)
{
    const QList<QStringList> drives = entries(stored);
    const QString title = GetTranslation(reader, u"Merevlemez"_s, languageCode);
    QString badges;
    for (const QStringList& drive : drives) {
        if (containsCI(item(drive, 2), u"ssd")) {
            badges = SearchBadges(reader, languageCode).badge(u"images/leiras/ssd.png"_s, u"ssd"_s);
            break;
        }
    }
    const QString body = readable(reader, components::Build_Merevlemez, stored)
        + AddLink(articleParagraph(ArticleLink::HardDisks), languageCode);
    QString details;
    if (wantsDetails(options, stored) && allHave(drives, 5)) {
        QList<QList<DetailsRow>> rows;
        for (const QStringList& d : drives)
            rows.append({itemRow(u"Méret"_s, d.at(1)), itemRow(u"Típus"_s, d.at(2)),
                         itemRow(u"Sebesség"_s, d.at(3)), itemRow(u"Darabszám"_s, d.at(4))});
        details = detailsTable(reader, languageCode, 3, u"Merevlemez részletei:"_s, u"Merevlemez"_s, rows, true);
    }
    return descriptionBlock(languageCode, uR"(<a name="hdd"></a>)"_s, title, badges, body, details);
}

QString graphicsBlock(model::CatalogueReader& reader, const QString& stored, const QString& languageCode,
                      const DescriptionOptions& options)
{
    const QList<QStringList> cards = entries(stored);
    const QString title = GetTranslation(reader, u"Grafikus kártya"_s, languageCode);
    const QString body = readable(reader, components::build_GCard, stored)
        + AddLink(articleParagraph(ArticleLink::GraphicsCards), languageCode);
    QString details;
    if (wantsDetails(options, stored) && allHave(cards, 7)) {
        QList<QList<DetailsRow>> rows;
        for (const QStringList& c : cards)
            rows.append({itemRow(u"Gyártó"_s, c.at(1)), itemRow(u"Típus"_s, c.at(2)),
                         itemRow(u"Memóriaméret"_s, c.at(3)), itemRow(u"Memóriatípus"_s, c.at(4)),
                         itemRow(u"Memóriasebesség"_s, c.at(5)), itemRow(u"Darabszám"_s, c.at(6))});
        details = detailsTable(reader, languageCode, 4, u"Grafikus kártya részletei:"_s, u"Grafikus kártya"_s, rows,
                               true);
    }
    return descriptionBlock(languageCode, uR"(<a name="gcard"></a>)"_s, title,
                            graphicsBadge(cards.first(), SearchBadges(reader, languageCode)), body, details);
}

} // namespace

QString productColumn(model::CatalogueReader& reader, const QString& productId, const QString& column)
{
    const model::FieldsLookup row = reader.productFields(productId, {column});
    return row.found() ? row.value(0) : QString();
}

// Component texts go into the page as the shops have always received them, without
// HTML escaping: the storefront's importer and existing pages rely on it.

QString GenerateLeiras_Processzor(model::CatalogueReader& reader, const QString& productId,
                                  const QString& languageCode, const DescriptionOptions& options)
{
    reader.interaction().pump();
    const QString stored = productColumn(reader, productId, u"processzor"_s);
    // The block's two parts around the modules come from the record alone.
    QString html = keptText(reader, textKey(u"cpu head", {languageCode, detailsFlag(options), stored}), [&] {
        // One statement per phrase: the questions of a run come in page order.
        QString head = uR"(<a name="cpu"></a>)"_s + GetVar(u"megnevezes_szoveg"_s, languageCode);
        head += GetTranslation(reader, u"Processzor"_s, languageCode);
        head += processorBadge(items(stored), SearchBadges(reader, languageCode));
        head += GetVar(u"megnevezes_leiras_1"_s, languageCode);
        return styledIf(options, head);
    });
    if (options.modules)
        html += styledIf(options, GenerateLeiras_Modules(reader, productId, languageCode, u"processzor_top"_s));
    html += keptText(reader, textKey(u"cpu body", {languageCode, detailsFlag(options), stored}), [&] {
        const QStringList p = items(stored);
        QString body = GetVar(u"megnevezes_leiras_2"_s, languageCode);
        body += readable(reader, components::Build_Processzor, stored)
            + AddLink(articleParagraph(ArticleLink::Processor), languageCode);
        if (wantsDetails(options, stored) && p.size() >= 6) {
            const QList<DetailsRow> rows{
                itemRow(u"Gyártó"_s, p.at(0)),       itemRow(u"Típus"_s, p.at(1)),
                itemRow(u"Órajel"_s, p.at(2)),       itemRow(u"Turbó órajel"_s, p.at(3)),
                itemRow(u"Magok száma"_s, p.at(4)), itemRow(u"Gyorsítótár"_s, p.at(5)),
            };
            body += u"<br />"_s
                + detailsTable(reader, languageCode, 0, u"CPU részletei:"_s, u"CPU"_s, {rows}, false);
        }
        return styledIf(options, body);
    });
    if (options.modules)
        html += styledIf(options, GenerateLeiras_Modules(reader, productId, languageCode, u"processzor_bottom"_s));
    return html + GetVar(u"leiras_szoveg"_s, languageCode);
}

namespace {

// A block made from one stored record alone: kept for the run by the record.
QString recordBlock(model::CatalogueReader& reader, const QString& productId, const QString& column,
                    QStringView kind, const QString& languageCode, const DescriptionOptions& options,
                    QString (*block)(model::CatalogueReader&, const QString&, const QString&,
                                     const DescriptionOptions&))
{
    reader.interaction().pump();
    const QString stored = productColumn(reader, productId, column);
    return keptText(reader, textKey(kind, {languageCode, detailsFlag(options), stored}),
                    [&] { return styledIf(options, block(reader, stored, languageCode, options)); });
}

} // namespace

QString GenerateLeiras_Kijelzo(model::CatalogueReader& reader, const QString& productId, const QString& languageCode,
                               const DescriptionOptions& options)
{
    return recordBlock(reader, productId, u"kijelzo"_s, u"display", languageCode, options, displayBlock);
}

QString GenerateLeiras_Memory(model::CatalogueReader& reader, const QString& productId, const QString& languageCode,
                              const DescriptionOptions& options)
{
    return recordBlock(reader, productId, u"memoria"_s, u"memory", languageCode, options, memoryBlock);
}

QString GenerateLeiras_Merevlemez(model::CatalogueReader& reader, const QString& productId,
                                  const QString& languageCode, const DescriptionOptions& options)
{
    return recordBlock(reader, productId, u"merevlemez"_s, u"drives", languageCode, options, drivesBlock);
}

QString GenerateLeiras_GCard(model::CatalogueReader& reader, const QString& productId, const QString& languageCode,
                             const DescriptionOptions& options)
{
    return recordBlock(reader, productId, u"grafikus_kartya"_s, u"graphics", languageCode, options, graphicsBlock);
}

QString GenerateLeiras(model::CatalogueReader& reader, const QString& productId, const QString& languageCode,
                       const DescriptionOptions& options)
{
    reader.interaction().pump();
    // The top modules come first, but are read after the blocks (the questions of a run
    // come in this order).
    QString blocks;
    blocks.reserve(1 << 15); // most pages are 10,000 to 20,000 characters
    // The storefront has the script already: styled, it goes.
    if (options.toggleScript && !options.storefrontStyled)
        blocks += toggleScript();
    blocks += GenerateLeiras_Processzor(reader, productId, languageCode, options);
    blocks += GenerateLeiras_Kijelzo(reader, productId, languageCode, options);
    blocks += GenerateLeiras_Memory(reader, productId, languageCode, options);
    blocks += GenerateLeiras_Merevlemez(reader, productId, languageCode, options);
    blocks += GenerateLeiras_GCard(reader, productId, languageCode, options);
    blocks += styledIf(options, GenerateLeiras_OptikaiMeghajto(reader, productId, languageCode));
    blocks += styledIf(options, GenerateLeiras_EgyebJellemzok(reader, productId, languageCode));
    blocks += styledIf(options, GenerateLeiras_OperaciosRendszer(reader, productId, languageCode));
    blocks += styledIf(options, GenerateLeiras_Billentyuzet(reader, productId, languageCode));
    blocks += styledIf(options, GenerateLeiras_Keszlet(reader, productId, languageCode));
    blocks += styledIf(options, GenerateLeiras_Garancia(reader, productId, languageCode));
    if (!options.modules && !options.blogs)
        return blocks;
    QString page;
    if (options.modules) {
        const QString top = styledIf(options, GenerateLeiras_Modules(reader, productId, languageCode, u"top"_s));
        page.reserve(top.size() + blocks.size() + 4096);
        page += top;
        page += blocks;
        page += styledIf(options, GenerateLeiras_Modules(reader, productId, languageCode, u"bottom"_s));
    } else {
        page = blocks;
    }
    if (options.blogs)
        page += styledIf(options, GenerateLeiras_Blogs(reader, productId, languageCode));
    return page;
}

QString Generate_product_desc(model::CatalogueReader& reader, const QString& productId, const QString& languageCode,
                              const DescriptionOptions& options)
{
    if (!options.toggleScript)
        return GenerateLeiras(reader, productId, languageCode, options);
    // Styled block by block: no inline text spans two blocks (each ends with the ">" of
    // a closing tag or of the wrapper it opened), and the kept blocks are kept styled.
    DescriptionOptions styled = options;
    styled.storefrontStyled = true;
    return GenerateLeiras(reader, productId, languageCode, styled);
}

QString storefrontStyles(const QString& html)
{
    // Each inline text begins with "<" and ends its tag, so no two of them overlap and no
    // replacement makes a new one: a single pass over the page does the ten in order.
    // The texts are the same for every page: folded once.
    struct Style {
        QString inline_; // as the generator writes it
        QString folded;  // A-Z folded, compared with the page folded the same way
        QString storefront;
    };
    static const QList<Style> styles = [] {
        // The table's attributes up to its id: the id attribute stays after the class.
        QString tableStyle = HTML_AddTableStyling(0);
        tableStyle.truncate(tableStyle.indexOf(u"id=\""_s));
        const std::pair<QString, QString> replacements[] = {
            {u"<p "_s + HTML_AddPStyling1() + u'>', uR"(<p id="item_detail_text">)"_s},
            {u"<table "_s + tableStyle, uR"(<table align="left" cellpadding="5" cellspacing="0" class="table_main_custom" )"_s},
            {u"<th "_s + HTML_AddTHStyling1() + u'>', uR"(<th align="left" id="table_th_custom1">)"_s},
            {u"<th "_s + HTML_AddTHStyling2() + u'>', uR"(<th align="left" id="table_th_custom2">)"_s},
            {u"<p "_s + HTML_AddPStyling2() + u'>', uR"(<p id="item_item_text">)"_s},
            {u"<td "_s + HTML_AddTDStyling_empty() + u'>', uR"(<td align="left" id="table_td_custom1">)"_s},
            {u"<td "_s + HTML_AddTDStyling_all() + u'>', uR"(<td align="left" id="table_td_custom2">)"_s},
            {u"<td "_s + HTML_AddTDStyling_bottom1() + u'>', uR"(<td align="left" id="table_td_custom3">)"_s},
            {u"<td "_s + HTML_AddTDStyling_bottom2() + u'>', uR"(<td align="left" id="table_td_custom4">)"_s},
            {toggleScript(), QString()},
        };
        QList<Style> list;
        for (const auto& [inline_, storefront] : replacements)
            list.append({inline_, common::asciiUpper(inline_), storefront});
        return list;
    }();
    // No folded text begins with another, so at most one of them matches at a place:
    // the text as generated, found by a plain comparison, is the one the folded
    // comparison would find first.
    static const bool oneMatchAtMost = [] {
        for (const Style& a : styles) {
            for (const Style& b : styles) {
                if (&a != &b && b.folded.startsWith(a.folded))
                    return false;
            }
        }
        return true;
    }();
    // Compared in place, A-Z folded, so the page (some 15,000 characters in an export of
    // thousands) is neither copied nor upper-cased as a whole.
    const auto upperAt = [&html](qsizetype i) {
        const char16_t c = html.at(i).unicode();
        return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c;
    };
    const auto matchesAt = [&](qsizetype at, const QString& pattern) {
        if (at + pattern.size() > html.size())
            return false;
        for (qsizetype i = 1; i < pattern.size(); ++i) {
            if (upperAt(at + i) != pattern.at(i).unicode())
                return false;
        }
        return true;
    };
    const auto styleAt = [&](qsizetype at) {
        if (oneMatchAtMost) {
            const qsizetype left = html.size() - at;
            const auto exact = std::find_if(styles.cbegin(), styles.cend(), [&](const Style& style) {
                return style.inline_.size() <= left
                    && std::memcmp(html.constData() + at, style.inline_.constData(),
                                   size_t(style.inline_.size()) * sizeof(QChar)) == 0;
            });
            if (exact != styles.cend())
                return exact;
        }
        return std::find_if(styles.cbegin(), styles.cend(),
                            [&](const Style& style) { return matchesAt(at, style.folded); });
    };
    QString result;
    result.reserve(html.size());
    qsizetype done = 0;
    // Every inline text opens a p, table, th, td or script tag.
    const auto mayMatch = [&](qsizetype at) {
        if (at + 1 >= html.size())
            return false;
        const char16_t c = upperAt(at + 1);
        return c == u'P' || c == u'T' || c == u'S';
    };
    for (qsizetype at = html.indexOf(u'<'); at >= 0; at = html.indexOf(u'<', at)) {
        if (!mayMatch(at)) {
            ++at;
            continue;
        }
        const auto match = styleAt(at);
        if (match == styles.cend()) {
            ++at;
            continue;
        }
        result += QStringView(html).mid(done, at - done);
        result += match->storefront;
        at += match->folded.size();
        done = at;
    }
    result += QStringView(html).mid(done);
    return result;
}

} // namespace textgen
