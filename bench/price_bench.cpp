// Times pricing every product on every site, live and from memory:
//   price_bench SERVER_CONF [LIVE_LIMIT]
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

#include "model/catalogue_reader.h"
#include "model/live_catalogue_reader.h"
#include "model/caching_catalogue_reader.h"
#include "pricing/price_calculation.h"
#include "bench_support.h"
#include "shell/app_state.h"
#include "shell/connection.h"
#include "shell/startup.h"
#include "shell/terminal_interaction.h"

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    shell::Connection connection;
    if (const int failed = bench::connectToArgument(argc, argv, "price_bench SERVER_CONF [LIVE_LIMIT]", connection))
        return failed;
    // Only the first LIVE_LIMIT products, 500 by default, are priced live; atoi gives 0 for a
    // non-number.
    const int liveLimit = argc > 2 ? atoi(argv[2]) : 500;
    shell::TerminalInteraction io;
    const QStringList ids = bench::productIds(connection);
    const QStringList sites{u"hu"_s, u"sk"_s, u"cz"_s};

    QElapsedTimer t;
    t.start();
    model::CachingCatalogueReader cached(connection, io);
    cached.loadProducts();
    cached.loadPricing();
    // The from-memory time printed below includes this load, which is also printed on its own.
    const qint64 load = t.elapsed();
    int failed = 0;
    for (const QString& id : ids)
        for (const QString& site : sites)
            failed += !pricing::Generate_price_with_tax(cached, id, site, true, false).ok();
    std::printf("from memory: %lld products x 3 sites in %lld ms (loading %lld ms), %d without a price\n",
                static_cast<long long>(ids.size()), t.elapsed(), load, failed);

    model::LiveCatalogueReader live(connection, io);
    t.restart();
    const int n = std::min<int>(liveLimit, ids.size());
    int differ = 0;
    for (int i = 0; i < n; ++i)
        for (const QString& site : sites)
            differ += pricing::Generate_price_with_tax(live, ids.at(i), site, true, false).text
                != pricing::Generate_price_with_tax(cached, ids.at(i), site, true, false).text;
    std::printf("live: %d products x 3 sites in %lld ms (%.2f ms a price); %d differ from memory\n", n,
                t.elapsed(), t.elapsed() / (3.0 * n), differ);
    return 0;
}
