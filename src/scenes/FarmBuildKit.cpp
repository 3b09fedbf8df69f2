/*
 * Turns routes, plots and art kit names into scene objects for the farm's builders. MeshPart is
 * the base: Building, BoardedDoor and FlyingBits make their visible pieces through it, while
 * ParkVehicle instantiates a whole template. ParkVehicle and SetRoute should be given the same
 * route, so that a vehicle stands on the first waypoint it is to drive from.
 */
#include "scenes/FarmBuildKit.h"

#include "economy/OutAndBackRoute.h"
#include "engine/animation/Animator.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Log.h"
#include "engine/scene/MathUtil.h"
#include "render/ArtKit.h"
#include "render/Palette.h"

namespace kf::farm {

glm::quat Facing(float degrees) { return EulerToQuat({0.0f, degrees, 0.0f}); }

// A route of fewer than two points gives the identity rotation, which is also the fallback when
// the first two points coincide and leave no direction.
glm::quat HeadingAlong(const std::vector<glm::vec3>& route) {
  const glm::quat none(1.0f, 0.0f, 0.0f, 0.0f);
  return route.size() < 2 ? none : LookRotationOr(route[1] - route[0], none);
}

void SetRoute(OutAndBackRoute& vehicle, const std::vector<glm::vec3>& route, float speed, float rotationSpeed,
              float waitTimeAtStart, float waitTimeAtEnd) {
  vehicle.waypoints = route;
  vehicle.speed = speed;
  vehicle.rotationSpeed = rotationSpeed;
  vehicle.waitTimeAtStart = waitTimeAtStart;
  vehicle.waitTimeAtEnd = waitTimeAtEnd;
}

GameObject* ParkVehicle(World& world, const std::string& templateName, const std::vector<glm::vec3>& route) {
  const glm::vec3 home = route.empty() ? glm::vec3(0.0f) : route[0];
  return world.Instantiate(ArtKit::Get().FindTemplate(templateName), home, HeadingAlong(route));
}

std::vector<Ref<GameObject>> WheelsOf(GameObject& vehicle) {
  std::vector<Ref<GameObject>> wheels;
  // Looks at direct children only, and the match must be at the very start: "WheelLeft" counts,
  // "SpareWheel" does not.
  for (Transform* part : vehicle.transform().children())
    if (part->gameObject().name.rfind("Wheel", 0) == 0) wheels.push_back(&part->gameObject());
  return wheels;
}

GameObject* MeshPart(World& world, const std::string& name, const std::string& mesh, glm::vec4 color,
                     Transform* parent, glm::vec3 at) {
  ArtKit& kit = ArtKit::Get();
  GameObject* part = AddMeshObject(world, name, kit.FindMesh(mesh), kit.SharedMaterial(color), parent);
  // `at` is relative to the parent when there is one and a world position otherwise.
  if (parent)
    part->transform().SetLocalPosition(at);
  else
    part->transform().SetPosition(at);
  return part;
}

GameObject* Building(World& world, const std::string& name, const std::string& mesh, const Post& place, float scale) {
  GameObject* building = MeshPart(world, name, mesh, glm::vec4(1.0f), nullptr, place.position);
  building->transform().SetRotation(Facing(place.facing));
  building->transform().SetLocalScale(glm::vec3(scale));
  const MeshRenderer* renderer = building->GetComponent<MeshRenderer>();
  // Without a mesh there are no bounds to size a box from, so the building is returned with no
  // collider.
  if (!renderer || !renderer->mesh) return building;
  auto* walls = building->AddComponent<BoxCollider>();
  // Uses the mesh's own bounds, without `scale`: bounds from -2 to 4 on an axis give centre 1 and
  // size 6.
  walls->center = (renderer->mesh->boundsMin + renderer->mesh->boundsMax) * 0.5f;
  walls->size = renderer->mesh->boundsMax - renderer->mesh->boundsMin;
  return building;
}

GameObject* BoardedDoor(World& world, const std::string& name, GameObject& building, float ahead, float across) {
  GameObject* door = world.CreateObject(name, &building.transform());
  door->transform().SetLocalPosition({across, 0.0f, ahead});
  // Opposite tilts cross the two planks in an X. Both hang under `door`, so switching that one
  // object shows or hides them together.
  for (float tilt : {28.0f, -28.0f}) {
    GameObject* plank = MeshPart(world, "Plank", "box", palette::kWood, &door->transform(), {0.0f, 1.6f, 0.0f});
    plank->transform().SetLocalScale({3.4f, 0.28f, 0.08f});
    plank->transform().SetLocalRotation(EulerToQuat({0.0f, 0.0f, tilt}));
  }
  return door;
}

GameObject* FlyingBits(World& world, const std::string& name, Transform* parent, glm::vec3 at, glm::vec4 color,
                       float spread) {
  GameObject* bits = world.CreateObject(name, parent);
  bits->transform().SetLocalPosition(at);
  const glm::vec3 spots[] = {{0.35f, 0.2f, 0.3f}, {-0.3f, 0.4f, 0.35f}, {0.1f, 0.0f, -0.45f}, {-0.4f, 0.3f, -0.1f},
                             {0.45f, 0.5f, -0.2f}};
  for (const glm::vec3& spot : spots) {
    GameObject* bit = MeshPart(world, "Bit", "box", color, &bits->transform(), spot * spread);
    // Distances grow with `spread` directly, but the bits grow more slowly and never shrink: a
    // spread of 1 gives max(1, 0.6) = 1, a spread of 2 gives 1.2.
    bit->transform().SetLocalScale(glm::vec3(0.12f, 0.05f, 0.16f) * std::max(1.0f, spread * 0.6f));
    bit->GetComponent<MeshRenderer>()->castShadows = false;
  }
  auto flying = std::make_shared<AnimatorController>();
  // The clip is given the same `at` as the transform above; change both together or the bits will
  // play away from where they were placed.
  flying->AddState("Fly", AnimationClip::Bounce(name + "Fly", "", 0.3f, 0.3f, true, at));
  bits->AddComponent<Animator>(flying);
  bits->SetActive(false);
  return bits;
}

}  // namespace kf::farm
