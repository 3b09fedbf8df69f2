/*
 * Steers through the rigid body's velocity in fixed steps and pulls the position back into the box
 * after each change of velocity. Health lives in the slider alone: Start fills it and enemy
 * contacts lower it. The body, slider and text may each be absent, and the code that needs them is
 * then skipped.
 */
#include "behaviours/SinglePlayerController.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/input/Input.h"
#include "engine/scene/Log.h"

namespace kf {

void SinglePlayerController::Start() {
  body_ = GetComponent<Rigidbody>();
  if (!body_) Log::Warning(Str("SinglePlayerController: \"", gameObject().name, "\" has no rigid body; it cannot move"));
  if (healthSlider) {
    healthSlider->maxValue = static_cast<float>(maxHealth);
    healthSlider->SetValue(static_cast<float>(maxHealth));
  }
}

// Needs each minimum at or below its maximum, as std::clamp requires; a boundary left at its
// defaults is all zeros and pins the object to the origin.
void SinglePlayerController::ClampToBoundary() {
  glm::vec3 p = transform().position();
  p.x = std::clamp(p.x, boundary.xMin, boundary.xMax);
  p.y = std::clamp(p.y, boundary.yMin, boundary.yMax);
  p.z = std::clamp(p.z, boundary.zMin, boundary.zMax);
  transform().SetPosition(p);
}

void SinglePlayerController::FixedUpdate() {
  if (!body_) return;
  const float h = Input::GetAxis("Horizontal"), v = Input::GetAxis("Vertical");
  const glm::vec3 velocity(h * speed, 0.0f, v * speed);
  body_->SetVelocity(velocity);
  ClampToBoundary();
  transform().Rotate(glm::vec3(h, 0.0f, v));
  // Full right at speed 10 and tilt 4 gives 40 degrees about the y axis.
  transform().SetRotation(glm::angleAxis(glm::radians(velocity.x * tilt), glm::vec3(0, 1, 0)));
}

void SinglePlayerController::UpButtonPress() {
  if (!body_) return;
  body_->SetVelocity({speed, 0.0f, 0.0f});
  ClampToBoundary();
}

void SinglePlayerController::OnTriggerEnter(const Contact& contact) {
  if (contact.otherTag != "Enemy") return;
  if (CutText) CutText->SetEnabled(true);
  if (healthSlider) healthSlider->SetValue(healthSlider->value() - kHitDamage);
}

}  // namespace kf
