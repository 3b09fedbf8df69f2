/*
 * Turns the view by the drag, eases the offsets and then places the camera, in that order because
 * Place reads the angles and offsets the first two leave behind. Place works outward from the
 * followed object, from head to pivot to camera, shortening both legs with a sphere sweep. The
 * distance last shown is kept between calls so that it can grow back gradually, and the renderers
 * switched off are remembered so that just those are switched on again.
 */
#include "engine/character/OrbitCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/Graphics.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"

namespace kf {
namespace {
const glm::vec3 kUp(0.0f, 1.0f, 0.0f);
const glm::vec3 kRight(1.0f, 0.0f, 0.0f);
}  // namespace

void OrbitCamera::SetAngles(float yawDegrees, float pitchDegrees) {
  // Wraps into -180 to 180, so the angle stays small however long the player turns: 190 becomes
  // -170.
  yaw_ = std::remainder(yawDegrees, 360.0f);
  // The lower limit is applied last, so it wins if the two ever cross.
  pitch_ = std::max(minVerticalAngle, std::min(pitchDegrees, maxVerticalAngle));
}

glm::quat OrbitCamera::Heading() const { return glm::angleAxis(glm::radians(yaw_), kUp); }

glm::quat OrbitCamera::Orientation() const { return Heading() * glm::angleAxis(glm::radians(pitch_), kRight); }

glm::vec3 OrbitCamera::upDirection() const { return transform().up(); }

void OrbitCamera::Start() {
  defaultMaxVerticalAngle_ = maxVerticalAngle;
  SnapToTarget();
}

void OrbitCamera::SnapToTarget() {
  if (!customOffset) {
    targetPivotOffset = pivotOffset;
    targetCamOffset = camOffset;
  }
  pivotNow_ = targetPivotOffset;
  camNow_ = targetCamOffset;
  Place(0.0f, false);
}

void OrbitCamera::EaseOffsets(float dt) {
  if (!customOffset) {
    targetPivotOffset = pivotOffset;
    targetCamOffset = camOffset;
  }
  // An exponential share keeps the ease independent of frame rate: at 8 per second a 0.1 s frame
  // covers about 0.55 of the way, the same as two 0.05 s frames.
  const float share = 1.0f - std::exp(-offsetSmoothing * dt);
  pivotNow_ += (targetPivotOffset - pivotNow_) * share;
  camNow_ += (targetCamOffset - camNow_) * share;
}

float OrbitCamera::ClearDistance(const glm::vec3& from, const glm::vec3& to) const {
  const glm::vec3 way = to - from;
  const float length = glm::length(way);
  if (length < 1e-4f) return 0.0f;
  Physics* physics = world().FindSystem<Physics>();
  GameObject* followed = target.get();
  // The followed body is left out of the sweep, which starts within it and could otherwise be
  // blocked by it.
  const Rigidbody* own = followed ? followed->GetComponent<Rigidbody>() : nullptr;
  RaycastHit hit;
  if (!physics || !physics->CastSphere(from, collisionRadius, way, length, hit, obstacleLayers, false, own)) return length;
  return std::max(0.0f, hit.distance);
}

void OrbitCamera::Place(float dt, bool ease) {
  GameObject* followed = target.get();
  if (!followed) return;
  const glm::vec3 feet = followed->transform().position();
  // From the middle of the character (never inside a wall) out to the pivot, then to the camera.
  const glm::vec3 head = feet + kUp * pivotNow_.y;
  const glm::vec3 wantedPivot = feet + Heading() * pivotNow_;
  const glm::vec3 sideways = wantedPivot - head;
  const float sideLength = glm::length(sideways);
  // The default offset has no sideways part, so the pivot is the head itself and a division by
  // zero is avoided.
  pivot_ = sideLength > 1e-4f ? head + sideways * (ClearDistance(head, wantedPivot) / sideLength) : wantedPivot;

  const glm::quat orientation = Orientation();
  const glm::vec3 back = orientation * camNow_;
  const float wanted = glm::length(back);
  // With 1 m shown, 4 m clear, returnSpeed 4 and dt 0.05, an eased frame shows 1.2 m; with 0.6 m
  // clear it shows 0.6 m.
  const float clear = ClearDistance(pivot_, pivot_ + back);
  // In at once, so nothing ever comes between; out gently, so the view does not jump.
  shownDistance_ = ease && shownDistance_ >= 0.0f ? std::min(clear, shownDistance_ + returnSpeed * dt) : clear;
  const glm::vec3 along = wanted > 1e-4f ? back / wanted : glm::vec3(0.0f);
  const glm::vec3 camera = pivot_ + along * shownDistance_;
  transform().SetPosition(camera);
  transform().SetRotation(orientation);
  // Inside the body: nearer than the limit to the upright line from the feet to the head.
  const float up = std::clamp(camera.y - feet.y, 0.0f, pivotNow_.y + hideTargetWithin);
  ShowTarget(glm::distance(camera, feet + kUp * up) >= hideTargetWithin);
}

void OrbitCamera::ShowTarget(bool shown) {
  if (shown) {
    for (const Ref<MeshRenderer>& renderer : hidden_)
      if (MeshRenderer* r = renderer.get()) r->SetEnabled(true);
    hidden_.clear();
    return;
  }
  GameObject* followed = target.get();
  if (!followed || !hidden_.empty()) return;
  for (MeshRenderer* r : followed->GetComponentsInChildren<MeshRenderer>()) {
    if (!r->enabled()) continue;  // hidden by someone else: theirs to show
    r->SetEnabled(false);
    hidden_.emplace_back(r);
  }
}

// Once disabled, LateUpdate no longer brings the renderers back, so they are shown here.
void OrbitCamera::OnDisable() { ShowTarget(true); }

void OrbitCamera::LateUpdate() {
  const glm::vec2 drag = Input::GetViewDrag();
  SetAngles(yaw_ + drag.x * horizontalSensitivity, pitch_ + drag.y * verticalSensitivity);
  const float dt = Time::deltaTime();
  EaseOffsets(dt);
  Place(dt, true);
}

}  // namespace kf
