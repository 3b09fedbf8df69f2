#pragma once
#include "engine/scene/World.h"

namespace kf {

/// The first scene: the profile manager (first, so it loads the record before anyone reads it),
/// the splash controller and the title card.
void BuildSplashScene(World& world);

}  // namespace kf
