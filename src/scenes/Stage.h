#pragma once
// The pieces every 3D scene starts with: a sun, the main camera and the lawn.
#include <glm/glm.hpp>

#include "engine/scene/World.h"

namespace kf::stage {

/// The sun, turned by Euler angles in degrees (pitch down, then turn).
GameObject* AddSun(World& world, glm::vec3 angles, float intensity);
/// The camera tagged "MainCamera", looking from `position` at `target`.
GameObject* AddMainCamera(World& world, glm::vec3 position, glm::vec3 target, float fieldOfView);
/// The lawn, `scale` times the art kit's ground tile, centred at `center`.
GameObject* AddGround(World& world, glm::vec3 center, float scale);

}  // namespace kf::stage
