#pragma once
// A scene that shows every model and every picture of the art kit at a glance.
#include "engine/scene/World.h"

namespace kf {

/// Builds the gallery: the kit's templates in rows on a lawn under the sun, its textures on a wall
/// of panels behind them, and a camera that frames it all.
void BuildGalleryScene(World& world);

}  // namespace kf
