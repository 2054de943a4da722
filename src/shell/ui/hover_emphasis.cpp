#include "shell/ui/hover_emphasis.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QWidget>

namespace shell {

namespace {

const QColor hoverColour(0, 0, 255);          // the old $FF0000 (blue as BGR)
const QColor toolbarColour(0x1E, 0x39, 0x5B); // toolbar buttons' design colour, $5B391E

bool isEmphasised(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QLabel*>(w);
}

void setLook(QWidget* w, bool hovered)
{
    QFont font = w->font();
    font.setBold(hovered);
    w->setFont(font);
    QPalette palette = w->palette();
    QColor colour = hovered ? hoverColour : QColor(Qt::black);
    if (!hovered && qobject_cast<QToolButton*>(w))
        colour = toolbarColour;
    // The disabled colours stay the style's, so a command that is not available looks it.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(group, role, colour);
    }
    w->setPalette(palette);
}

// Captions that turn bold get their bold width from the start, so hovering never
// moves the widgets next to them.
void reserveBoldWidth(QWidget* w)
{
    if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QLabel*>(w))
        return;
    const QFont plain = w->font();
    QFont bold = plain;
    bold.setBold(true);
    w->setFont(bold);
    const int boldWidth = w->sizeHint().width();
    w->setFont(plain);
    if (boldWidth > w->minimumWidth())
        w->setMinimumWidth(boldWidth);
}

QMenu* menuOf(QWidget* w)
{
    if (auto* tool = qobject_cast<QToolButton*>(w))
        return tool->menu();
    if (auto* push = qobject_cast<QPushButton*>(w))
        return push->menu();
    return nullptr;
}

} // namespace

HoverEmphasis& HoverEmphasis::instance()
{
    static HoverEmphasis filter;
    return filter;
}

void HoverEmphasis::hook(QWidget* widget)
{
    if (!isEmphasised(widget) || widget->property(optOutProperty).toBool())
        return;
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
    reserveBoldWidth(widget);
    if (qobject_cast<QToolButton*>(widget))
        setLook(widget, false);
    // The open menu takes the mouse, so the button never sees it leave.
    QMenu* menu = menuOf(widget);
    if (menu && !menu->property("hoverEmphasisEnds").toBool()) {
        menu->setProperty("hoverEmphasisEnds", true);
        connect(menu, &QMenu::aboutToHide, widget, [widget] { setLook(widget, false); });
    }
}

void HoverEmphasis::install(QWidget* root)
{
    hook(root);
    for (QWidget* child : root->findChildren<QWidget*>())
        hook(child);
}

bool HoverEmphasis::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
        auto* w = qobject_cast<QWidget*>(watched);
        // A disabled command does not light up.
        if (w && (w->isEnabled() || event->type() == QEvent::Leave))
            setLook(w, event->type() == QEvent::Enter);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace shell
