#pragma once
// The game's scene table.
#include "engine/scene/World.h"

namespace kf {

/// Registers every scene of the game under its name and build index.
void RegisterGameScenes(World& world);

}  // namespace kf
