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

int StatusPanelStrip::rowHeight() const
{
    int height = 0;
    for (const QLabel* panel : m_panels)
        height = std::max(height, panel->sizeHint().height());
    return height;
}

QSize StatusPanelStrip::sizeHint() const
{
    int width = 0;
    for (const QLabel* panel : m_panels)
        width += panelWidth(panel) + gap;
    return {width, std::max(rowHeight(), m_height)};
}

QSize StatusPanelStrip::minimumSizeHint() const
{
    // Never widens the window; as tall as the rows the panels need at this width.
    return {0, std::max(rowHeight(), m_height)};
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

int StatusPanelStrip::layOut(int width, bool place)
{
    const int height = rowHeight();
    int x = 0;
    int y = 0;
    for (QLabel* panel : std::as_const(m_panels)) {
        const int panelW = panelWidth(panel);
        if (x > 0 && x + panelW > width) {
            x = 0;
            y += height + gap;
        }
        if (place)
            panel->setGeometry(x, y, panelW, height);
        x += panelW + gap;
    }
    return m_panels.isEmpty() ? 0 : y + height;
}

void StatusPanelStrip::arrange()
{
    const int needed = layOut(width(), true);
    if (needed != m_height) {
        m_height = needed;
        updateGeometry(); // the status bar makes room for the rows
    }
}

} // namespace productlist
