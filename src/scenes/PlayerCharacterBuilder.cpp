#include "scenes/PlayerCharacterBuilder.h"

#include <memory>

#include "engine/animation/Animator.h"
#include "engine/animation/RigLayer.h"
#include "engine/character/CharacterController.h"
#include "engine/character/OrbitCamera.h"
#include "engine/character/WalkingBehaviour.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "render/Characters.h"

namespace kf {

std::shared_ptr<const AnimationClip> PersonGait(const std::string& name, float legDegrees, float armDegrees,
                                                float seconds, float hipBounce) {
  const glm::vec3 x(1.0f, 0.0f, 0.0f);
  std::vector<std::shared_ptr<const AnimationClip>> parts = {
      AnimationClip::Swing(name + "LeftLeg", "Hips/LeftLeg", x, legDegrees, seconds),
      AnimationClip::Swing(name + "RightLeg", "Hips/RightLeg", x, -legDegrees, seconds),
      AnimationClip::Swing(name + "LeftArm", "Hips/Torso/LeftArm", x, -armDegrees, seconds),
      AnimationClip::Swing(name + "RightArm", "Hips/Torso/RightArm", x, armDegrees, seconds),
  };
  // The body rises twice a stride, once over each foot (and stands at rest height without a bounce).
  parts.push_back(AnimationClip::Bounce(name + "Hips", "Hips", hipBounce, seconds * 0.5f, true, {0.0f, 0.92f, 0.0f}));
  return AnimationClip::Combine(name, std::move(parts));
}

namespace {

/// Arms out and legs trailing, swaying gently: the pose while the character flies.
std::shared_ptr<const AnimationClip> FlyPose() {
  const glm::vec3 x(1.0f, 0.0f, 0.0f), z(0.0f, 0.0f, 1.0f);
  const glm::quat leftOut = glm::angleAxis(glm::radians(-75.0f), z), rightOut = glm::angleAxis(glm::radians(75.0f), z);
  const glm::quat trailing = glm::angleAxis(glm::radians(-20.0f), x);
  return AnimationClip::Combine(
      "Fly", {AnimationClip::Swing("FlyLeftArm", "Hips/Torso/LeftArm", x, 8.0f, 1.6f, true, leftOut),
              AnimationClip::Swing("FlyRightArm", "Hips/Torso/RightArm", x, 8.0f, 1.6f, true, rightOut),
              AnimationClip::Swing("FlyLeftLeg", "Hips/LeftLeg", x, 6.0f, 1.6f, true, trailing),
              AnimationClip::Swing("FlyRightLeg", "Hips/RightLeg", x, -6.0f, 1.6f, true, trailing)});
}

/// Idle, walk and run by the ground speed ("Speed", metres per second), and flying ("Fly").
std::shared_ptr<const AnimatorController> PlayerAnimator(const PlayerCharacterValues& v) {
  const float walking = 0.15f;                                 // slower is standing still
  const float running = (v.walkSpeed + v.runSpeed) * 0.5f;     // faster is a run
  auto controller = std::make_shared<AnimatorController>();
  controller->AddParameter("Speed", AnimatorParameterType::Float)
      .AddParameter("Grounded", AnimatorParameterType::Bool, 1.0f)
      .AddParameter("Fly", AnimatorParameterType::Bool)
      .AddState("Idle", PersonGait("Idle", 0.0f, 3.0f, 3.0f, 0.0f))
      .AddState("Walk", PersonGait("Walk", 28.0f, 20.0f, 0.8f, 0.03f))
      .AddState("Run", PersonGait("Run", 44.0f, 40.0f, 0.52f, 0.06f))
      .AddState("Fly", FlyPose());
  using C = ConditionMode;
  controller->AddTransition("", "Fly", {{"Fly", C::If}})
      .AddTransition("Fly", "Idle", {{"Fly", C::IfNot}})
      .AddTransition("Idle", "Walk", {{"Speed", C::Greater, walking}})
      .AddTransition("Walk", "Idle", {{"Speed", C::Less, walking}})
      .AddTransition("Walk", "Run", {{"Speed", C::Greater, running}})
      .AddTransition("Run", "Walk", {{"Speed", C::Less, running}});
  return controller;
}

/// The poses laid over the walk while the kite is out, switched by the gameplay manager: 0 the
/// right hand holds the winder out at the line's hand end, 1 the right arm throws the kite up
/// (the launch), 2 the left hand reaches up the line, 3 the head looks up at the kite. All off
/// while walking, so the arms swing with the stride.
void AddKiteRig(GameObject& person) {
  const glm::vec3 x(1.0f, 0.0f, 0.0f), z(0.0f, 0.0f, 1.0f);
  auto turn = [](float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), axis); };
  auto* rig = person.AddComponent<RigBuilder>();
  rig->layers = {
      RigLayer::HoldRotation("HoldWinder", "Hips/Torso/RightArm", turn(-75.0f, x) * turn(8.0f, z)),
      RigLayer::HoldRotation("ThrowKite", "Hips/Torso/RightArm", turn(-165.0f, x)),
      RigLayer::HoldRotation("ReachUpLine", "Hips/Torso/LeftArm", turn(-130.0f, x) * turn(-12.0f, z)),
      RigLayer::HoldRotation("LookUp", "Hips/Torso/Head", turn(-22.0f, x)),
  };
  for (RigLayer& layer : rig->layers) layer.active = false;
}

CharacterController* AddPlainController(GameObject& character) { return character.AddComponent<CharacterController>(); }

}  // namespace

PlayerCharacter BuildPlayerCharacter(World& world, const PlayerCharacterValues& v,
                                     const CharacterControllerFactory& addController) {
  PlayerCharacter made;
  GameObject* person = characters::BuildPerson(world, PersonLook::Variant(v.look), v.name);
  person->tag = v.tag;
  person->transform().SetPosition(v.position);
  person->transform().SetRotation(EulerToQuat({0.0f, v.heading, 0.0f}));
  made.character = person;

  auto* body = person->AddComponent<Rigidbody>();
  body->mass = v.mass;
  body->freezeRotation = true;  // the controller turns it
  auto* capsule = person->AddComponent<CapsuleCollider>();
  capsule->radius = v.capsuleRadius;
  person->AddComponent<Animator>(PlayerAnimator(v));
  AddKiteRig(*person);

  CharacterController* controller = addController ? addController(*person) : AddPlainController(*person);
  controller->stepHeight = v.stepHeight;
  controller->walkSpeed = v.walkSpeed;
  controller->runSpeed = v.runSpeed;
  controller->sprintSpeed = v.sprintSpeed;
  controller->turnSmoothing = v.turnSmoothing;
  controller->FitCapsule(v.height);
  controller->lastDirection = person->transform().forward();
  person->AddComponent<WalkingBehaviour>();
  made.controller = controller;

  GameObject* cameraObject = world.CreateObject(v.cameraName);
  cameraObject->tag = "MainCamera";
  auto* camera = cameraObject->AddComponent<Camera>();
  camera->fieldOfView = v.cameraFieldOfView;
  camera->nearClipPlane = v.cameraNearClip;
  camera->depth = 1.0f;  // ahead of any camera the scenery brought
  auto* orbit = cameraObject->AddComponent<OrbitCamera>();
  orbit->maxVerticalAngle = v.cameraMaxPitch;
  orbit->minVerticalAngle = v.cameraMinPitch;
  orbit->pivotOffset = orbit->targetPivotOffset = v.pivotOffset;
  orbit->camOffset = orbit->targetCamOffset = v.camOffset;
  orbit->SetAngles(v.heading, v.cameraPitch);
  controller->SetOrbitCamera(orbit);
  made.camera = cameraObject;
  made.orbit = orbit;
  return made;
}

}  // namespace kf
