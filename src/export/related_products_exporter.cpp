/*
 * Writes related_products.csv for one site, one line per product id of the job: the product's SKU,
 * the SKUs of its related products joined by "|", and its own category paths followed by the paths
 * of its related categories. Both category trees are read once per file into maps keyed by
 * category id, and each related category id becomes a path of names by climbing parent ids. The
 * loop enters the product window before each id, moves the gauge and caption, and appends each
 * encoded line to the site's file.
 */
#include "export/related_products_exporter.h"

#include <QSet>

#include "export/export_files.h"
#include "export/export_format.h"
#include "export/product_lines.h"
#include "model/catalogue_reader.h"
#include "shell/interaction.h"
#include "textgen/product_sku.h"

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

const QString fileName = u"related_products.csv"_s;

QString siteCaption(const QString& language)
{
    // For language "hu" the caption ends in "Site: HU)"; the loop appends " n of count" to it.
    return u":: GENERATE :: Progress windows (Type: Related Products :: Site: "_s + language.toUpper() + u')';
}

QHash<qint64, categories::CategoryRow> byId(const std::optional<QList<categories::CategoryRow>>& rows)
{
    // A missing row list gives an empty map, so every path looked up in it is empty. Of two rows
    // with the same id, the later one is kept, because insert replaces.
    QHash<qint64, categories::CategoryRow> result;
    if (rows) {
        result.reserve(rows->size());
        for (const categories::CategoryRow& row : *rows)
            result.insert(row.id, row);
    }
    return result;
}

// The names from the root down to the category, joined by "/"; empty when it is gone.
// A missing ancestor ends the climb where it is.
QString categoryPath(const QHash<qint64, categories::CategoryRow>& rows, qint64 id)
{
    const auto found = rows.constFind(id);
    if (found == rows.cend())
        return {};
    QString path = found->name;
    qint64 parent = found->parentId;
    // The climb takes at most level steps, so the loop ends even if parent ids form a cycle. For
    // example, "C" at level 2, whose parent is "B", whose parent is "A", gives "A/B/C", and a
    // level-0 row gives just its own name.
    for (int step = 0; step < found->level; ++step) {
        const auto up = rows.constFind(parent);
        if (up == rows.cend())
            break;
        path = up->name + u'/' + path;
        parent = up->parentId;
    }
    return path;
}

} // namespace

CategoryRows CategoryRows::read(categories::CategoryReader& reader)
{
    // The laptop tree comes first and the accessory tree second, matching the order of
    // CategoryRows' fields.
    return {byId(reader.allRows(categories::Table::Laptop)), byId(reader.allRows(categories::Table::Stuff))};
}

QString relatedProductsHeader()
{
    return storefrontLine({u"product_sku"_s, u"related_products"_s, u"related_categories"_s});
}

QString GetMainCategory_stuff(model::CatalogueReader& reader, const QString& id)
{
    return reader.stuffMainCategory(id).text;
}

QString Generate_stuff_product_sku(model::CatalogueReader& reader, const QString& id, const QString& /*language*/)
{
    reader.interaction().pump();
    // Only the sorszam column is read, and it is value(0) below. For example, "123" with main
    // category "Bags" gives "123/Bags".
    const model::FieldsLookup row = reader.stuffFields(id, {u"sorszam"_s});
    if (!row.found())
        return {};
    return row.value(0) + u'/' + GetMainCategory_stuff(reader, id);
}

QString Generate_related_products_field(model::CatalogueReader& reader, const QString& id, const QString& language)
{
    const model::RowsLookup related = reader.relatedProducts(id);
    // A failed read leaves the whole field empty rather than partly filled.
    if (related.failed())
        return {};
    QString result;
    for (const QStringList& pair : related.rows) {
        const QString& type = pair.value(1);
        // Type "0" is a laptop and type "1" an accessory. Any other type, or a row too short to
        // have one, gives an empty SKU.
        const QString sku = type == u"0"_s ? textgen::Generate_product_sku(reader, pair.value(0), language)
            : type == u"1"_s              ? Generate_stuff_product_sku(reader, pair.value(0), language)
                                          : QString();
        // An empty result is replaced rather than joined, so empty SKUs before the first non-empty
        // one vanish. Related "X", "A" with X gone gives "A", while "A", "X" gives "A|".
        result = result.isEmpty() ? sku : result + u'|' + sku;
    }
    return result;
}

QString Generate_related_categories_field(LineSources& sources, const CategoryRows& rows, const QString& id,
                                          const QString& language)
{
    // The related paths are each appended with a leading "|". When the product has no own path,
    // the field therefore starts with "|".
    QString result = Generate_category_path(sources, id, language);
    const std::pair<QString, const QHash<qint64, categories::CategoryRow>*> trees[] = {{u"0"_s, &rows.laptop},
                                                                                    {u"1"_s, &rows.stuff}};
    for (const auto& [type, tree] : trees) {
        // seen is reset for each tree, so the same id in both the laptop and the accessory links
        // is written once per tree.
        QSet<QString> seen;
        for (const QStringList& row : sources.reader.relatedCategoryIds(id, type).rows) {
            const QString& categoryId = row.value(0);
            if (seen.contains(categoryId))
                continue;
            seen.insert(categoryId);
            sources.reader.interaction().pump();
            // An id that is not in the tree, or not a number, gives an empty path and adds
            // nothing.
            const QString path = categoryPath(*tree, categoryId.toLongLong());
            if (!path.isEmpty())
                result += u'|' + path;
        }
    }
    return result;
}

void RelatedProductsExporter::run(ExportJob& job)
{
    Generate_RELATED_PRODUCTS(job);
}

void Generate_RELATED_PRODUCTS(ExportJob& job)
{
    // Returns before the file is started, so an empty list writes no file and no header.
    if (job.ids.isEmpty())
        return;
    const QString& language = job.language;
    const std::unique_ptr<shell::Progress> progress =
        startExporterFile(job, siteCaption(language), fileName, relatedProductsHeader());
    progress->log(u"Export starting.."_s);
    // Both trees are read once here, not per product.
    const CategoryRows rows = CategoryRows::read(job.sources.categories);
    model::CatalogueReader& reader = job.sources.reader;
    const qsizetype count = job.ids.size();
    for (qsizetype i = 0; i < count; ++i) {
        // Must come before ids.at(i) is read, so that both readers hold the window that starts at
        // i.
        enterProductWindow(job.sources, job.ids, i);
        // n is 1-based, so the third of ten products shows "3 of 10".
        const qsizetype n = i + 1;
        const QString& id = job.ids.at(i);
        progress->setValue(gaugePercent(n, count));
        progress->setCaption(siteCaption(language) + u' ' + QString::number(n) + u" of "_s + QString::number(count));
        progress->log(u"Creating Related products association for product With ID: "_s + id);
        const QString line = storefrontLine({textgen::Generate_product_sku(reader, id, language),
                                             Generate_related_products_field(reader, id, language),
                                             Generate_related_categories_field(job.sources, rows, id, language)});
        job.files.append(language, fileName, ExportFiles::encode(line));
        job.io.pump();
    }
}

} // namespace exporting
