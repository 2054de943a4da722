#pragma once

#include <memory>

namespace shell {
class Connection;
class Interaction;
} // namespace shell

namespace productlist {

// The connection an export reads from: a working connection like the window's, or,
// for a remote server when the user wants it, a fresh offline copy on the local
// server. nullptr when none could be opened (told) or the copy failed: nothing is
// exported then.
std::unique_ptr<shell::Connection> openExportConnection(shell::Interaction& io, const shell::Connection& main);

} // namespace productlist
