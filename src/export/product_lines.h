#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>

#include "textgen/description.h"

namespace model {
class CatalogueReader;
}
namespace categories {
class CategoryReader;
}

// The storefront's product file and picture files, one line per product: each column
// built from the catalogue for one site (language code hu, sk or cz).
namespace exporting {

// The texts of the product in hand that several files write alike (its descriptions,
// name, picture address): made once and kept while the product's rows of every file
// are made, then dropped with it.
class SharedTexts {
public:
    // The text under key, made by make the first time it is asked for.
    QString get(const QString& key, const std::function<QString()>& make);

private:
    QList<std::pair<QString, QString>> m_texts; // a handful: searched in order
};

// Where a line's columns come from, and the export options that change them.
struct LineSources {
    model::CatalogueReader& reader;
    categories::CategoryReader& categories;
    textgen::DescriptionOptions description;
    // The SK or the CZ site is ticked in the run: category levels 0 and 1 are
    // translated, whatever the site being written.
    bool translateCategoryPaths = false;
    // The product's shared texts while a pass makes its rows; nullptr: each is made
    // where it is asked for.
    SharedTexts* shared = nullptr;
};

// Loops over a list of products call this before ids[i]: where the catalogue is held a
// window of products at a time, both readers load the window that starts at i.
void enterProductWindow(LineSources& sources, const QStringList& ids, qsizetype i);

// make(), or the text the product's shared texts keep for what, id and site; what
// names the text and every option it depends on.
QString sharedText(LineSources& sources, const QString& what, const QString& id, const QString& site,
                   const std::function<QString()>& make);
// sharedText for a text made from the description: the form sources.description asks
// for (toggle script, modules, blogs) is part of what it is.
QString sharedDescriptionText(LineSources& sources, const QString& what, const QString& id, const QString& site,
                              const std::function<QString()>& make);
// The storefront description in the form sources.description asks for, made once per
// product, site and form.
QString storefrontDescription(LineSources& sources, const QString& id, const QString& site);

// The 16 column names of the product file and the 6 of the picture files.
const QStringList& productHeader();
const QStringList& pictureHeader();

struct ProductLine {
    QStringList values; // the 16 columns in header order
    QString priceError; // not empty: the price could not be calculated

    QString text() const;
};

// One product line. The descriptions are generated when the product has a data sheet,
// otherwise the stored SD and LD texts are used.
ProductLine Generate_line(LineSources& sources, const QString& id, const QString& language);
// The four picture lines' columns, also for pictures that do not exist.
QList<QStringList> pictureValues(LineSources& sources, const QString& id, const QString& language);
// The product's picture file name on the site: number 1 is the product file's full
// image. Each number is built from its own number, never by renaming number 1, so a
// model type that itself holds "-02-" stays as it is. Empty without a product row.
QString Generate_product_full_image(model::CatalogueReader& reader, const QString& id, const QString& language);
QString Generate_pic_file_url(model::CatalogueReader& reader, int number, const QString& id, const QString& language);
// One picture line (number 1 to 4).
QString Generate_line_media(LineSources& sources, const QString& id, const QString& language, int number);

// The product's category paths: every node of its category tree (the assigned
// categories with their ancestors), names joined by "/", paths joined by "|".
QString Generate_category_path(LineSources& sources, const QString& id, const QString& language);
// The short description: the main components' readable texts joined by AddPontVesszo.
QString Generate_product_s_desc(model::CatalogueReader& reader, const QString& id, const QString& language);
// Removes every ";" from text, then appends ", " (when text is not empty) and part.
QString AddPontVesszo(const QString& text, const QString& part);
// The product's URL slug; the site's address for a Grando-only product; empty (and
// reported) when the serial is not a whole number.
QString Generate_slug(model::CatalogueReader& reader, const QString& id, const QString& language);
// The slug's text rules alone, for a base text ("HP ProBook 450 11130").
QString slugText(const QString& base);
// Why the product has no slug, so no line of the product file and no page address in a
// feed: its serial is not a whole number (a Grando-only serial has the site's address).
// Empty when it has one, or has no row. Reports nothing: the caller leaves it out.
QString slugFault(model::CatalogueReader& reader, const QString& id);

// The newest data-sheet flag of the laptop; false without a row or on error.
bool HasAdatlap(model::CatalogueReader& reader, const QString& id);
// The oldest stored short (SD) and long (LD) description of the site; empty if none.
QString GetShort(model::CatalogueReader& reader, const QString& id, const QString& language);
QString GetLong(model::CatalogueReader& reader, const QString& id, const QString& language);
// The serial number contains "akc" in any case: the product is kept for the Grando feed.
bool IsOnlyForGrando(model::CatalogueReader& reader, const QString& id);
// The products of the list not kept for Grando (IsOnlyForGrando), in its order; a few
// statements for a long list on a catalogue held a window at a time.
QStringList withoutGrandoOnly(model::CatalogueReader& reader, const QStringList& ids);

// The Hungarian meta sentence (one dictionary key) and the shop-title phrase.
QString metaPhrase();
QString titlePhrase();

} // namespace exporting
