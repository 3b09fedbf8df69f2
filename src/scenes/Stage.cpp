/*
 * Each function creates one named object in the given world, sets it up and returns it; only the
 * lawn draws on the shared art kit.
 */
#include "scenes/Stage.h"

#include "render/ArtKit.h"
#include "engine/graphics/Graphics.h"

namespace kf::stage {

GameObject* AddSun(World& world, glm::vec3 angles, float intensity) {
  GameObject* sun = world.CreateObject("Sun");
  sun->transform().SetEulerAngles(angles);
  sun->AddComponent<Light>()->intensity = intensity;
  return sun;
}

GameObject* AddMainCamera(World& world, glm::vec3 position, glm::vec3 target, float fieldOfView) {
  GameObject* cameraObject = world.CreateObject("Main Camera");
  cameraObject->tag = "MainCamera";
  cameraObject->transform().SetPosition(position);
  // LookAt is given only the target, so the position has to be set before it.
  cameraObject->transform().LookAt(target);
  cameraObject->AddComponent<Camera>()->fieldOfView = fieldOfView;
  return cameraObject;
}

GameObject* AddGround(World& world, glm::vec3 center, float scale) {
  ArtKit& kit = ArtKit::Get();
  GameObject* ground = AddMeshObject(world, "Ground", kit.FindMesh("ground"), kit.SharedMaterial(glm::vec4(1.0f)));
  // Height stays at 1: a scale of 3 gives {3, 1, 3}, a wider lawn that is no thicker.
  ground->transform().SetLocalScale({scale, 1.0f, scale});
  ground->transform().SetPosition(center);
  ground->GetComponent<MeshRenderer>()->castShadows = false;  // nothing lies below it
  return ground;
}

}  // namespace kf::stage
