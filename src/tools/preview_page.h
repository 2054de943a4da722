#pragma once

#include <QByteArray>
#include <QString>

namespace model {
class CatalogueReader;
}
namespace categories {
class CategoryReader;
}

// A local look at a product's page: name, prices and description under the shop's
// own stylesheets, and the address of the product's page on the shop.
namespace tools {

// The preview's file name.
inline const QString previewFileName = QStringLiteral("browserview.html");

// The net price shown beside a gross price: gross / the site's tax value, rounded to
// two decimals; empty when the gross price is not a number.
QString previewNetPrice(const QString& gross, const QString& site);

// The whole page, lines separated by single carriage returns. A price that cannot be
// calculated (the reader has said why) is shown as "NA".
QString previewPage(model::CatalogueReader& reader, const QString& id, const QString& site);

// The page as it is written: UTF-8, with a byte-order mark, since the page names no
// character set and the prices carry "€".
QByteArray previewBytes(const QString& page);
// Writes the page whole or not at all; an error text, empty when written.
QString writePreviewFile(const QString& path, const QString& page);

// A directory of the program's own for preview pages: made on first use, private to the
// user, removed with everything in it when the program ends (not when the preview
// window closes, since the desktop's browser may still be reading the page). Empty
// when it cannot be made.
QString previewDirectory();

// The product's page on the shop: the site's address + "/" + the main category's URL
// segment + "/" + the slug + "-elado".
QString productPageUrl(model::CatalogueReader& reader, categories::CategoryReader& categories, const QString& id,
                       const QString& site);

} // namespace tools
