#pragma once
// Runs the game in a window: SDL events -> script -> one engine frame -> render -> present.
#include "app/CommandLine.h"

namespace kf {

/// Returns the process exit status (the script's, when one runs).
int RunWindow(const CommandLine& commandLine);

}  // namespace kf
