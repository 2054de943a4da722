/*
 * Writes a site's custom_fields.csv: a header line, then one storefront line per product id of the
 * job, in list order. Generate_CUSTOM_FIELDS drives the loop, entering each product's window
 * before reading it, and builds each line through customFieldsValues, which takes the rows of the
 * product's first linked field from the reader. Each row gives a title, a "|"-separated item list
 * and a matching price list. The items become the values, while the title and a "Y" are repeated
 * once per item, so every column has the same number of "~"-joined entries.
 */
#include "export/custom_fields_exporter.h"

#include <QElapsedTimer>

#include "common/text.h"
#include "export/export_files.h"
#include "export/export_format.h"
#include "model/catalogue_reader.h"
#include "shell/interaction.h"
#include "textgen/product_sku.h"

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

const QString fileName = u"custom_fields.csv"_s;

QString siteCaption(const QString& language)
{
    return u":: CUSTOM FIELDS EXPORT :: Progress windows (Site "_s + language.toUpper() + u')';
}

// The rows of the product's field on the site: none without a link.
QList<QStringList> fieldRows(model::CatalogueReader& reader, const QString& id, const QString& language)
{
    const model::RowsLookup links = reader.customFieldLinks(id, language);
    if (links.rows.isEmpty())
        return {};
    // Only one field per product and site goes to the shop: the one linked first.
    return reader.customField(links.rows.first().value(0), language).rows;
}

} // namespace

int GetCountOfItems(const QString& text)
{
    return text.isEmpty() ? 0 : int(common::StringExtract(text, u'|').size());
}

QString AddItemMoreTimes(const QString& text, int count)
{
    QStringList items;
    for (int i = 0; i < count; ++i)
        items.append(text);
    return items.join(u'~');
}

QString Generate_custom_fields_header()
{
    QStringList names;
    for (const QString& name : {u"product_sku"_s, u"custom_title"_s, u"custom_value"_s, u"custom_price"_s,
                                u"custom_delete"_s})
        names.append(AddTextDelimiter2(name));
    return names.join(u',');
}

QStringList customFieldsValues(model::CatalogueReader& reader, const QString& id, const QString& language)
{
    QStringList titles, values, prices, deletes;
    // Example: a row ("Color", "red|blue", "10|20") adds "Color~Color", "red", "blue", "10", "20"
    // and "Y~Y". With no linked field the loop adds nothing, and the line holds the sku and four
    // empty columns.
    for (const QStringList& row : fieldRows(reader, id, language)) {
        const QString& items = row.value(1);
        titles.append(AddItemMoreTimes(row.value(0), GetCountOfItems(items)));
        values.append(common::StringExtract(items, u'|'));
        prices.append(common::StringExtract(row.value(2), u'|'));
        deletes.append(AddItemMoreTimes(u"Y"_s, GetCountOfItems(items)));
    }
    return {textgen::Generate_product_sku(reader, id, language), titles.join(u'~'), values.join(u'~'), prices.join(u'~'),
            deletes.join(u'~')};
}

QString Generate_custom_fields_line(model::CatalogueReader& reader, const QString& id, const QString& language)
{
    return storefrontLine(customFieldsValues(reader, id, language));
}

void CustomFieldsExporter::run(ExportJob& job)
{
    Generate_CUSTOM_FIELDS(job);
}

void Generate_CUSTOM_FIELDS(ExportJob& job)
{
    // An empty list returns before startExporterFile, so nothing is set up for the site.
    if (job.ids.isEmpty())
        return;
    const QString& language = job.language;
    const std::unique_ptr<shell::Progress> progress =
        startExporterFile(job, siteCaption(language), fileName, Generate_custom_fields_header());
    progress->log(u"Export starting..."_s);
    QElapsedTimer clock;
    clock.start();
    const qsizetype count = job.ids.size();
    for (qsizetype i = 0; i < count; ++i) {
        enterProductWindow(job.sources, job.ids, i);
        const qsizetype n = i + 1;
        const QString& id = job.ids.at(i);
        const qint64 elapsed = clock.elapsed();
        // The remaining time scales the average time per product to the whole list: with 100 ids
        // and 10 done after 5000 ms, it is 100*5000/10 - 5000 = 45000 ms.
        const qint64 eta = qint64(double(count) * double(elapsed) / double(n)) - elapsed;
        progress->setValue(gaugePercent(n, count));
        progress->setCaption(siteCaption(language) + u" :: "_s + QString::number(n) + u" of "_s
                             + QString::number(count) + u" | Time elapsed: "_s + elapsedText(elapsed)
                             + u" - ETA: "_s + elapsedText(eta));
        progress->log(u"Exporting custom fields for product With ID: "_s + id);
        job.files.append(language, fileName,
                         ExportFiles::encode(Generate_custom_fields_line(job.sources.reader, id, language)));
        // Pumped once per product, so the interaction gets a turn while a long list runs.
        job.io.pump();
    }
}

} // namespace exporting
