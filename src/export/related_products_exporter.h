#pragma once

#include <QHash>
#include <QString>

#include "categories/category_reader.h"
#include "export/exporter.h"

namespace model {
class CatalogueReader;
}

// The storefront's related-products file of a site: for each product the SKUs of the
// products shown beside it and the paths of its own and its related categories.
namespace exporting {

class RelatedProductsExporter final : public Exporter {
public:
    FileKind kind() const override { return FileKind::RelatedProducts; }
    void run(ExportJob& job) override;
    bool joinsPasses() const override { return false; }
};

// related_products.csv of the site; an empty list does nothing.
void Generate_RELATED_PRODUCTS(ExportJob& job);
QString relatedProductsHeader();

// The related SKUs joined by "|": a laptop's product SKU, an accessory's own SKU. A
// related product that is gone keeps its place with an empty SKU (unless it comes
// first); empty when the links cannot be read.
QString Generate_related_products_field(model::CatalogueReader& reader, const QString& id, const QString& language);
// sorszam + "/" + the accessory's main category; empty without the accessory.
QString Generate_stuff_product_sku(model::CatalogueReader& reader, const QString& id, const QString& language);
// The name of the accessory's root category with the highest id; empty without one.
QString GetMainCategory_stuff(model::CatalogueReader& reader, const QString& id);

// Both category trees by cat_id, read once for a file.
struct CategoryRows {
    QHash<qint64, categories::CategoryRow> laptop;
    QHash<qint64, categories::CategoryRow> stuff;

    static CategoryRows read(categories::CategoryReader& reader);
};

// The product's own category paths, then "|" and the path of each distinct related
// category (laptop tree first, then the accessory tree), names as stored.
QString Generate_related_categories_field(LineSources& sources, const CategoryRows& rows, const QString& id,
                                          const QString& language);

} // namespace exporting
