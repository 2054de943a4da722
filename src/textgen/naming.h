#pragma once

#include <QList>
#include <QString>

#include "common/text_ci.h"
#include "components/gcard_type.h"

namespace model {
class CatalogueReader;
}

// Product names for the shops: manufacturer and model, a short summary of the main
// components, then accessories and an extra note in the site's language. Language
// codes are the sites' lower-case hu, sk, cz.
namespace textgen {

// The product name on the site of the language; empty when there is no such product.
QString Generate_name(model::CatalogueReader& reader, const QString& productId, const QString& languageCode);

// The component summary ("i5-4200M, 15.6HD, 500 GB, 4GB, ..."), one statement per part.
// The language code is accepted for the callers' sake and not used.
QString Termeknev_generator(model::CatalogueReader& reader, const QString& productId,
                            const QString& languageCode);

// The name of an accessory-table product; empty when there is no such product.
QString Generate_name_stuff(model::CatalogueReader& reader, const QString& stuffId, const QString& languageCode);

// The processor family for the storefront's processor filter ("Intel Core i5", "AMD A8"),
// from items 0 and 1 of a processzor record.
QString GetTipus(model::CatalogueReader& reader, const QString& manufacturer, const QString& processor,
                 const QString& languageCode);

// The card type of a graphics card text ("Geforce GT 740M"). The card converter needs it
// too, so it lives with the component records.
using components::GetGCardTipus;

// Case-insensitive (A-Z) cutting helpers with 1-based positions; an absent or empty
// search text leaves the text unchanged (LastPos: 0).
inline qsizetype LastPos(const QString& search, const QString& text) { return common::lastPosCI(text, search); }
inline QString IfExistsRemove(const QString& text, const QString& search) { return common::removeCI(text, search); }
// The part after the first occurrence, without the one character that follows it.
inline QString RemoveBefore(const QString& text, const QString& search) { return common::removeBeforeCI(text, search); }
inline QString RemoveAfter(const QString& text, const QString& search) { return common::removeAfterCI(text, search); }
inline QString RemoveAfterLast(const QString& text, const QString& search)
{
    return common::removeAfterLastCI(text, search);
}

// One part of the component summary: the column it is read from and how the stored text
// becomes the part. An empty part is left out; so is a record shorter than the part
// reads, which is what legacy free texts in component columns amount to.
struct SummaryPart {
    QString column;
    QString (*text)(const QString& stored);
};
// The eight parts in the order of the summary: processor, display, hard disks, memory,
// graphics card, optical drive, mobile broadband, operating system.
const QList<SummaryPart>& summaryParts();

// The accessories phrase of a kiegeszitok text (";" between items becomes ","); empty
// when the text is blank.
QString accessoriesPhrase(const QString& accessories);

// What follows the summary in a name: " " + the translated accessories phrase, then
// " " + the translated extra note, each only when there is one. A blank extra note counts
// as none: it would only ask for a translation of nothing.
QString nameAddition(model::CatalogueReader& reader, const QString& accessories, const QString& extraNote,
                     const QString& languageCode);

} // namespace textgen
