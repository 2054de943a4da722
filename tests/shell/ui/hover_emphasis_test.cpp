/*
 * Tests the hover emphasis installed on a window. Widgets turn bold with blue button text on Enter
 * and return on Leave, and widgets carrying the opt-out property stay plain. Bold text must not
 * change widths or positions in a layout, a button's emphasis must end when its menu closes, and
 * disabled buttons get none. Events go through sendEvent, so each check sees the effect at once
 * without an event loop.
 */
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "shell/ui/hover_emphasis.h"

using namespace Qt::StringLiterals;

namespace {

// Builds a bare event of the given type and delivers it at once, before the function returns.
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
    // The opt-out property is set before install, marking this label to be left without emphasis.
    quiet->setProperty(shell::HoverEmphasis::optOutProperty, true);
    for (QWidget* w : {static_cast<QWidget*>(button), static_cast<QWidget*>(tool),
                       static_cast<QWidget*>(label), static_cast<QWidget*>(quiet)})
        layout->addWidget(w);
    shell::HoverEmphasis::instance().install(&window);

    struct Case {
        QWidget* widget;
        QColor after;
    };
    // After Leave the text colour depends on the kind of widget: black for the push button and the
    // label, the design colour for the tool button.
    for (const Case& c : {Case{button, Qt::black}, Case{label, Qt::black}, Case{tool, QColor(0x1E, 0x39, 0x5B)}}) {
        send(c.widget, QEvent::Enter);
        EXPECT_TRUE(c.widget->font().bold());
        // While hovered, every kind shows blue ButtonText, whatever its colour afterwards.
        EXPECT_EQ(c.widget->palette().color(QPalette::ButtonText), QColor(0, 0, 255));
        send(c.widget, QEvent::Leave);
        EXPECT_FALSE(c.widget->font().bold());
        EXPECT_EQ(c.widget->palette().color(QPalette::WindowText), c.after);
    }
    send(quiet, QEvent::Enter);
    // The opted-out label gets no bold on Enter.
    EXPECT_FALSE(quiet->font().bold());
}

TEST(HoverEmphasisTest, BoldDoesNotMoveTheNeighbours)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* toggle = new QToolButton;
    toggle->setText(u"FILTER - DEACTIVATED"_s);
    auto* label = new QLabel(u"Rendezési sorrend:"_s);
    auto* search = new QLineEdit;
    layout->addWidget(toggle);
    layout->addWidget(label);
    layout->addWidget(search);
    layout->addStretch(1);
    shell::HoverEmphasis::instance().install(&window);
    window.show();
    // Forces the geometry now, because no event loop runs after show() to lay out the window.
    layout->activate();
    // Taken before any hover: if bold text widened a widget, the toggle's width or the search
    // field's x would change.
    const int toggleWidth = toggle->width();
    const int searchX = search->x();
    // The label sits between the toggle and the search field, so any growth of the label would
    // move the search field.
    for (QWidget* hovered : {static_cast<QWidget*>(toggle), static_cast<QWidget*>(label)}) {
        send(hovered, QEvent::Enter);
        layout->activate();
        EXPECT_TRUE(hovered->font().bold());
        EXPECT_EQ(toggle->width(), toggleWidth);
        EXPECT_EQ(search->x(), searchX);
        send(hovered, QEvent::Leave);
    }
}

TEST(HoverEmphasisTest, EndsWhenTheButtonsMenuClosesAndSkipsDisabledButtons)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* options = new QToolButton;
    options->setText(u"Options"_s);
    options->setPopupMode(QToolButton::InstantPopup);
    QMenu menu;
    menu.addAction(u"Taxes"_s);
    options->setMenu(&menu);
    auto* add = new QToolButton;
    add->setText(u"Add"_s);
    add->setEnabled(false);
    layout->addWidget(options);
    layout->addWidget(add);
    shell::HoverEmphasis::instance().install(&window);
    window.show();

    send(options, QEvent::Enter);
    menu.popup(options->mapToGlobal(QPoint(0, options->height())));
    ASSERT_TRUE(menu.isVisible());
    // After the menu closes without a Leave, the bold must be gone and the design colour back.
    menu.hide(); // a command was chosen; the button got no Leave
    EXPECT_FALSE(options->font().bold());
    EXPECT_EQ(options->palette().color(QPalette::ButtonText), QColor(0x1E, 0x39, 0x5B));

    // A disabled button gets no emphasis on Enter.
    send(add, QEvent::Enter);
    EXPECT_FALSE(add->font().bold());
    // Disabled keeps the style's greyed text, unlike the enabled design colour.
    EXPECT_EQ(add->palette().color(QPalette::Disabled, QPalette::ButtonText),
              QApplication::palette(add).color(QPalette::Disabled, QPalette::ButtonText));
    // The disabled text colour stays the application's default, which differs from the design
    // colour.
    EXPECT_NE(add->palette().color(QPalette::Disabled, QPalette::ButtonText), QColor(0x1E, 0x39, 0x5B));
}

} // namespace
