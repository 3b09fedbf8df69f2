#include "behaviours/FlyingInRandom.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"

namespace kf {

void FlyingInRandom::Start() {
  body_ = GetComponent<Rigidbody>();
  if (!body_) Log::Warning(Str("FlyingInRandom: \"", gameObject().name, "\" has no rigid body; it cannot fly"));
  ChangeDirection();
}

// A heading drawn uniformly round the circle: the up vector turned about the forward axis, kept in
// the x-y plane. It becomes the object's forward axis.
void FlyingInRandom::ChangeDirection() {
  const float angle = Random::Range(0.0f, 360.0f);
  glm::vec3 heading = glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)) * glm::vec3(0, 1, 0);
  heading.z = 0.0f;
  heading = glm::normalize(heading);
  transform().SetRotation(LookRotation(heading));
  timeToChangeDirection = kTurnSeconds;
}

void FlyingInRandom::Update() {
  timeToChangeDirection -= Time::deltaTime();
  if (timeToChangeDirection <= 0.0f) ChangeDirection();
  if (body_) body_->SetVelocity(transform().up() * kSpeed);
}

}  // namespace kf
