/*
 * Moves and turns a kite from one held key a frame, then, if let-out or pull-in is on, shifts it
 * along the line to RoprePoint. Key moves go through MoveTo, which uses the rigidbody when there
 * is one; line moves set the transform directly.
 */
#include "kite/Fly.h"

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"

namespace kf {
namespace {
// The climb is a fixed distance a frame.
constexpr float kClimbPerFrame = 0.6f;
}  // namespace

void fly::Start() {
  Time::setTimeScale(1.0f);
  control = ControlType::Touch;
  rb = GetComponent<Rigidbody>();
  myRot = transform().rotation();
}

void fly::MoveTo(const glm::vec3& position) {
  if (rb) rb->MovePosition(position);
  else transform().SetPosition(position);
}

void fly::Upp() { MoveTo(transform().position() + kClimbPerFrame * transform().up()); }

void fly::Ddown(float dt) {
  transform().Rotate(glm::vec3(1, 0, 0), downRate * dt);
  MoveTo(transform().position() - transform().up() * dt);
}

void fly::Rright(float dt) {
  transform().Rotate(glm::vec3(0, 0, 1), changeRate * dt);
  MoveTo(transform().position() + transform().up() * dt);
  if (RoprePoint) transform().LookAt(RoprePoint->transform().position());
}

void fly::Lleft(float dt) {
  transform().Rotate(glm::vec3(0, 0, 1), -changeRate * dt);
  MoveTo(transform().position() + transform().up() * dt);
  if (RoprePoint) transform().LookAt(RoprePoint->transform().up());
}

// Needs RoprePoint set, which Update checks first. The clamp stops at the hand: with length 3 and
// distance -5 the kite moves by max(-5, -3) = -3.
void fly::AlongLine(float distance) {
  const glm::vec3 away = transform().position() - RoprePoint->transform().position();
  const float length = glm::length(away);
  if (length < 1e-5f) return;
  transform().SetPosition(transform().position() + away / length * std::max(distance, -length));
}

void fly::Update() {
  const float dt = Time::deltaTime();
  // The chain acts on one key a frame, w before s, d and a.
  if (Input::GetKey("w")) Upp();
  else if (Input::GetKey("s")) Ddown(dt);
  else if (Input::GetKey("d")) Rright(dt);
  else if (Input::GetKey("a")) Lleft(dt);
  if (!RoprePoint || (!isDheel && !isKheench)) return;
  const glm::vec3 p = transform().position(), hand = RoprePoint->transform().position();
  // Depth is left out of the limits, though AlongLine moves in all three axes.
  range = glm::length(glm::vec2(p.x - hand.x, p.y - hand.y));
  // Let-out wins when both flags are on.
  if (isDheel) {
    Log::Info("dheel");
    if (range < MaxRopeDistance) AlongLine(speed * dt);
  } else {
    Log::Info("khench");
    if (range > minRopeDistance) AlongLine(-speed * dt);
  }
}

}  // namespace kf
