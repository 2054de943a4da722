// Shows whether the main window keeps answering while its database goes away:
//   outage_bench SERVER_CONF "STOP COMMAND" "START COMMAND"
// Opens the window, runs the stop command after 4 s and the start command after
// 16 s, and prints once a second the longest pause of the event loop in that second,
// whether the caption says "Connected" and the first status panel.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "productlist/ui/main_window.h"
#include "productlist/ui/status_bar_side.h"
#include "shell/terminal_interaction.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 4) {
        std::fprintf(stderr, "usage: outage_bench SERVER_CONF \"STOP COMMAND\" \"START COMMAND\"\n");
        return 1;
    }
    shell::TerminalInteraction io;
    productlist::MainWindow window(io);
    window.startUp({}, QFileInfo(QString::fromLocal8Bit(argv[1])).absolutePath() + QStringLiteral("/varnoka"));
    window.show();

    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer probe;
    probe.setInterval(20);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    probe.start();

    const auto run = [](const char* command) {
        std::printf("-- %s\n", command);
        std::fflush(stdout);
        QProcess::startDetached(QStringLiteral("sh"), {QStringLiteral("-c"), QString::fromLocal8Bit(command)});
    };
    QTimer::singleShot(4000, [&] { run(argv[2]); });
    QTimer::singleShot(16000, [&] { run(argv[3]); });

    int second = 0;
    QTimer report;
    report.setInterval(1000);
    QObject::connect(&report, &QTimer::timeout, [&] {
        ++second;
        std::printf("%2d s  longest pause %5lld ms  %-13s  %s\n", second, longest,
                    window.windowTitle().contains(QStringLiteral("Connected")) ? "connected" : "not connected",
                    qPrintable(window.statusBarSide().panel(0)->text()));
        std::fflush(stdout);
        longest = 0;
        if (second == 30)
            app.quit();
    });
    report.start();
    return app.exec();
}
