// Times the facet filter and the background ticks on a real database:
//   facet_bench SERVER_CONF
// Prints the start-up to the first rows shown and up to the value lists loaded (and the
// longest pause of the event loop while they load), applying a three-facet filter up to the first screen drawn,
// and for a status tick, a stock tick and a whole value-list top-up the processor time
// the interface thread spends (the heartbeat's own included) and the longest pause of
// its event loop (which a busy machine lengthens). With VARNOKA_BENCH_SERVER_PID set to
// the pid of a server on this machine, also the server's processor time during each.
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <utility>

#include <cstdio>
#include <ctime>

#include <unistd.h>

#include "productlist/product_table_model.h"
#include "productlist/ui/filter_panel.h"
#include "productlist/ui/filter_commands.h"
#include "productlist/ui/main_window.h"
#include "shell/ui/qt_interaction.h"

namespace {

// Processor time of the calling thread: what the interface thread itself spent, however
// busy the machine was.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Processor time of the database server in ms, when it runs on this machine and
// VARNOKA_BENCH_SERVER_PID names its process; -1 otherwise.
double serverCpuMs()
{
    const QByteArray pid = qgetenv("VARNOKA_BENCH_SERVER_PID");
    QFile stat(QStringLiteral("/proc/%1/stat").arg(QString::fromLatin1(pid)));
    if (pid.isEmpty() || !stat.open(QIODevice::ReadOnly))
        return -1;
    // The fields after the command's closing parenthesis: utime and stime are 12th and 13th.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return double(fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

} // namespace

int main(int argc, char* argv[])
{
    // Each line as soon as it is printed: a run stopped early keeps what it measured.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: facet_bench SERVER_CONF_DIR/server.conf\n");
        return 1;
    }
    shell::QtInteraction io; // lets pending events run, so the heartbeat below can beat
    productlist::MainWindow window(io);

    // A 10 ms heartbeat: the longest gap between beats is the longest pause.
    QElapsedTimer beat;
    qint64 longestPause = 0;
    QTimer heart;
    QObject::connect(&heart, &QTimer::timeout, [&] {
        if (beat.isValid())
            longestPause = std::max(longestPause, beat.elapsed());
        beat.restart();
    });
    heart.start(10);
    beat.start();

    QElapsedTimer t;
    t.start();
    window.startUp({}, QFileInfo(QString::fromLocal8Bit(argv[1])).absolutePath() + QStringLiteral("/varnoka"));
    std::printf("start-up to the first rows shown:   %6lld ms (%d rows)\n", t.elapsed(), window.model()->rowCount());
    window.background().waitForValueLists(3600 * 1000);
    std::printf("start-up with the value lists:      %6lld ms, longest event-loop pause %lld ms\n", t.elapsed(),
                longestPause);
    heart.stop();
    window.show();

    productlist::FilterPanel* panel = window.filters().panel();
    window.filters().toggle();
    for (int facet : {4, 38, 11}) // maker, published, memory: every value checked
        panel->toggleFacet(facet);
    panel->checkList(4)->setAllChecked(false);
    for (int row = 0; row < std::min(3, panel->checkList(4)->rowCount()); ++row)
        panel->checkList(4)->setChecked(row, true);
    t.restart();
    window.filters().apply();
    (void)window.grid()->viewport()->grab();
    std::printf("apply a three-facet filter:         %6lld ms to the first screen (%d rows)\n", t.elapsed(),
                window.model()->rowCount());

    // Lets the window's first paint happen before the ticks are measured.
    {
        QEventLoop settle;
        QTimer::singleShot(500, &settle, &QEventLoop::quit);
        settle.exec();
    }

    // The ticks hand their statements to the jobs' threads: what the interface thread
    // spends is the tick itself plus applying the results as they arrive.
    for (const auto& [name, tick] : {std::pair{"status tick", &productlist::BackgroundWork::statusTick},
                                     std::pair{"stock tick", &productlist::BackgroundWork::stockTick},
                                     std::pair{"value-list top-up", &productlist::BackgroundWork::topUpTick}}) {
        QElapsedTimer turn;
        turn.start();
        t.restart();
        const double serverBefore = serverCpuMs();
        (window.background().*tick)();
        const qint64 handOver = t.elapsed();
        longestPause = 0;
        beat.restart();
        heart.start();
        const double cpuBefore = threadCpuMs();
        window.background().waitForTurns(3600 * 1000);
        const double cpu = threadCpuMs() - cpuBefore;
        heart.stop();
        std::printf("%-18s %4lld ms to hand over; until done (%6lld ms) the interface thread computed %6.1f ms, "
                    "its longest pause %3lld ms\n",
                    name, handOver, turn.elapsed(), cpu, longestPause);
        if (serverBefore >= 0)
            std::printf("%-18s the server's processor time meanwhile: %.0f ms\n", name, serverCpuMs() - serverBefore);
    }
    return 0;
}
