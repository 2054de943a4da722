/*
 * Builds the status bar's panel strip and keeps it in step with the background work. The
 * constructor puts eleven permanent labels into a StatusPanelStrip and connects BackgroundWork's
 * signals to them. Temporary panels for loading, topping up and warnings come from newPanel and
 * are handed to the strip, which deletes them again on removePanel. Each text change resizes its
 * panel to the text, and the strip then wraps the panels into rows.
 */
#include "productlist/ui/status_bar_side.h"

#include <QLabel>
#include <QStatusBar>

#include "productlist/background_work.h"
#include "productlist/ui/status_panel_strip.h"
#include "shell/ui/hover_emphasis.h"

using namespace Qt::StringLiterals;

namespace productlist {

// The bar is the QObject parent, so this object lives as long as the status bar. Each connection
// uses this as its context and ends when it is destroyed.
StatusBarSide::StatusBarSide(QStatusBar* bar, BackgroundWork& work) : QObject(bar)
{
    // Eleven panels: the first 100 pixels wide, the others 50.
    auto* strip = m_strip = new StatusPanelStrip(bar);
    for (int i = 0; i < panelCount; ++i) {
        auto* panel = new QLabel(strip);
        panel->setObjectName(u"statusPanel%1"_s.arg(i + 1));
        panel->setProperty(shell::HoverEmphasis::optOutProperty, true);
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setMinimumWidth(i == 0 ? 100 : 50);
        strip->addPanel(panel);
        m_panels.append(panel);
    }
    bar->addWidget(strip, 1);

    // An empty entry leaves its panel's text unchanged; entry i goes to panel i, so texts must not
    // hold more than panelCount entries.
    connect(&work, &BackgroundWork::statusCounted, this, [this](const StatusTexts& texts) {
        for (size_t i = 0; i < texts.size(); ++i) {
            if (texts[i])
                setPanelText(m_panels.at(static_cast<int>(i)), *texts[i]);
        }
    });
    connect(&work, &BackgroundWork::loadProgress, this, [this](const QString& text, int percent) {
        // The null check drops progress that arrives before showLoading or after the lists are
        // loaded.
        if (m_loadPanel)
            setPanelText(m_loadPanel, text + u" "_s + QString::number(percent) + u"%"_s);
    });
    connect(&work, &BackgroundWork::valueListsLoaded, this,
            [this] { m_strip->removePanel(std::exchange(m_loadPanel, nullptr)); });
    connect(&work, &BackgroundWork::turnHint, this, [bar](const QString& hint) { bar->setToolTip(hint); });
    connect(&work, &BackgroundWork::topUpStarted, this, [this] {
        // Named after the eleven fixed panels, as a twelfth.
        m_topUpPanel = newPanel(u"statusPanel12"_s);
        m_topUpPanel->setMinimumWidth(50);
        m_strip->addPanel(m_topUpPanel);
    });
    connect(&work, &BackgroundWork::topUpProgress, this, [this](const QString& text) {
        if (m_topUpPanel)
            setPanelText(m_topUpPanel, text);
    });
    connect(&work, &BackgroundWork::topUpEnded, this,
            [this] { m_strip->removePanel(std::exchange(m_topUpPanel, nullptr)); });
}

QLabel* StatusBarSide::newPanel(const QString& name)
{
    auto* panel = new QLabel;
    panel->setObjectName(name);
    panel->setProperty(shell::HoverEmphasis::optOutProperty, true);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    return panel;
}

void StatusBarSide::showWarning(const QString& warning)
{
    // No pointer is kept, so the warning panel stays until the strip is destroyed; the tooltip
    // repeats the text in case the panel is narrow.
    QLabel* panel = newPanel(u"statusPanelServerConf"_s);
    panel->setStyleSheet(u"color: red;"_s);
    panel->setToolTip(warning);
    m_strip->addPanel(panel);
    setPanelText(panel, warning);
}

void StatusBarSide::showLoading()
{
    m_loadPanel = newPanel(u"statusPanelLoading"_s);
    m_strip->addPanel(m_loadPanel);
}

void StatusBarSide::setPanelText(QLabel* panel, const QString& text)
{
    panel->setText(text);
    // A fixed width makes the strip use exactly this width; for example, text 70 pixels wide gives
    // a 100-pixel panel, even for panels whose minimum was 50.
    panel->setFixedWidth(panel->fontMetrics().horizontalAdvance(text) + 30);
}

} // namespace productlist
