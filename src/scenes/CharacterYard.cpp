#include "scenes/CharacterYard.h"

#include <string>

#include "engine/graphics/Graphics.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/physics/Collider.h"
#include "render/ArtKit.h"
#include "render/Palette.h"
#include "scenes/PlayerCharacterBuilder.h"
#include "scenes/Stage.h"

namespace kf {
namespace {

/// A solid box of `size` whose base stands at `base`, turned by `angles` (degrees).
GameObject* SolidBox(World& world, const std::string& name, glm::vec3 base, glm::vec3 size, const glm::vec4& color,
                     glm::vec3 angles = glm::vec3(0.0f)) {
  ArtKit& kit = ArtKit::Get();
  GameObject* box = AddMeshObject(world, name, kit.FindMesh("box"), kit.SharedMaterial(color));
  const glm::quat turn = EulerToQuat(angles);
  box->transform().SetRotation(turn);
  box->transform().SetPosition(base + turn * glm::vec3(0.0f, size.y * 0.5f, 0.0f));
  box->transform().SetLocalScale(size);
  box->AddComponent<BoxCollider>();
  return box;
}

void Lawn(World& world, const CharacterYardValues& v) {
  GameObject* lawn = stage::AddGround(world, {0.0f, 0.0f, 0.0f}, v.size / 100.0f);
  lawn->AddComponent<NavWalkable>()->size = {100.0f, 0.0f, 100.0f};  // the ground mesh's own units
  // The ground the character stands on: a slab whose top is the lawn.
  GameObject* slab = world.CreateObject("LawnSlab");
  slab->transform().SetPosition({0.0f, -0.5f, 0.0f});
  slab->AddComponent<BoxCollider>()->size = {v.size, 1.0f, v.size};
  const float half = v.size * 0.5f;
  for (int side = 0; side < 4; ++side) {
    const bool alongX = side < 2;
    const float sign = side % 2 == 0 ? 1.0f : -1.0f;
    const glm::vec3 base = alongX ? glm::vec3(0.0f, 0.0f, sign * half) : glm::vec3(sign * half, 0.0f, 0.0f);
    const glm::vec3 size = alongX ? glm::vec3(v.size, 1.2f, 0.4f) : glm::vec3(0.4f, 1.2f, v.size);
    GameObject* wall = SolidBox(world, "YardWall", base, size, palette::kStone);
    wall->tag = "boundry";
  }
}

void Obstacles(World& world, const CharacterYardValues& v) {
  if (Template house = ArtKit::Get().FindTemplate("House")) world.Instantiate(house, v.house, EulerToQuat({0.0f, 180.0f, 0.0f}));
  // The house's walls as the character and the camera meet them, and as walkers plan around them.
  GameObject* walls = world.CreateObject("HouseWalls");
  walls->transform().SetPosition(v.house + glm::vec3(0.0f, 2.0f, 0.0f));
  walls->AddComponent<BoxCollider>()->size = {7.0f, 4.0f, 6.0f};
  walls->AddComponent<NavObstacle>()->size = {7.0f, 4.0f, 6.0f};
  world.CreateObject("Well")->transform().SetPosition(v.well);
  // Markers for scripts: where the character starts, and the foot of the ramp and of the steps.
  world.CreateObject("Start")->transform().SetPosition(v.start);
  world.CreateObject("RampFoot")->transform().SetPosition(v.ramp + glm::vec3(0.0f, 0.0f, -2.0f));
  world.CreateObject("StepsFoot")->transform().SetPosition(v.steps + glm::vec3(0.0f, 0.0f, -2.0f));

  // A tilted slab whose top rises from the lawn at `ramp` (its lower part sinks into the ground).
  GameObject* ramp = SolidBox(world, "Ramp", v.ramp, {3.0f, 1.0f, 10.0f}, palette::kDirt, {-v.rampDegrees, 0.0f, 0.0f});
  ramp->transform().SetPosition(v.ramp + ramp->transform().rotation() * glm::vec3(0.0f, -0.5f, 5.0f));
  for (int i = 0; i < v.stepCount; ++i) {
    const float rise = v.stepRise * static_cast<float>(i + 1);
    SolidBox(world, "Step", v.steps + glm::vec3(0.0f, 0.0f, v.stepRun * static_cast<float>(i)), {3.0f, rise, v.stepRun},
             palette::kStone);
  }
  SolidBox(world, "Wall", v.wall, {8.0f, 3.0f, 0.4f}, palette::kWallCream);
}

}  // namespace

void BuildCharacterYard(World& world, const CharacterYardValues& v) {
  RenderSettings::Of(world).skybox = SkyMaterial::Day();
  stage::AddSun(world, {45.0f, -30.0f, 0.0f}, 0.9f);
  Lawn(world, v);
  Obstacles(world, v);
  PlayerCharacterValues player;
  player.position = v.start;
  BuildPlayerCharacter(world, player);
}

}  // namespace kf
