#pragma once

#include <QString>
#include <QStringList>

#include "export/feed_generators.h"
#include "workbook/workbook_writer.h"

namespace model {
class CatalogueReader;
}

// The SK shop's Heureka feed: a SHOP of SHOPITEMs, one per product.
namespace exporting {

struct LineSources;

// The column names (row 0) of the Heureka table.
const QStringList& heurekaColumns();

// The service's category path starts with its own name.
inline constexpr char16_t heurekaCategoryRoot[] = u"Heureka.sk";

// gyarto + " " + tipusmegnevezes + " - " + the summary, then the translated
// accessories and extra note when there are any.
QString Generate_HeurekaSK_product(model::CatalogueReader& reader, const QString& id, const QString& site);
// The product page with the service's tracking, lower-cased; the site's address for a
// product kept for Grando.
QString Generate_HeurekaSK_url(LineSources& sources, const QString& id, const QString& site);
// A price with one decimal gets a second ("529.9" → "529,90"); "." is written ",".
QString heurekaPriceVat(const QString& price);
// One PARAM element (its PARAM_NAME and VAL) per property with a value, in the
// properties' order; a property without a value is left out.
QString Generate_HeurekaSK_param(model::CatalogueReader& reader, const QString& id, const QString& site);
// The service's category path for the translated main category and the manufacturer.
QString heurekaCategoryText(const QString& translatedMain, const QString& manufacturer);
QString Generate_HeurekaSK_categorytext(LineSources& sources, const QString& id, const QString& site);

// The catalogue keeps no EAN: the element is left out.
inline QString Generate_HeurekaSK_ean(model::CatalogueReader&, const QString&, const QString&)
{
    return {};
}
// Why an EAN cannot be written (the service takes 8 or 13 digits); empty when it can,
// or when there is none.
QString heurekaEanProblem(const QString& ean);

// The fourteen columns, and what was left out on the way (told in the run's report).
// currentPrice is the shop's gross price (fixed price first).
struct HeurekaLine {
    QStringList values;
    QStringList notes;
};
HeurekaLine Generate_HeurekaSK_line(LineSources& sources, const QString& id, const QString& site,
                                    const QString& currentPrice);

// The table as heureka.xml's lines. The texts are CDATA sections; the plain elements
// are escaped, except PARAM and DELIVERY, which are markup built here. An empty PARAM
// or EAN column writes no element.
QStringList heurekask2xml(const workbook::Table& table);
const XmlFeedLayout& heurekaLayout();

} // namespace exporting
