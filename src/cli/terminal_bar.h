#pragma once

#include <memory>

#include "shell/interaction.h"

namespace cli {

// A one-line progress bar on standard error when it is a terminal (the caption
// beside it, redrawn a few times a second); nothing otherwise. Logs are not shown.
std::unique_ptr<shell::Progress> terminalBar();

} // namespace cli
