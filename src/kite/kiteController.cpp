/*
 * Toggles flight from a touch button and, while flight is the controller's current behaviour,
 * turns and pushes the body. Update only registers or unregisters the behaviour with the
 * controller's registry; StepWhileCurrent does the moving. Capsule axis, camera offsets and
 * gravity are shared with the rest of the character, so the press that ends flight puts them back.
 */
#include "kite/kiteController.h"

#include "engine/animation/Animator.h"
#include "engine/character/CharacterController.h"
#include "engine/character/OrbitCamera.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MathUtil.h"

namespace kf {
namespace {
constexpr int kAlongY = 1;
constexpr int kAlongZ = 2;
constexpr float kPushed = 0.2f;
}  // namespace

void kiteController::Start() {
  flyBool = Animator::StringToHash("Fly");
  col = GetComponent<CapsuleCollider>();
  SubscribeToController();
}

void kiteController::Update() {
  CharacterController* c = controller();
  if (!c) return;
  BehaviourRegistry& registry = c->behaviours();
  // A press counts only while nothing overrides and the default behaviour is not temporarily
  // locked; otherwise it is dropped, not remembered.
  if (Input::GetTouchButtonDown(flyButton) && !registry.IsOverriding() &&
      !registry.IsTemporarilyLocked(registry.defaultCode())) {
    fly = !fly;
    registry.ReleaseTemporaryLock(registry.defaultCode());
    if (Rigidbody* body = c->body()) body->useGravity = !fly;
    if (fly) registry.Register(behaviourCode());
    else StopFlying();
  }
  // Flight also ends when another behaviour has become current, so the flag and the animator
  // follow the registry and not just the button.
  fly = fly && registry.IsCurrent(behaviourCode());
  if (Animator* animator = c->animator()) animator->SetBool(flyBool, fly);
}

void kiteController::StopFlying() {
  CharacterController* c = controller();
  if (col) col->direction = kAlongY;
  if (OrbitCamera* camera = c->orbitCamera()) {
    camera->customOffset = false;
    camera->targetPivotOffset = camera->pivotOffset;
    camera->targetCamOffset = camera->camOffset;
  }
  c->behaviours().Unregister(behaviourCode());
}

void kiteController::OnOverridden() {
  if (col) col->direction = kAlongY;
}

void kiteController::StepWhileCurrent(float /*dt*/) {
  CharacterController* c = controller();
  if (!c) return;
  OrbitCamera* camera = c->orbitCamera();
  if (camera) camera->maxVerticalAngle = flyMaxVerticalAngle;
  const float h = c->horizontal(), v = c->vertical();
  const glm::vec3 up = camera ? camera->upDirection() : glm::vec3(0, 1, 0);
  // A zero-length vector cannot be normalized, so world up stands in for it.
  const glm::vec3 f = glm::length(up) > 1e-6f ? glm::normalize(up) : glm::vec3(0, 1, 0);
  const glm::vec3 direction(f.x * v, f.y * v, f.z * v - f.x * h);
  const glm::quat wanted = LookRotationOr(direction, transform().rotation());
  transform().SetRotation(Slerp(transform().rotation(), wanted, c->turnSmoothing));
  if (glm::length(direction) > 1e-6f) c->lastDirection = glm::normalize(direction);
  // Each axis is tested alone: h = 0.15 with v = 0.15 still counts as released, while v = 0.3 lays
  // the capsule along z.
  if (std::abs(h) > kPushed || std::abs(v) > kPushed) {
    if (col) col->direction = kAlongZ;
  } else {
    c->Reposition();
    if (col) col->direction = kAlongY;
  }
  const float sprint = c->IsSprinting() ? sprintFactor : 1.0f;
  // With the default speed of 4, a full push on v alone gives 4 * 100 = 400, or 800 when
  // sprinting.
  if (Rigidbody* body = c->body()) body->AddForce(direction * flySpeed * 100.0f * sprint, ForceMode::Acceleration);
}

}  // namespace kf
