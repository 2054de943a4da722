#include "export/product_exporter.h"

#include <QElapsedTimer>

#include "common/numeric.h"
#include "common/numbers.h"
#include "export/export_files.h"
#include "export/export_format.h"
#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

QString siteCaption(const QString& language)
{
    return u":: EXPORT :: Progress windows (Site "_s + language.toUpper();
}

// The columns holding a "~": the importer would cut the value there.
void reportTildes(ExportReport& report, const QString& id, const QString& language, const QString& file,
                  const QStringList& header, const QStringList& values)
{
    QStringList columns;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values.at(i).contains(u'~'))
            columns.append(header.value(i));
    }
    if (!columns.isEmpty())
        report.problems.append(u"Product "_s + id + u" ("_s + language.toUpper() + u", "_s + file
                               + u"): \"~\" in "_s + columns.join(u", "_s));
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
    for (qsizetype n = 1; n <= count; ++n) {
        const QString& id = job.ids.at(n - 1);
        const qint64 elapsed = clock.elapsed();
        const qint64 eta = qint64(double(count) * double(elapsed) / double(n)) - elapsed;
        progress->setValue(int(common::roundHalfEven(double(n) / double(count) * 100.0)));
        progress->setCaption(siteCaption(language) + u" | Adatlap: "_s + common::BoolToStr(job.adatlap)
                             + u") :: "_s + QString::number(n) + u" of "_s + QString::number(count)
                             + u" | Time elapsed: "_s + elapsedText(elapsed) + u" - ETA: "_s + elapsedText(eta));

        const int failedBefore = job.failedStatements ? job.failedStatements() : 0;
        const ProductLine line = Generate_line(job.sources, id, language);
        progress->log(u"Exporting product With ID: "_s + id + u" - Name: "_s + line.values.value(2));
        if (!line.priceError.isEmpty()) {
            // A wrong price in a live shop is worse than a missing product.
            job.report.fail(id, u"Product "_s + id + u" ("_s + language.toUpper() + u") left out: "_s
                                    + line.priceError);
            job.io.pump();
            continue;
        }
        job.files.append(language, names.at(0), line.text());
        reportTildes(job.report, id, language, names.at(0), productHeader(), line.values);
        for (int k = 1; k <= 4; ++k) {
            const QStringList values = pictureValues(job.sources, id, language, k);
            job.files.append(language, names.at(k), storefrontLine(values));
            reportTildes(job.report, id, language, names.at(k), pictureHeader(), values);
        }
        if (job.failedStatements && job.failedStatements() != failedBefore)
            job.report.failedIds.insert(id);
        job.io.pump();
    }
}

} // namespace exporting
