#pragma once

#include <optional>

#include <QString>

namespace shell {
class Connection;
class Interaction;
} // namespace shell

// Temporary ids of new products. Each is the negative of a key drawn from the
// auto-increment counter of temporary_ids on the server, which only grows: no id is
// handed out twice, by any copy of the program on any machine, across restarts of
// either. While a record window holds an id, a row of temporary_ids says which machine
// holds it and since when.
namespace editing {

// The name this machine's holds are filed under.
QString thisMachine();

// A new temporary id held for machine; nullopt when none could be drawn (reported).
std::optional<qint32> holdTemporaryId(shell::Connection& connection, shell::Interaction& io,
                                      const QString& machine = thisMachine());

// The id is held no longer: whatever is still filed under it is left to the next clean-up.
void releaseTemporaryId(shell::Connection& connection, shell::Interaction& io, qint32 id);

// The window program's start-up clean-up. No record window of this machine is open
// then (one copy of the program runs per machine), so this machine's holds are stale,
// and so are holds older than a week (a machine that stopped and never came back). The
// rows filed under a negative id that no remaining hold covers are removed, all or
// nothing, and their number is told when there are any. nullopt after a failure
// (reported).
std::optional<int> removeAbandonedTemporaryRows(shell::Connection& connection, shell::Interaction& io,
                                                const QString& machine = thisMachine());

} // namespace editing
