// The main window's long-command rule: while a command that lets events through runs,
// the timers rest and every other command is off.
#include "productlist/ui/main_window.h"

#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QWidgetAction>

#include "productlist/ui/bottom_panel.h"
#include "productlist/ui/main_menus.h"
#include "productlist/ui/main_tool_bar.h"

namespace productlist {

void MainWindow::runLongCommand(const std::function<void()>& work)
{
    // A second call while one is running is ignored; its work never runs.
    if (m_longCommandRunning)
        return;
    m_longCommandRunning = true;
    m_work->pause();
    m_work->deleteButtonsTimer()->stop();
    // Only controls that were on are recorded and later turned back on; QPointer makes a control
    // deleted during work null, and both casts then skip it.
    QList<QPointer<QObject>> switchedOff;
    const auto switchOff = [&](QObject* control, bool enabled, auto disable) {
        if (enabled) {
            disable();
            switchedOff.append(control);
        }
    };
    for (QAction* action : m_menus->commands())
        switchOff(action, action->isEnabled(), [action] { action->setEnabled(false); });
    for (QAction* action : m_toolBar->actions()) {
        // The toolbar's filter button, separators and actions that carry a widget are left alone.
        if (action != m_toolBar->filterButton() && !action->isSeparator() && !qobject_cast<QWidgetAction*>(action))
            switchOff(action, action->isEnabled(), [action] { action->setEnabled(false); });
    }
    for (QPushButton* button : m_bottomPanel->findChildren<QPushButton*>())
        switchOff(button, button->isEnabled(), [button] { button->setEnabled(false); });
    // The guard restores the controls, clears the flag and resumes the work whether work returns
    // or throws.
    const auto restore = qScopeGuard([this, &switchedOff] {
        for (const QPointer<QObject>& control : switchedOff) {
            if (auto* action = qobject_cast<QAction*>(control))
                action->setEnabled(true);
            else if (auto* button = qobject_cast<QPushButton*>(control))
                button->setEnabled(true);
        }
        m_longCommandRunning = false;
        m_work->resume();
    });
    work();
}

} // namespace productlist
