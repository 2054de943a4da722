#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace shell {

// The "Initialize Progress..." window of the loads that fill lists: a small tool
// window without title-bar buttons, a bold red label over its gauge.
class InitializeProgressWindow : public QWidget {
    Q_OBJECT
public:
    enum class Placement {
        ScreenCorner,  // at (10, 10): the main window's start-up load
        CentredOnOwner // over the window that fills its boxes
    };

    InitializeProgressWindow(QWidget* owner, const QSize& size, Placement placement);

    void showStep(const QString& text, int percent);
    QLabel* label() const { return m_label; }
    QProgressBar* gauge() const { return m_gauge; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    Placement m_placement;
    QProgressBar* m_gauge = nullptr;
    QLabel* m_label = nullptr;
};

} // namespace shell
