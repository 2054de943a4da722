#include "export/product_exporter.h"

#include <utility>
#include <vector>

#include <QElapsedTimer>

#include "common/numeric.h"
#include "common/numbers.h"
#include "export/export_files.h"
#include "export/export_format.h"
#include "export/generation_threads.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

QString siteCaption(const QString& language)
{
    return u":: EXPORT :: Progress windows (Site "_s + language.toUpper();
}

// The columns holding a "~": the importer would cut the value there.
void reportTildes(QStringList& problems, const QString& id, const QString& language, const QString& file,
                  const QStringList& header, const QStringList& values)
{
    QStringList columns;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values.at(i).contains(u'~'))
            columns.append(header.value(i));
    }
    if (!columns.isEmpty())
        problems.append(u"Product "_s + id + u" ("_s + language.toUpper() + u", "_s + file + u"): \"~\" in "_s
                        + columns.join(u", "_s));
}

// A product's part of the five files, ready to be written.
struct GeneratedProduct {
    QString name;
    QString leftOut;       // not empty: why the product is left out
    QByteArray lines[5];   // the product line and the four picture lines, encoded
    QStringList problems;  // the "~" reports
};

GeneratedProduct generateProduct(LineSources& sources, const QString& id, const QString& language,
                                 const QStringList& names)
{
    GeneratedProduct product;
    // Without its slug the line would send the shop's visitors nowhere.
    product.leftOut = slugFault(sources.reader, id);
    if (!product.leftOut.isEmpty())
        return product;
    const ProductLine line = Generate_line(sources, id, language);
    product.name = line.values.value(2);
    product.leftOut = line.priceError;
    if (!product.leftOut.isEmpty())
        return product;
    product.lines[0] = ExportFiles::encode(line.text());
    reportTildes(product.problems, id, language, names.at(0), productHeader(), line.values);
    const QList<QStringList> pictures = pictureValues(sources, id, language);
    for (int k = 1; k <= 4; ++k) {
        product.lines[k] = ExportFiles::encode(storefrontLine(pictures.at(k - 1)));
        reportTildes(product.problems, id, language, names.at(k), pictureHeader(), pictures.at(k - 1));
    }
    return product;
}

} // namespace

QStringList ProductFilesExporter::fileNames(bool adatlap)
{
    const QString prefix = adatlap ? QString() : u"no_adatlap_"_s;
    return {prefix + u"products.csv"_s, prefix + u"pictures01.csv"_s, prefix + u"pictures02.csv"_s,
            prefix + u"pictures03.csv"_s, prefix + u"pictures04.csv"_s};
}

void ProductFilesExporter::run(ExportJob& job)
{
    Generate_EXPORT(job);
}

void Generate_EXPORT(ExportJob& job)
{
    if (job.ids.isEmpty())
        return;
    QElapsedTimer clock;
    clock.start();
    const QString language = job.language;
    std::unique_ptr<shell::Progress> progress = job.io.progress(siteCaption(language) + u')');
    progress->setRange(0, 100);
    progress->setValue(0);

    const QStringList names = ProductFilesExporter::fileNames(job.adatlap);
    job.files.start(language, names.at(0), storefrontLine(productHeader()));
    for (int k = 1; k <= 4; ++k)
        job.files.start(language, names.at(k), storefrontLine(pictureHeader()));

    progress->log(u"Export starting..."_s);
    progress->log(u"Connected to: "_s + job.server);
    const qsizetype count = job.ids.size();
    // Each product is generated, and its lines encoded, where its strings were made:
    // on a helper thread, the writing here only hands over bytes.
    std::vector<GeneratedProduct> generated(static_cast<size_t>(count));
    const auto generate = [&](LineSources& sources, qsizetype i) {
        generated[size_t(i)] = generateProduct(sources, job.ids.at(i), language, names);
    };
    // A statement that fails does so on this thread, while the product is generated
    // just before it is written.
    int failedSoFar = job.failedStatements ? job.failedStatements() : 0;
    const auto write = [&](qsizetype i) {
        const qsizetype n = i + 1;
        const QString& id = job.ids.at(i);
        const GeneratedProduct product = std::exchange(generated[size_t(i)], {});
        const qint64 elapsed = clock.elapsed();
        const qint64 eta = qint64(double(count) * double(elapsed) / double(n)) - elapsed;
        progress->setValue(gaugePercent(n, count));
        progress->setCaption(siteCaption(language) + u" | Adatlap: "_s + common::BoolToStr(job.adatlap)
                             + u") :: "_s + QString::number(n) + u" of "_s + QString::number(count)
                             + u" | Time elapsed: "_s + elapsedText(elapsed) + u" - ETA: "_s + elapsedText(eta));
        progress->log(u"Exporting product With ID: "_s + id + u" - Name: "_s + product.name);
        const int failed = job.failedStatements ? job.failedStatements() : 0;
        if (failed != failedSoFar)
            job.report.failedIds.insert(id);
        failedSoFar = failed;
        if (!product.leftOut.isEmpty()) {
            // A wrong price or a dead link in a live shop is worse than a missing product.
            job.report.fail(id, u"Product "_s + id + u" ("_s + language.toUpper() + u") left out: "_s
                                    + product.leftOut);
        } else {
            for (int k = 0; k < 5; ++k)
                job.files.append(language, names.at(k), product.lines[k]);
            // The bytes are kept as they are, but the shop cuts the line at a "~": the
            // product is not cleanly exported and keeps its marker.
            if (!product.problems.isEmpty()) {
                job.report.failedIds.insert(id);
                job.report.problems.append(product.problems);
            }
        }
        job.io.pump();
    };
    generateInOrder(job.threads, job.sources, count, generate, write);
}

} // namespace exporting
