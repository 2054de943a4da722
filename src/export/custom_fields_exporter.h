#pragma once

#include <QString>
#include <QStringList>

#include "export/exporter.h"

namespace model {
class CatalogueReader;
}

// The storefront's custom-field file of a site: a product's selectable field with its
// items and their prices. Values inside a column are joined with "~", the same
// character that encloses the columns.
namespace exporting {

class CustomFieldsExporter final : public Exporter {
public:
    FileKind kind() const override { return FileKind::CustomFields; }
    void run(ExportJob& job) override;
    bool joinsPasses() const override { return false; }
};

// custom_fields.csv of the site; an empty list does nothing.
void Generate_CUSTOM_FIELDS(ExportJob& job);
// The header, its names in double quotes unlike every line below it.
QString Generate_custom_fields_header();
// The five columns of a product: sku, title, values, prices, the "Y" column.
QStringList customFieldsValues(model::CatalogueReader& reader, const QString& id, const QString& language);
QString Generate_custom_fields_line(model::CatalogueReader& reader, const QString& id, const QString& language);

// The number of "|"-separated items; 0 for an empty text, and a trailing "|" counts
// an empty item.
int GetCountOfItems(const QString& text);
// The text count times, joined with "~"; empty for a count of 0.
QString AddItemMoreTimes(const QString& text, int count);

} // namespace exporting
