#pragma once
#include "engine/scene/World.h"

namespace kf {

/// The open world: walking, kite flying, line fights and the farm economy.
void BuildGamePlayScene(World& world);

/// Builds the play field's navigation mesh into the process's navmesh cache without loading the
/// scene, so the scene's load finds it there (the splash calls it while its picture is shown).
void PrepareGamePlayNavigation();

}  // namespace kf
