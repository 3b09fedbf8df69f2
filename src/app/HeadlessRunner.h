#pragma once
// Runs the game without a window at a fixed 60 frames per game second, as fast as the CPU allows.
#include "app/CommandLine.h"

namespace kf {

/// Without a script: runs --seconds of game time (10 by default) and returns 0. With a script:
/// returns 0 when it ran through, 1 on a failed expectation, 2 on a script error.
int RunHeadless(const CommandLine& commandLine);

}  // namespace kf
