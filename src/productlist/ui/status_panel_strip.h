#pragma once

#include <QList>
#include <QWidget>

class QLabel;

namespace productlist {

// Holds the status bar's panels side by side, each at its own width. When they are
// wider together than the window, the ones that do not fit go on a new row and the
// strip grows taller, so no panel is cut off or pushed over another.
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
    int rowHeight() const;
    // The height the panels take in rows of the given width; place: move them there.
    int layOut(int width, bool place);
    void arrange();

    QList<QLabel*> m_panels;
    int m_height = 0; // of the rows at the current width
};

} // namespace productlist
