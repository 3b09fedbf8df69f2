#pragma once
#include "engine/scene/World.h"

namespace kf {

/// The open world: walking, kite flying, line fights and the farm economy.
void BuildGamePlayScene(World& world);

}  // namespace kf
