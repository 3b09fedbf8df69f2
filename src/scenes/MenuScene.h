#pragma once
#include "engine/scene/World.h"

namespace kf {

/// The menu scene: the menu controller, the coin strip and the main page.
void BuildMenuScene(World& world);

}  // namespace kf
