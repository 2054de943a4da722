// Times the main window's listing on a real database:
//   grid_bench SERVER_CONF
// Prints the time to list everything, to draw the first screen, to scroll to the
// end, and to re-list after typing a search text; for the listings also when their
// last ids came (they come while the window goes on) and the longest pause meanwhile.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <ctime>

#include "productlist/product_table_model.h"
#include "productlist/ui/main_window.h"
#include "shell/terminal_interaction.h"

namespace {

// The program's resident memory in MB, from /proc/self/status.
long residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong() / 1024;
    }
    return -1;
}

// Lets the event loop run until the listing's keys have all come; the longest gap
// between beats of a 5 ms timer meanwhile is the longest pause of the loop.
qint64 finishListing(productlist::MainWindow& window, qint64* longestPause)
{
    QElapsedTimer beat;
    *longestPause = 0;
    QTimer heart;
    QObject::connect(&heart, &QTimer::timeout, [&] {
        *longestPause = std::max(*longestPause, beat.elapsed());
        beat.restart();
    });
    QElapsedTimer t;
    t.start();
    beat.start();
    heart.start(5);
    while (window.model()->listing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    *longestPause = std::max(*longestPause, beat.elapsed());
    return t.elapsed();
}

} // namespace

int main(int argc, char* argv[])
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0); // each line as soon as it is measured
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: grid_bench SERVER_CONF_DIR/server.conf\n");
        return 1;
    }
    shell::TerminalInteraction io;
    productlist::MainWindow window(io);
    QElapsedTimer t;
    t.start();
    window.startUp({}, QFileInfo(QString::fromLocal8Bit(argv[1])).absolutePath() + QStringLiteral("/varnoka"));
    std::printf("start-up (100 rows, captions):      %6lld ms\n", t.elapsed());
    window.show();
    // The value lists load meanwhile; the listings below are timed without them.
    window.background().waitForValueLists(3600 * 1000);
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::printf("value lists loaded after:           %6lld ms (processor time of the program so far %lld ms)\n",
                t.elapsed(), qint64(cpu.tv_sec) * 1000 + cpu.tv_nsec / 1000000);

    auto* limit = window.findChild<QComboBox*>(QStringLiteral("limitBox"));
    t.restart();
    limit->setCurrentIndex(0); // All
    const qint64 listed = t.elapsed();
    (void)window.grid()->viewport()->grab();
    const qint64 drawn = t.elapsed();
    qint64 listingPause = 0;
    const qint64 rest = finishListing(window, &listingPause);
    std::printf("list All (%d rows):               %6lld ms, first screen drawn after %lld ms\n",
                window.model()->rowCount(), listed, drawn);
    std::printf("  every id listed after:            %6lld ms, longest event-loop pause meanwhile %lld ms\n",
                drawn + rest, listingPause);

    // VARNOKA_BENCH_SHOT=FILE.png keeps a picture of the window as listed, to look at.
    if (const QString shot = qEnvironmentVariable("VARNOKA_BENCH_SHOT"); !shot.isEmpty())
        window.grab().save(shot);

    t.restart();
    window.grid()->scrollToBottom();
    (void)window.grid()->viewport()->grab();
    qint64 longestPause = t.elapsed();
    std::printf("scroll to the last row and draw:    %6lld ms\n", longestPause);

    // Each step runs as one turn of the event loop would: its time is that turn's pause.
    QElapsedTimer step;
    t.restart();
    for (int i = 0; i < 50; ++i) {
        step.start();
        window.grid()->verticalScrollBar()->setValue(window.model()->rowCount() * i / 50);
        (void)window.grid()->viewport()->grab();
        longestPause = std::max(longestPause, step.elapsed());
    }
    std::printf("50 scroll steps with repaint:       %6lld ms (%.1f ms a step)\n", t.elapsed(), t.elapsed() / 50.0);
    std::printf("longest event-loop pause scrolling: %6lld ms\n", longestPause);
    std::printf("resident memory with the grid open: %6ld MB\n", residentMb());

    auto* search = window.findChild<QLineEdit*>(QStringLiteral("searchBox"));
    auto* field = window.findChild<QComboBox*>(QStringLiteral("searchFieldBox"));
    field->setCurrentIndex(6); // Típusmegnevezés
    t.restart();
    search->setText(QStringLiteral("Thi"));
    window.search();
    (void)window.grid()->viewport()->grab();
    const qint64 relisted = t.elapsed();
    const qint64 relistRest = finishListing(window, &listingPause);
    std::printf("re-list after typing \"Thi\" (%d rows): %4lld ms\n", window.model()->rowCount(), relisted);
    std::printf("  every id listed after:            %6lld ms, longest event-loop pause meanwhile %lld ms\n",
                relisted + relistRest, listingPause);
    return 0;
}
