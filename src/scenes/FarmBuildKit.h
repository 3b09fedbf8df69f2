#pragma once
// What the builders of the farm's places share: vehicles parked on their routes with their wheels,
// mesh parts, solid buildings, stacks of goods shown one by one, and the little clips that make
// the farm look busy.
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/World.h"
#include "scenes/GamePlayValues.h"

namespace kf {

class OutAndBackRoute;

namespace farm {

glm::quat Facing(float degrees);
/// Faces from the first point of a route toward the second (or stays as it is).
glm::quat HeadingAlong(const std::vector<glm::vec3>& route);
/// Sets a vehicle or walker on its route.
void SetRoute(OutAndBackRoute& vehicle, const std::vector<glm::vec3>& route, float speed, float rotationSpeed,
              float waitTimeAtStart, float waitTimeAtEnd);
/// The art kit's vehicle parked at the start of its route, facing along it.
GameObject* ParkVehicle(World& world, const std::string& templateName, const std::vector<glm::vec3>& route);
/// The vehicle's wheels: its parts whose names start with "Wheel".
std::vector<Ref<GameObject>> WheelsOf(GameObject& vehicle);
/// One mesh of the art kit as a part of `parent` (or on its own), tinted `color`.
GameObject* MeshPart(World& world, const std::string& name, const std::string& mesh, glm::vec4 color,
                     Transform* parent, glm::vec3 at);
/// A building of the art kit on its plot, scaled, with a solid box the player walks round.
GameObject* Building(World& world, const std::string& name, const std::string& mesh, const Post& place, float scale);
/// Planks nailed across a closed door `ahead` metres in front of a building's middle (shown
/// while the place is for sale).
GameObject* BoardedDoor(World& world, const std::string& name, GameObject& building, float ahead, float across);
/// Chaff or chips: little bits bouncing round a point, hidden until shown.
GameObject* FlyingBits(World& world, const std::string& name, Transform* parent, glm::vec3 at, glm::vec4 color,
                       float spread);

}  // namespace farm
}  // namespace kf
