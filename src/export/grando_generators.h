#pragma once

#include <QString>
#include <QStringList>

#include "export/feed_generators.h"
#include "workbook/workbook_writer.h"

namespace model {
class CatalogueReader;
}

// The Grando feed's columns, and the rules the Vatera file borrows from it: the
// service's price rounding, its category numbers and its warranty codes.
namespace exporting {

struct LineSources;

// The column names (row 0) of the Grando table.
const QStringList& grandoColumns();

// The whole-number price plus percent % (rounded half to even) with its last two
// digits made "90": 100000 → 104090. A price that is not a whole number comes back as
// it is.
QString Generate_Grando_AddPercent(int percent, const QString& price);

// The service's category number for a manufacturer, a series (third-level category)
// and a main category; empty when no rule matches.
QString Get_Category_Number(const QString& manufacturer, const QString& series, const QString& main);
QString Generate_Grando_category(LineSources& sources, const QString& id, const QString& site);

// "7" for a warranty text with "12" in it, else "8" with "24", else "9".
QString grandoWarrantyCode(const QString& warranty);
// `garancia`, trimmed.
QString Generate_Grando_warrantyf(model::CatalogueReader& reader, const QString& id, const QString& site);

// "LAPTOP, ULTRABOOK", "LAPTOP, NOTEBOOK" for a laptop, otherwise the main category.
QString GetUtoTag(const QString& mainCategory, bool ultrabook);
// gyarto + " " + nev + " - " + the component summary + " " + the closing tag.
QString Generate_Grando_name(LineSources& sources, const QString& id, const QString& site);
// The serial for a product kept for Grando, otherwise the SKU + " LAPTOP, NOTEBOOK".
QString Generate_Grando_product_id(model::CatalogueReader& reader, const QString& id, const QString& site);
// The site's address for a product kept for Grando, otherwise the tracked product page.
QString Generate_Grando_page_link(LineSources& sources, const QString& id, const QString& site);

// The ten columns, or why the product cannot be listed (its price before discount
// cannot be worked out). currentPrice is the shop's gross price (fixed price first);
// the price before discount comes from the old purchase price, fixed prices ignored,
// and is never below the discounted one.
struct GrandoLine {
    QStringList values;
    QString error;
};
GrandoLine Generate_Grando_line(LineSources& sources, const QString& id, const QString& site,
                                const QString& currentPrice);

// The table as grando.xml's lines: every value in a CDATA section, the warranty as its
// code, every record closed by the status.
QStringList grando2xml(const workbook::Table& table);
const XmlFeedLayout& grandoLayout();

} // namespace exporting
