#include "scenes/Backdrop.h"

#include <string>

#include "engine/animation/Animator.h"
#include "render/ArtKit.h"
#include "engine/graphics/Graphics.h"
#include "scenes/Stage.h"

namespace kf {
namespace {

/// A lazy figure-of-eight: the kite sways and bobs on its line.
std::shared_ptr<const AnimatorController> DriftController(float period) {
  auto sway = AnimationClip::Swing("Sway", "Kite", {0, 0, 1}, 14.0f, period);
  auto bob = AnimationClip::Bounce("Bob", "Kite", 0.8f, period * 0.5f);
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Drift", AnimationClip::Combine("Drift", {sway, bob}));
  return controller;
}

void Place(World& world, const std::string& templateName, glm::vec3 position, float turnDegrees) {
  if (Template build = ArtKit::Get().FindTemplate(templateName))
    world.Instantiate(build, position, EulerToQuat({0.0f, turnDegrees, 0.0f}));
}

void Village(World& world) {
  const char* houses[] = {"House", "HouseBlue", "Barn", "HouseTall", "House"};
  for (int i = 0; i < 5; ++i) Place(world, houses[i], {-24.0f + i * 12.0f, 0.0f, 34.0f}, 180.0f + (i % 2) * 12.0f);
  const char* trees[] = {"TreeRound", "TreePine", "TreeFruit", "TreeBirch"};
  for (int i = 0; i < 12; ++i) {
    float x = -33.0f + i * 6.0f;
    Place(world, trees[i % 4], {x, 0.0f, 22.0f + (i % 3) * 3.0f}, i * 37.0f);
  }
  for (int i = 0; i < 8; ++i) Place(world, "Fence", {-14.0f + i * 4.0f, 0.0f, 12.0f}, 0.0f);
}

void Kites(World& world, const BackdropValues& v) {
  Template kite = ArtKit::Get().FindTemplate("Kite");
  if (!kite) return;
  for (int i = 0; i < v.kites; ++i) {
    float along = v.kites > 1 ? static_cast<float>(i) / static_cast<float>(v.kites - 1) - 0.5f : 0.0f;
    GameObject* anchor = world.CreateObject("DriftingKite");
    anchor->transform().SetPosition({along * v.kiteSpread, v.kiteHeight + (i % 2) * 3.0f, 18.0f + (i % 3) * 4.0f});
    anchor->transform().SetLocalScale(glm::vec3(v.kiteScale));
    GameObject* k = world.Instantiate(kite, &anchor->transform());
    k->transform().SetLocalEulerAngles({-15.0f, 180.0f, 0.0f});  // face the camera, leaning back into the wind
    if (auto* face = k->transform().Find("KiteFace"))
      if (auto* r = face->gameObject().GetComponent<MeshRenderer>())
        r->material()->mainTexture = ArtKit::Get().KiteTexture((v.kiteFaceOffset + i * 7) % ArtKit::kKiteCount);
    anchor->AddComponent<Animator>(DriftController(3.0f + i * 0.7f));
  }
}

}  // namespace

void BuildVillageBackdrop(World& world, const BackdropValues& v) {
  RenderSettings::Of(world).skybox = SkyMaterial::Day();

  stage::AddSun(world, v.sunAngles, v.sunIntensity);
  stage::AddMainCamera(world, v.cameraPosition, v.cameraTarget, v.cameraFieldOfView);
  stage::AddGround(world, {0.0f, 0.0f, 0.0f}, 8.0f);

  Village(world);
  Kites(world, v);
}

}  // namespace kf
