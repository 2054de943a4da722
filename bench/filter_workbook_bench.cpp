// Times the filter files of every product for the three sites and the listing
// workbook, with the statements sent and the peak memory:
//   filter_workbook_bench SERVER_CONF [WORKBOOK_ROWS]
// WORKBOOK_ROWS (default: one per product) repeats the products to reach that many rows.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench_support.h"
#include "categories/category_reader.h"
#include "export/export_files.h"
#include "export/filter_exporter.h"
#include "model/caching_catalogue_reader.h"
#include "shell/connection.h"
#include "shell/terminal_interaction.h"
#include "tools/listing_workbook.h"

using namespace Qt::StringLiterals;

namespace {

// Peak resident set size of the process. Linux reports ru_maxrss in kilobytes, so dividing by 1024
// gives megabytes.
long peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Progress windows and questions have nobody to show them to.
class Silent final : public shell::ForwardingInteraction {
public:
    using ForwardingInteraction::ForwardingInteraction;
    class NoProgress final : public shell::Progress {
    public:
        void setCaption(const QString&) override {}
        void setRange(int, int) override {}
        void setValue(int) override {}
        void log(const QString&) override {}
    };
    // Each progress window becomes an object that drops every update, and pump does nothing.
    std::unique_ptr<shell::Progress> progress(const QString&) override { return std::make_unique<NoProgress>(); }
    void pump() override {}
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    shell::Connection connection;
    if (const int failed = bench::connectToArgument(argc, argv, "filter_workbook_bench SERVER_CONF [WORKBOOK_ROWS]",
                                                    connection))
        return failed;
    shell::TerminalInteraction terminal;
    Silent io(terminal);
    const QStringList ids = bench::productIds(connection);
    QTemporaryDir out;

    // Statements are counted from here, so the count covers the loads and the filter generation
    // for all three sites.
    const qint64 before = bench::sessionStatements(connection);
    QElapsedTimer t;
    t.start();
    model::CachingCatalogueReader reader(connection, io);
    categories::CachedCategoryReader categories(connection, io);
    // A failed load ends the run with status 2.
    if (!reader.loadDictionary() || !reader.loadProducts() || !categories.load())
        return 2;
    // t keeps running, so this loading time is also part of the time printed for the filters.
    const qint64 load = t.elapsed();
    exporting::ExportFiles files(out.path());
    exporting::ExportReport report;
    exporting::LineSources sources{reader, categories, {}, false};
    for (const QString& site : {u"hu"_s, u"sk"_s, u"cz"_s}) {
        // Each job covers every product for one site, and all three jobs write into the same
        // ExportFiles and report.
        exporting::ExportJob job{site, ids, true, sources, files, report, io, QString(), {}};
        exporting::Generate_FILTER(job);
    }
    // Files are committed once, after all sites. A failed commit is only marked in the output and
    // does not end the run.
    const bool committed = files.commit();
    std::printf("filters: %lld products x 3 sites in %lld ms (loading %lld ms), %lld statements, %lld files%s\n",
                static_cast<long long>(ids.size()), t.elapsed(), load,
                static_cast<long long>(bench::sessionStatements(connection) - before - 1),
                static_cast<long long>(files.written().size()), committed ? "" : " (NOT WRITTEN)");

    // WORKBOOK_ROWS is read with atoll; when it is absent there is one row per product.
    const qsizetype rows = argc > 2 ? std::atoll(argv[2]) : ids.size();
    QStringList listing;
    listing.reserve(rows);
    // Product ids repeat in order to fill the rows: with 3 ids and 7 rows the listing is ids 1, 2,
    // 3, 1, 2, 3, 1 by position. The isEmpty test keeps i % ids.size() from dividing by zero.
    for (qsizetype i = 0; i < rows && !ids.isEmpty(); ++i)
        listing.append(ids.at(i % ids.size()));
    t.restart();
    // Pricing is loaded inside the workbook's timing, so the workbook time includes it.
    reader.loadPricing();
    const tools::ListingWorkbookOutcome outcome =
        tools::writeListingWorkbook(reader, categories, listing, out.filePath(u"listing.xlsx"_s));
    // Peak memory covers the whole run, filters included, not the workbook alone.
    std::printf("workbook: %lld rows in %lld ms%s; peak memory %ld MB\n", static_cast<long long>(outcome.rows),
                t.elapsed(), outcome.error.isEmpty() ? "" : qPrintable(u" (FAILED: "_s + outcome.error + u')'),
                peakMegabytes());
    return 0;
}
