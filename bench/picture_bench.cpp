// Times the listed-items picture check against three local web servers (one per site)
// that answer every HEAD after a delay, with the longest pause of the event loop:
//   picture_bench SERVER_CONF [PRODUCTS] [DELAY_MS] [PER_HOST]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "../tests/tools/head_test_server.h"
#include "bench_support.h"
#include "model/caching_catalogue_reader.h"
#include "shell/connection.h"
#include "shell/terminal_interaction.h"
#include "tools/picture_check.h"

using namespace Qt::StringLiterals;

namespace {

// The check's progress without its log lines (a thousand products).
class QuietInteraction final : public shell::ForwardingInteraction {
public:
    using ForwardingInteraction::ForwardingInteraction;
    // Only progress() is overridden here, and it returns no progress object.
    std::unique_ptr<shell::Progress> progress(const QString&) override { return nullptr; }
};

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    shell::Connection connection;
    if (const int failed = bench::connectToArgument(
            argc, argv, "picture_bench SERVER_CONF [PRODUCTS] [DELAY_MS] [PER_HOST]", connection))
        return failed;
    // atoi gives 0 for a non-numeric argument. The defaults are 1000 products, a 20 ms delay and 8
    // requests per host.
    const int products = argc > 2 ? atoi(argv[2]) : 1000;
    const int delay = argc > 3 ? atoi(argv[3]) : 20;
    const int perHost = argc > 4 ? atoi(argv[4]) : 8;

    // Every fifth picture is missing.
    const auto answer = [delay](const QByteArray& target) {
        // A target containing -05-, or one whose qHash is divisible by 5, gets 404 and any other
        // gets 200; every answer waits delay ms.
        return HeadTestServer::Answer{target.contains("-05-") || qHash(target) % 5 == 0 ? 404 : 200, delay};
    };
    HeadTestServer hu(answer), sk(answer), cz(answer);
    tools::ListedPictureRequest request;
    // The first PRODUCTS ids; mid() returns all of them when fewer exist.
    request.ids = bench::productIds(connection).mid(0, products);
    request.settings.perHost = perHost;
    request.settings.proxy = QNetworkProxy(QNetworkProxy::NoProxy);
    request.siteUrl = [&](const QString& site) {
        // Any site other than hu and sk goes to the cz server.
        return site == u"hu"_s ? hu.url() : site == u"sk"_s ? sk.url() : cz.url();
    };

    shell::TerminalInteraction terminal;
    QuietInteraction io(terminal);
    QElapsedTimer load;
    load.start();
    model::CachingCatalogueReader reader(connection, io);
    reader.loadProducts();
    // Loading the catalogue is timed apart from the check.
    const qint64 loadMs = load.elapsed();

    // A tick every 10 ms: the longest gap between two is the longest the loop was stuck.
    QElapsedTimer sinceTick;
    qint64 longestPause = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        // restart() returns the time since the previous tick and starts counting again, so
        // longestPause keeps the widest gap seen.
        longestPause = std::max(longestPause, sinceTick.restart());
    });
    ticker.start(10);
    // The first gap is measured from here, after the ticker has started.
    sinceTick.start();
    QElapsedTimer run;
    run.start();
    const tools::ListedPictureOutcome outcome = tools::checkListedPictures(io, reader, request);
    const qint64 runMs = run.elapsed();
    ticker.stop();

    std::printf("products: %lld, pictures checked: %d (%d not found, %lld could not be checked)\n",
                static_cast<long long>(request.ids.size()), outcome.checked, int(outcome.notFound.size()),
                static_cast<long long>(outcome.couldNotCheck.size()));
    std::printf("server delay %d ms, bound %d per host\n", delay, perHost);
    std::printf("catalogue read: %lld ms\n", static_cast<long long>(loadMs));
    std::printf("check: %lld ms (%.0f requests/s)\n", static_cast<long long>(runMs),
                runMs > 0 ? (hu.requests() + sk.requests() + cz.requests()) * 1000.0 / double(runMs) : 0.0);
    std::printf("most in flight per host: hu %d, sk %d, cz %d; connections opened: %d\n", hu.mostAtOnce(),
                sk.mostAtOnce(), cz.mostAtOnce(), hu.connections() + sk.connections() + cz.connections());
    std::printf("longest event-loop pause: %lld ms\n", static_cast<long long>(longestPause));
    return 0;
}
