/*
 * Fills a world with a daylit village scene: sky, sun, camera and ground first, then houses,
 * trees, fences and swaying kites. The village stands at positions computed from loop indices,
 * while the kites are placed through the camera's view, so changing the camera values moves them
 * too. One flag, set when both sides of the walkable size are positive, governs the lawn and the
 * obstacles together.
 */
#include "scenes/Backdrop.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "render/ArtKit.h"
#include "engine/graphics/Graphics.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkable.h"
#include "scenes/Stage.h"

namespace kf {
namespace {

/// A lazy figure-of-eight: the kite sways and bobs on its line.
std::shared_ptr<const AnimatorController> DriftController(float period) {
  // The bob runs at half the sway's period, so a kite that sways over 3 seconds bobs twice
  // meanwhile.
  auto sway = AnimationClip::Swing("Sway", "Kite", {0, 0, 1}, 14.0f, period);
  auto bob = AnimationClip::Bounce("Bob", "Kite", 0.8f, period * 0.5f);
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Drift", AnimationClip::Combine("Drift", {sway, bob}));
  return controller;
}

constexpr float kTrunkWidth = 0.8f;  // what of a tree stands in a walker's way

GameObject* Place(World& world, const std::string& templateName, glm::vec3 position, float turnDegrees) {
  // An unknown template gives null, which Block accepts, so a missing model just leaves a gap.
  Template build = ArtKit::Get().FindTemplate(templateName);
  return build ? world.Instantiate(build, position, EulerToQuat({0.0f, turnDegrees, 0.0f})) : nullptr;
}

/// Keeps walkers out of the object's mesh bounds; `width` > 0 narrows them to a trunk.
void Block(GameObject* object, float width = 0.0f) {
  auto* renderer = object ? object->GetComponent<MeshRenderer>() : nullptr;
  if (!renderer || !renderer->mesh) return;
  auto* obstacle = object->AddComponent<NavObstacle>();
  obstacle->center = (renderer->mesh->boundsMin + renderer->mesh->boundsMax) * 0.5f;
  obstacle->size = renderer->mesh->boundsMax - renderer->mesh->boundsMin;
  // Only the footprint shrinks; the obstacle keeps the mesh's full height and centre.
  if (width > 0.0f) obstacle->size.x = obstacle->size.z = width;
}

void Village(World& world, bool walkable) {
  std::vector<GameObject*> buildings, trees;
  const char* houses[] = {"House", "HouseBlue", "Barn", "HouseTall", "House"};
  for (int i = 0; i < 5; ++i)
    buildings.push_back(Place(world, houses[i], {-24.0f + i * 12.0f, 0.0f, 34.0f}, 180.0f + (i % 2) * 12.0f));
  const char* kinds[] = {"TreeRound", "TreePine", "TreeFruit", "TreeBirch"};
  // Four kinds against three rows (z 22, 25 and 28) repeat only after twelve trees, so each kind
  // stands once in each row.
  for (int i = 0; i < 12; ++i) {
    float x = -33.0f + i * 6.0f;
    trees.push_back(Place(world, kinds[i % 4], {x, 0.0f, 22.0f + (i % 3) * 3.0f}, i * 37.0f));
  }
  for (int i = 0; i < 8; ++i) buildings.push_back(Place(world, "Fence", {-14.0f + i * 4.0f, 0.0f, 12.0f}, 0.0f));
  if (!walkable) return;
  for (GameObject* o : buildings) Block(o);
  for (GameObject* o : trees) Block(o, kTrunkWidth);
}

/// The world point seen at `spot` (see BackdropValues::kiteSpots) from the backdrop's camera.
glm::vec3 SkyPoint(const BackdropValues& v, const glm::vec3& spot) {
  // The axes are built from the world's up, so the view must not point straight up or down: the
  // cross product would be zero.
  const glm::vec3 forward = glm::normalize(v.cameraTarget - v.cameraPosition);
  const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), forward));
  const glm::vec3 up = glm::cross(forward, right);
  const float halfHeight = std::tan(glm::radians(v.cameraFieldOfView) * 0.5f);
  // spot.z is depth along the view axis, and the sideways offsets grow with it. At 55 degrees
  // halfHeight is about 0.52, so the spot (-0.95, 0.22, 34) lies about 16.8 left, 3.9 up and 34
  // ahead.
  return v.cameraPosition + spot.z * (forward + (right * spot.x + up * spot.y) * halfHeight);
}

void Kites(World& world, const BackdropValues& v) {
  Template kite = ArtKit::Get().FindTemplate("Kite");
  if (!kite) return;
  for (size_t n = 0; n < v.kiteSpots.size(); ++n) {
    const int i = static_cast<int>(n);
    GameObject* anchor = world.CreateObject("DriftingKite");
    anchor->transform().SetPosition(SkyPoint(v, v.kiteSpots[n]));
    anchor->transform().SetLocalScale(glm::vec3(v.kiteScale));
    GameObject* k = world.Instantiate(kite, &anchor->transform());
    k->transform().SetLocalEulerAngles({-15.0f, 180.0f, 0.0f});  // face the camera, leaning back into the wind
    if (auto* face = k->transform().Find("KiteFace"))
      if (auto* r = face->gameObject().GetComponent<MeshRenderer>())
        r->material()->mainTexture = ArtKit::Get().KiteTexture((v.kiteFaceOffset + i * 7) % ArtKit::kKiteCount);
    // Periods of 3.0, 3.7, 4.4 seconds and so on keep the kites from swaying in step.
    anchor->AddComponent<Animator>(DriftController(3.0f + i * 0.7f));
  }
}

}  // namespace

void BuildVillageBackdrop(World& world, const BackdropValues& v) {
  RenderSettings::Of(world).skybox = SkyMaterial::Day();

  stage::AddSun(world, v.sunAngles, v.sunIntensity);
  stage::AddMainCamera(world, v.cameraPosition, v.cameraTarget, v.cameraFieldOfView);
  GameObject* ground = stage::AddGround(world, {0.0f, 0.0f, 0.0f}, 8.0f);
  const bool walkable = v.walkableSize.x > 0.0f && v.walkableSize.y > 0.0f;
  if (walkable) {
    // In the ground's own units: its scale stretches the box to the lawn's size in metres.
    auto* lawn = ground->AddComponent<NavWalkable>();
    const glm::vec3 scale = ground->transform().localScale();
    lawn->size = {v.walkableSize.x / scale.x, 0.0f, v.walkableSize.y / scale.z};
  }

  Village(world, walkable);
  Kites(world, v);
}

}  // namespace kf
