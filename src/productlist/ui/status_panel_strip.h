#pragma once

#include <QList>
#include <QWidget>

class QLabel;

namespace productlist {

// Holds the status bar's panels side by side, each at its own width. When they are
// wider together than the window, the last ones are cut off at the right edge
// instead of being pushed over each other.
class StatusPanelStrip : public QWidget {
    Q_OBJECT
public:
    explicit StatusPanelStrip(QWidget* parent = nullptr);

    void addPanel(QLabel* panel);
    // Takes a temporary panel out again and deletes it.
    void removePanel(QLabel* panel);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;

private:
    static int panelWidth(const QWidget* panel);
    void arrange();

    QList<QLabel*> m_panels;
};

} // namespace productlist
