#include "engine/character/WalkingBehaviour.h"

#include <algorithm>

#include "engine/character/CharacterController.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MathUtil.h"

namespace kf {

void WalkingBehaviour::Awake() {
  if (SubscribeToController()) controller()->behaviours().RegisterDefault(behaviourCode());
}

void WalkingBehaviour::StepWhileCurrent(float dt) {
  CharacterController* c = controller();
  if (!c || !c->body()) return;
  const glm::vec3 direction = c->InputDirection();
  const float push = glm::length(direction);
  glm::vec3 wanted(0.0f);
  if (push > 1e-4f) {
    const glm::vec3 unit = direction / push;
    c->lastDirection = unit;
    c->TurnToward(unit);
    wanted = unit * c->WantedSpeed();
  } else {
    c->Reposition();
  }
  if (c->IsGrounded()) StepOnGround(wanted, dt);
  else StepInAir(wanted);
}

void WalkingBehaviour::StepOnGround(const glm::vec3& wanted, float dt) {
  CharacterController* c = controller();
  Rigidbody* body = c->body();
  // Along the ground's surface at the wanted speed, so slopes neither slow nor launch it.
  glm::vec3 along = ProjectOnPlane(wanted, c->ground().normal);
  const float alongLength = glm::length(along);
  if (alongLength > 1e-5f) along *= glm::length(wanted) / alongLength;
  // Feet back onto the ground: part of the gap each step, up steps no faster than a climb.
  const float pull = std::min(-c->ground().offset * groundPull / dt, maxClimbSpeed);
  body->SetVelocity(along + glm::vec3(0.0f, pull, 0.0f));
  // The ground holds it up: gravity is cancelled while it stands.
  if (body->useGravity) body->AddForce(glm::vec3(0.0f, -Physics::kGravity, 0.0f), ForceMode::Acceleration);
}

void WalkingBehaviour::StepInAir(const glm::vec3& wanted) {
  Rigidbody* body = controller()->body();
  const glm::vec3 v = body->velocity();
  const glm::vec3 flat(v.x, 0.0f, v.z);
  const glm::vec3 steered = Lerp(flat, wanted, airControl);
  body->SetVelocity({steered.x, v.y, steered.z});
}

}  // namespace kf
