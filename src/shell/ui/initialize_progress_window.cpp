/*
 * A fixed-size tool window whose 0..100 gauge and bold red label share the same rectangle.
 * showStep updates both. Each time the window is shown, showEvent places it either at the screen
 * corner or over its owner's top-level window.
 */
#include "shell/ui/initialize_progress_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QShowEvent>

using namespace Qt::StringLiterals;

namespace shell {

InitializeProgressWindow::InitializeProgressWindow(QWidget* owner, const QSize& size, Placement placement)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_placement(placement)
{
    setObjectName(u"initializeProgress"_s);
    setWindowTitle(u"Initialize Progress..."_s);
    setFixedSize(size);
    // The label lies over the gauge, both filling the window but for a margin.
    const QRect inside = rect().adjusted(8, 8, -8, -8);
    m_gauge = new QProgressBar(this);
    m_gauge->setGeometry(inside);
    m_gauge->setRange(0, 100);
    m_gauge->setTextVisible(false);
    m_label = new QLabel(this);
    m_label->setGeometry(inside);
    m_label->setAlignment(Qt::AlignCenter);
    QFont font = m_label->font();
    font.setBold(true);
    font.setPointSize(16);
    m_label->setFont(font);
    m_label->setStyleSheet(u"color: red;"_s);
}

void InitializeProgressWindow::showStep(const QString& text, int percent)
{
    m_label->setText(text);
    m_gauge->setValue(percent);
}

void InitializeProgressWindow::showEvent(QShowEvent* event)
{
    if (m_placement == Placement::ScreenCorner)
        move(10, 10);
    else if (QWidget* owner = parentWidget())
        move(owner->window()->geometry().center() - rect().center());
    // Placing the window before the base handler runs means it appears where it was moved.
    QWidget::showEvent(event);
}

} // namespace shell
