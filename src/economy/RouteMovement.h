#pragma once
// The movement step every vehicle of the farm makes toward its next point (trucks, walkers, the
// combine, the tractor): straight toward the point by at most speed x frame time, a spherical turn
// toward the way ahead by rotationSpeed x frame time, and every wheel turned by -speed degrees
// about its own x axis. Arrived exactly on the point there is no way ahead: the heading is kept
// (no twitch at a waypoint).
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"

namespace kf {

void DriveStep(Transform& vehicle, const glm::vec3& point, float speed, float rotationSpeed,
               const std::vector<Ref<GameObject>>& wheels, float dt);

}  // namespace kf
