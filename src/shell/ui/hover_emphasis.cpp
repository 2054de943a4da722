#include "shell/ui/hover_emphasis.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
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
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, colour);
    w->setPalette(palette);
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
    if (qobject_cast<QToolButton*>(widget))
        setLook(widget, false);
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
        if (auto* w = qobject_cast<QWidget*>(watched))
            setLook(w, event->type() == QEvent::Enter);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace shell
