#include <unistd.h>

#include <QApplication>

#include <gtest/gtest.h>

// The embedded browser's own main: a real display (xvfb-run) where there is one.
int main(int argc, char** argv)
{
    // The browser's sandbox refuses to run as root (containers, CI).
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
