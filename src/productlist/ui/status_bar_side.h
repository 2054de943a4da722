#pragma once

#include <QObject>
#include <QVector>

class QLabel;
class QStatusBar;

namespace productlist {

class BackgroundWork;
class StatusPanelStrip;

// The status bar's side of the main window: eleven panels that show the background
// work's counts, the temporary panels while the value lists load or are topped up, the
// red panel of a readable server.conf, and the hint on the bar of a turn running late.
class StatusBarSide : public QObject {
    Q_OBJECT
public:
    static constexpr int panelCount = 11;

    StatusBarSide(QStatusBar* bar, BackgroundWork& work);

    QLabel* panel(int index) const { return m_panels.at(index); }
    // A warning said once and kept in view, in a red panel of its own.
    void showWarning(const QString& warning);
    // A temporary panel that shows the value lists' progress until they are loaded.
    void showLoading();

private:
    // A temporary panel, not yet in the strip.
    static QLabel* newPanel(const QString& name);
    static void setPanelText(QLabel* panel, const QString& text);

    StatusPanelStrip* m_strip = nullptr;
    QVector<QLabel*> m_panels;
    QLabel* m_loadPanel = nullptr;  // while the value lists load
    QLabel* m_topUpPanel = nullptr; // while the value lists are topped up
};

} // namespace productlist
