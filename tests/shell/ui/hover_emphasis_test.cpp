#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "shell/ui/hover_emphasis.h"

using namespace Qt::StringLiterals;

namespace {

void send(QWidget* w, QEvent::Type type)
{
    QEvent event(type);
    QApplication::sendEvent(w, &event);
}

TEST(HoverEmphasisTest, BlueAndBoldWhileTheMouseIsOver)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = new QPushButton(u"Save"_s);
    auto* tool = new QToolButton;
    auto* label = new QLabel(u"Select site:"_s);
    auto* quiet = new QLabel(u"Termékek: 55db"_s);
    quiet->setProperty(shell::HoverEmphasis::optOutProperty, true);
    for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(tool),
                       static_cast<QWidget*>(label), static_cast<QWidget*>(quiet)})
        layout->addWidget(w);
    shell::HoverEmphasis::instance().install(&window);

    struct Case {
        QWidget* widget;
        QColor after;
    };
    for (const Case& c : {Case{button, Qt::black}, Case{label, Qt::black}, Case{tool, QColor(0x1E, 0x39, 0x5B)}}) {
        send(c.widget, QEvent::Enter);
        EXPECT_TRUE(c.widget->font().bold());
        EXPECT_EQ(c.widget->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
        send(c.widget, QEvent::Leave);
        EXPECT_FALSE(c.widget->font().bold());
        EXPECT_EQ(c.widget->palette().color(QPalette::WindowText), c.after);
    }
    send(quiet, QEvent::Enter);
    EXPECT_FALSE(quiet->font().bold());
}

} // namespace
