/*
 * Gives each command group two ways to wire an action: a slot that runs at once, or work passed to
 * the host's long-command runner.
 */
#include "productlist/ui/command_group.h"

#include <QAction>

namespace productlist {

CommandGroup::CommandGroup(CommandHost& host, const MainMenuActions& actions)
    : m_host(host), m_actions(actions)
{
}

void CommandGroup::live(QAction* action, std::function<void()> slot)
{
    // Wiring an action also turns it on.
    action->setEnabled(true);
    connect(action, &QAction::triggered, this, std::move(slot));
}

void CommandGroup::longRunning(QAction* action, std::function<void()> work)
{
    // The work is moved into the slot and handed to runLongCommand each time the action fires.
    live(action, [this, work = std::move(work)] { m_host.runLongCommand(work); });
}

} // namespace productlist
