#include "export/product_exporter.h"

#include <memory>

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

namespace {

// The five files of a set, a product at a time; each product is generated, and its
// lines encoded, where its strings were made: the taking here only hands over bytes.
class ProductFilesPass final : public KindPass {
public:
    explicit ProductFilesPass(ExportJob& job)
        : m_job(job), m_names(ProductFilesExporter::fileNames(job.adatlap)),
          m_progress(job.io.progress(siteCaption(job.language) + u')'))
    {
        m_clock.start();
        m_progress->setRange(0, 100);
        m_progress->setValue(0);
        job.files.start(job.language, m_names.at(0), storefrontLine(productHeader()));
        for (int k = 1; k <= 4; ++k)
            job.files.start(job.language, m_names.at(k), storefrontLine(pictureHeader()));
        m_progress->log(u"Export starting..."_s);
        m_progress->log(u"Connected to: "_s + job.server);
        // A statement that fails does so on the run's thread, while the product is
        // generated just before it is taken.
        m_failedSoFar = failedStatements();
    }

    std::any make(LineSources& sources, qsizetype index) override
    {
        return generateProduct(sources, m_job.ids.at(index), m_job.language, m_names);
    }

    void take(qsizetype index, std::any& made) override
    {
        const GeneratedProduct& product = std::any_cast<const GeneratedProduct&>(made);
        const QString& language = m_job.language;
        const qsizetype count = m_job.ids.size();
        const qsizetype n = index + 1;
        const QString& id = m_job.ids.at(index);
        const qint64 elapsed = m_clock.elapsed();
        const qint64 eta = qint64(double(count) * double(elapsed) / double(n)) - elapsed;
        m_progress->setValue(gaugePercent(n, count));
        m_progress->setCaption(siteCaption(language) + u" | Adatlap: "_s + common::BoolToStr(m_job.adatlap)
                               + u") :: "_s + QString::number(n) + u" of "_s + QString::number(count)
                               + u" | Time elapsed: "_s + elapsedText(elapsed) + u" - ETA: "_s + elapsedText(eta));
        m_progress->log(u"Exporting product With ID: "_s + id + u" - Name: "_s + product.name);
        const int failed = failedStatements();
        if (failed != m_failedSoFar)
            m_job.report.failedIds.insert(id);
        m_failedSoFar = failed;
        if (!product.leftOut.isEmpty()) {
            // A wrong price or a dead link in a live shop is worse than a missing product.
            m_job.report.fail(id, u"Product "_s + id + u" ("_s + language.toUpper() + u") left out: "_s
                                      + product.leftOut);
        } else {
            for (int k = 0; k < 5; ++k)
                m_job.files.append(language, m_names.at(k), product.lines[k]);
            // The bytes are kept as they are, but the shop cuts the line at a "~": the
            // product is not cleanly exported and keeps its marker.
            if (!product.problems.isEmpty()) {
                m_job.report.failedIds.insert(id);
                m_job.report.problems.append(product.problems);
            }
        }
        m_job.io.pump();
    }

private:
    int failedStatements() const { return m_job.failedStatements ? m_job.failedStatements() : 0; }

    ExportJob& m_job;
    const QStringList m_names;
    std::unique_ptr<shell::Progress> m_progress;
    QElapsedTimer m_clock;
    int m_failedSoFar = 0;
};

} // namespace

std::unique_ptr<KindPass> ProductFilesExporter::startPass(ExportJob& job)
{
    if (job.ids.isEmpty())
        return nullptr;
    return std::make_unique<ProductFilesPass>(job);
}

} // namespace exporting
