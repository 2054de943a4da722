/*
 * Starts the desktop program as a single instance: when a copy is already running, the arguments
 * go to it, a note goes to standard error and this copy exits with 0. Otherwise it listens for
 * later copies, whose activation requests bring the main window to the front. It then centres the
 * window on the primary screen, shows it and hands it the arguments before the event loop starts.
 */
#include <cstdio>

#include <QApplication>
#include <QScreen>

#include "productlist/ui/main_window.h"
#include "shell/single_instance.h"
#include "shell/ui/qt_interaction.h"

using namespace Qt::StringLiterals;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"Varnoka"_s);
    QApplication::setStyle(u"Fusion"_s);

    shell::SingleInstance instance(shell::SingleInstance::defaultKey());
    const auto handedOver = [] {
        std::fputs("varnoka is already running: its window was brought to the front\n", stderr);
        return 0;
    };
    if (instance.handOverToRunningCopy(QApplication::arguments()))
        return handedOver();
    // Two copies started at the same moment: the one that lost hands over too.
    if (!instance.listen() && instance.handOverToRunningCopy(QApplication::arguments()))
        return handedOver();

    shell::QtInteraction io;
    productlist::MainWindow window(io);
    io.setParent(&window);
    QObject::connect(&instance, &shell::SingleInstance::activationRequested, &window,
                     &productlist::MainWindow::bringToFront);

    if (QScreen* screen = QApplication::primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();
    window.startUp(QApplication::arguments().mid(1), QApplication::applicationFilePath());
    return app.exec();
}
