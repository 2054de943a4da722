// Times describing every product on every site from memory, and a sample through the
// live reader (the results must be the same):
//   describe_bench SERVER_CONF [LIVE_SAMPLE]
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "model/caching_catalogue_reader.h"
#include "bench_support.h"
#include "shell/app_state.h"
#include "shell/connection.h"
#include "shell/startup.h"
#include "shell/terminal_interaction.h"
#include "textgen/description.h"

using namespace Qt::StringLiterals;

namespace {

// Declines every missing phrase ("exit": nothing stored) and counts the questions, so
// an incomplete dictionary neither stops nor changes the run.
class DecliningInteraction : public shell::TerminalInteraction {
public:
    // Every prompt gets the same answer and is counted; the prompt texts are ignored.
    std::optional<QString> askText(const QString&, const QString&, const QString&) override
    {
        ++questions;
        return u"exit"_s;
    }
    int questions = 0;
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    shell::Connection connection;
    if (const int failed = bench::connectToArgument(argc, argv, "describe_bench SERVER_CONF [LIVE_SAMPLE]", connection))
        return failed;
    // LIVE_SAMPLE caps how many products the live reader describes. It defaults to 100 when
    // absent, and atoi yields 0 for text that is not a number.
    const int liveSample = argc > 2 ? atoi(argv[2]) : 100;
    DecliningInteraction io;
    const QStringList ids = bench::productIds(connection);
    const QStringList sites{u"hu"_s, u"sk"_s, u"cz"_s};
    const textgen::DescriptionOptions options; // the export menu's defaults
    const textgen::DescriptionOptions everything{true, true, true};

    // Each reading counts itself. With W statements between two readings the difference is W + 1,
    // hence the − 1 below.
    qint64 before = bench::sessionStatements(connection);
    QElapsedTimer t;
    t.start();
    model::CachingCatalogueReader cached(connection, io);
    cached.loadDictionary();
    cached.loadProducts();
    cached.loadDescriptionTables();
    // memoryMs below comes from the same timer, so it includes this loading time.
    const qint64 load = t.elapsed();
    qint64 bytes = 0;
    for (const QString& id : ids)
        for (const QString& site : sites)
            bytes += textgen::Generate_product_desc(cached, id, site, options).size();
    const qint64 memoryMs = t.elapsed();
    // This count covers the three loads and every description generated from memory.
    const qint64 memoryStatements = bench::sessionStatements(connection) - before - 1;
    std::printf("from memory: %lld products x 3 sites in %lld ms (loading %lld ms), %lld statements, "
                "%lld characters, %d questions declined\n",
                static_cast<long long>(ids.size()), memoryMs, load, memoryStatements, bytes, io.questions);

    model::LiveCatalogueReader live(connection, io);
    // Only the first n ids in id order are described live.
    const int n = std::min<int>(liveSample, ids.size());
    before = bench::sessionStatements(connection);
    t.restart();
    QList<QString> fromServer;
    // The live descriptions use every option, unlike the run above, and are kept to compare
    // afterwards.
    for (int i = 0; i < n; ++i)
        for (const QString& site : sites)
            fromServer.append(textgen::Generate_product_desc(live, ids.at(i), site, everything));
    const qint64 liveMs = t.elapsed();
    const qint64 liveStatements = bench::sessionStatements(connection) - before - 1;
    int differ = 0;
    int k = 0;
    // The cached reader regenerates the same products and sites in the same order, so k walks
    // through fromServer in step.
    for (int i = 0; i < n; ++i)
        for (const QString& site : sites)
            differ += textgen::Generate_product_desc(cached, ids.at(i), site, everything) != fromServer.at(k++);
    // Averages are per description, with three sites for each of the n products.
    std::printf("live: %d products x 3 sites in %lld ms (%.2f ms a description), %lld statements "
                "(%.0f a description); %d differ from memory\n",
                n, liveMs, liveMs / (3.0 * n), liveStatements, liveStatements / (3.0 * n), differ);
    // Exit status 3 reports that the two readers disagreed on at least one description.
    return differ == 0 ? 0 : 3;
}
