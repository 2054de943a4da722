#pragma once

#include <functional>

#include <QObject>

#include "productlist/ui/command_host.h"
#include "shell/interaction.h"
#include "productlist/ui/main_menus.h"

class QAction;

namespace productlist {

// The base of the main window's command groups: the host and the menus' actions, and
// the two ways an action is wired (runs at once, or as a long command).
class CommandGroup : public QObject {
public:
    CommandGroup(CommandHost& host, const MainMenuActions& actions);

protected:
    // Turns the action on and runs slot when it is triggered.
    void live(QAction* action, std::function<void()> slot);
    // The same, as a long command (see CommandHost::runLongCommand).
    void longRunning(QAction* action, std::function<void()> work);

    shell::Interaction& io() const { return m_host.interaction(); }
    shell::Connection& db() const { return m_host.connection(); }

    CommandHost& m_host;
    const MainMenuActions& m_actions;
};

} // namespace productlist
