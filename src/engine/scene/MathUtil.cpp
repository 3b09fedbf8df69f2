/*
 * Blends, steps and measures floats, vectors, angles and rotations for code that moves things
 * frame by frame. The functions keep no state; SmoothDamp hands its velocity back through a
 * reference that the caller must keep between calls. The larger helpers build on the small ones:
 * RotateTowards measures with Angle, then turns with Slerp or an axis rotation. Degenerate input
 * such as zero lengths or equal ends is mostly caught before a division.
 */
#include "engine/scene/MathUtil.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/scene/Transform.h"

namespace kf {
namespace {

constexpr float kTinyLength = 1e-6f;
constexpr float kShortestSmoothTime = 1e-4f;

// Critically damped spring over one step (the exponential approximated by a cubic that stays
// stable at any step length). Returns the factor e^(−ω·dt).
float DampingFactor(float omega, float dt) {
  // For x = 1 this gives 1 / 2.715 = 0.368, close to e^−1. With x above 0 the result stays between
  // 0 and 1.
  const float x = omega * dt;
  return 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
}

// The shorter of the two quaternions that stand for b, as seen from a.
glm::quat Nearest(const glm::quat& a, const glm::quat& b) { return glm::dot(a, b) < 0 ? -b : b; }

glm::vec3 AnyPerpendicular(const glm::vec3& v) {
  // Expects a unit vector. The x axis serves unless v lies close to it, so the cross product is
  // never near zero and can be normalised.
  const glm::vec3 other = std::abs(v.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
  return glm::normalize(glm::cross(v, other));
}

}  // namespace

float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return LerpUnclamped(a, b, Clamp01(t)); }
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
  // Guards the division. A reversed range works too: from 10 to 0, the value 2.5 gives −7.5 / −10
  // = 0.75.
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  const float step = std::max(maxDelta, 0.0f);
  if (std::abs(target - current) <= step) return target;
  return current + std::copysign(step, target - current);
}

glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance) {
  const glm::vec3 offset = target - current;
  const float distance = glm::length(offset);
  const float step = std::max(maxDistance, 0.0f);
  // Also catches a distance of zero, so the division below has a positive divisor.
  if (distance <= step) return target;
  return current + offset * (step / distance);
}

float DeltaAngle(float current, float target) {
  // fmod keeps the sign of the difference and stays within one turn, so a single correction is
  // enough: 350 to 10 gives −340, then 20. Exactly 180 becomes −180.
  float delta = std::fmod(target - current, 360.0f);
  if (delta < -180.0f) delta += 360.0f;
  if (delta >= 180.0f) delta -= 360.0f;
  return delta;
}

float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float delta = DeltaAngle(current, target);
  const float step = std::max(maxDelta, 0.0f);
  // The result is not wrapped on the way: 350 toward 10 by 15 gives 365, and the next such call
  // returns 10 itself.
  if (std::abs(delta) <= step) return target;
  return current + std::copysign(step, delta);
}

float Angle(const glm::vec3& from, const glm::vec3& to) {
  // atan2 of |cross| and dot stays exact for tiny angles, where acos of the dot does not.
  const float cross = glm::length(glm::cross(from, to));
  const float dot = glm::dot(from, to);
  if (cross == 0.0f && dot == 0.0f) return 0.0f;
  return glm::degrees(std::atan2(cross, dot));
}

float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
  const float angle = Angle(from, to);
  // The axis decides only the sign; a cross product at right angles to it counts as positive.
  return glm::dot(glm::cross(from, to), axis) < 0.0f ? -angle : angle;
}

float Angle(const glm::quat& a, const glm::quat& b) {
  const glm::quat turn = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
  const float vectorPart = glm::length(glm::vec3(turn.x, turn.y, turn.z));
  // q and −q are the same rotation, so the absolute value of w picks the shorter turn and keeps
  // the angle within 180.
  return glm::degrees(2.0f * std::atan2(vectorPart, std::abs(turn.w)));
}

glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t) {
  return glm::normalize(glm::slerp(a, Nearest(a, b), Clamp01(t)));
}

glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t) {
  // Without this, blending a with −a at t = 0.5 would give a zero quaternion, which has no
  // direction to normalise.
  const glm::quat closer = Nearest(a, b);
  const float s = Clamp01(t);
  return glm::normalize(a * (1.0f - s) + closer * s);
}

glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  // Equal rotations return here, so the angle divided by below is above zero. A limit of 30 on a
  // turn of 90 gives t = 1/3.
  if (angle <= std::max(maxDegrees, 0.0f)) return glm::normalize(to);
  return Slerp(from, to, std::max(maxDegrees, 0.0f) / angle);
}

glm::vec3 RotateTowards(const glm::vec3& current, const glm::vec3& target, float maxDegrees, float maxLengthDelta) {
  const float fromLength = glm::length(current), toLength = glm::length(target);
  // A zero vector has no direction to turn from or to, so the vector moves in a straight line
  // instead.
  if (fromLength < kTinyLength || toLength < kTinyLength) return MoveTowards(current, target, maxLengthDelta);
  const glm::vec3 from = current / fromLength, to = target / toLength;
  const float angle = Angle(from, to);
  const float turn = std::min(angle, std::max(maxDegrees, 0.0f));
  glm::vec3 axis = glm::cross(from, to);
  // Parallel and opposite directions give no usable cross product. For opposite ones any
  // perpendicular is a valid axis; for parallel ones the turn is about zero.
  axis = glm::length(axis) < kTinyLength ? AnyPerpendicular(from) : glm::normalize(axis);
  const glm::vec3 direction = glm::angleAxis(glm::radians(turn), axis) * from;
  return direction * MoveTowards(fromLength, toLength, maxLengthDelta);
}

glm::quat LookRotationOr(const glm::vec3& forward, const glm::quat& keep, const glm::vec3& up) {
  if (glm::length(forward) < kTinyLength) return keep;
  return LookRotation(forward, up);
}

glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength) {
  const float length = glm::length(v);
  if (length <= maxLength) return v;
  // A negative limit gives the zero vector, and a zero vector is returned as it is rather than
  // divided by its length.
  return length > 0.0f ? v * (std::max(maxLength, 0.0f) / length) : v;
}

glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& normal) {
  const float squared = glm::dot(normal, normal);
  if (squared < kTinyLength * kTinyLength) return v;
  // Dividing by the squared length means the normal need not be a unit vector: (1, 1, 0) with
  // normal (0, 2, 0) gives (1, 0, 0).
  return v - normal * (glm::dot(v, normal) / squared);
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt, float maxSpeed) {
  // Written as a negation so that NaN stops here too; velocity is left untouched.
  if (!(dt > 0.0f)) return current;
  const float time = std::max(kShortestSmoothTime, smoothTime);
  const float omega = 2.0f / time;
  const float damping = DampingFactor(omega, dt);
  // Limits speed by limiting the distance chased. The floor on time keeps an infinite maxSpeed
  // from being multiplied by zero.
  const float maxChange = maxSpeed * time;
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float reachable = current - change;
  const float spring = (velocity + omega * change) * dt;
  velocity = (velocity - omega * spring) * damping;
  // From 0 to 10 at rest, with smoothTime 1 and dt 0.5: omega is 2, change and spring are −10,
  // damping is 0.368, so the result is 10 − 20 × 0.368 = 2.63 and velocity 7.37.
  float result = reachable + (change + spring) * damping;
  // Never past the target: stop on it.
  if ((target - current) * (result - target) > 0.0f) {
    result = target;
    velocity = 0.0f;
  }
  return result;
}

glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float dt, float maxSpeed) {
  if (!(dt > 0.0f)) return current;
  const float time = std::max(kShortestSmoothTime, smoothTime);
  const float omega = 2.0f / time;
  const float damping = DampingFactor(omega, dt);
  // Clamps the whole offset rather than each axis, so the direction to the target is kept.
  const glm::vec3 change = ClampMagnitude(current - target, maxSpeed * time);
  const glm::vec3 reachable = current - change;
  const glm::vec3 spring = (velocity + omega * change) * dt;
  velocity = (velocity - omega * spring) * damping;
  glm::vec3 result = reachable + (change + spring) * damping;
  // Positive once the result lies beyond the plane through the target that faces the start.
  if (glm::dot(target - current, result - target) > 0.0f) {
    result = target;
    velocity = glm::vec3(0.0f);
  }
  return result;
}

bool Approximately(float a, float b) {
  // The relative part scales with size, allowing 0.001 at 1000; the fixed floor takes over near
  // zero, where it would shrink to nothing.
  return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8.0f * FLT_EPSILON);
}

bool ApproximatelyEqual(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d) < kSamePointDistance * kSamePointDistance;
}

}  // namespace kf
