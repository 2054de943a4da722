#include "productlist/ui/status_panel_strip.h"

#include <QEvent>
#include <QLabel>

namespace productlist {

namespace {

constexpr int gap = 2;

} // namespace

StatusPanelStrip::StatusPanelStrip(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("statusPanels"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StatusPanelStrip::addPanel(QLabel* panel)
{
    panel->setParent(this);
    m_panels.append(panel);
    panel->show();
    updateGeometry();
    arrange();
}

void StatusPanelStrip::removePanel(QLabel* panel)
{
    if (!m_panels.removeOne(panel))
        return;
    delete panel;
    updateGeometry();
    arrange();
}

int StatusPanelStrip::panelWidth(const QWidget* panel)
{
    // A panel sized to its text has a fixed width; the others keep their minimum.
    return std::max(panel->minimumWidth(), std::min(panel->sizeHint().width(), panel->maximumWidth()));
}

QSize StatusPanelStrip::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLabel* panel : m_panels) {
        width += panelWidth(panel) + gap;
        height = std::max(height, panel->sizeHint().height());
    }
    return {width, height};
}

QSize StatusPanelStrip::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

bool StatusPanelStrip::event(QEvent* event)
{
    // A panel that got a new width asks its parent to lay it out again.
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) {
        updateGeometry();
        arrange();
    }
    return QWidget::event(event);
}

void StatusPanelStrip::arrange()
{
    int x = 0;
    for (QLabel* panel : std::as_const(m_panels)) {
        const int width = panelWidth(panel);
        panel->setGeometry(x, 0, width, height());
        x += width + gap;
    }
}

} // namespace productlist
