#pragma once

#include <QString>

namespace model {
class CatalogueReader;
}

// The HTML pieces product descriptions are made of. Every text here is part of what
// the storefronts and their style sheets expect, character for character.
namespace textgen {

// Skeleton fragments of a description block: "megnevezes_szoveg", "megnevezes_leiras",
// "megnevezes_leiras_1", "megnevezes_leiras_2", "leiras_szoveg". HU uses the
// sor/megnevezes/leiras ids, SK and CZ linia/oznacenie/popis; anything else is empty.
QString GetVar(const QString& fragment, const QString& languageCode);

// Attribute texts of the details tables.
QString HTML_AddPStyling1();
QString HTML_AddPStyling2();
QString HTML_AddTHStyling1();
QString HTML_AddTHStyling2();
QString HTML_AddTDStyling_all();
QString HTML_AddTDStyling_empty();
QString HTML_AddTDStyling_bottom1();
QString HTML_AddTDStyling_bottom2();
// The table's attributes ending in its id: 1 display, 2 memory, 3 hdd, 4 gcard, else cpu.
QString HTML_AddTableStyling(int kind);
QString HTML_Strong(const QString& text);
// The tick or cross image, its alt text translated for the language.
QString HTML_AddTrueOrFalseImage(bool flag, model::CatalogueReader& reader, const QString& languageCode);

// The table id of a details table kind, as HTML_AddTableStyling names it.
QString detailsTableId(int kind);

// The unfolding script the details tables' "mutat/elrejt" links call; lines end in a
// single carriage return, the last one in none.
QString toggleScript();

// The search badges' alternative text in the page's language: the shopper sees it like
// any other fixed text of the page.
QString badgeAlt(model::CatalogueReader& reader, const QString& languageCode);
// A search badge carrying its own leading "<br />", with alt (badgeAlt) as its
// alternative text.
QString badge(const QString& image, const QString& keyword, const QString& alt);
// The same without the "<br />", for badges joined by "<br /><br />".
QString openBadge(const QString& keyword, const QString& image, const QString& alt);

// The badges of one page: the alternative text is looked up when a badge is made, so a
// page without badges asks for no translation of it.
class SearchBadges {
public:
    SearchBadges(model::CatalogueReader& reader, const QString& languageCode)
        : m_reader(reader), m_languageCode(languageCode) {}
    QString badge(const QString& image, const QString& keyword) const;
    QString open(const QString& keyword, const QString& image) const;

private:
    model::CatalogueReader& m_reader;
    QString m_languageCode;
};

// The paragraph unchanged on the HU site, nothing on the others.
QString AddLink(const QString& paragraph, const QString& languageCode);

// The shop's own articles a block links to (HU only, through AddLink).
enum class ArticleLink { Processor, HardDisks, GraphicsCards, Windows, Linux, Android };
QString articleParagraph(ArticleLink link);

// The text with every "van" removed, case ignored.
QString RemoveVan(const QString& text);

// One block: anchor, "megnevezes_szoveg", title, badges, "megnevezes_leiras", body,
// "<br />" and the details when there are any, "leiras_szoveg".
QString descriptionBlock(const QString& languageCode, const QString& anchor, const QString& title,
                         const QString& badges, const QString& body, const QString& details);

} // namespace textgen
