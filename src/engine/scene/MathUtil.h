#pragma once
// Vector and rotation helpers that the steering components share (kites, flyers, vehicles,
// walkers, the pet, the cameras). Angles are in degrees, as everywhere in the game.
#include <limits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace kf {

/// Points closer than this count as the same point (ApproximatelyEqual).
constexpr float kSamePointDistance = 1e-5f;

float Clamp01(float t);
/// a + (b − a) × t, with t clamped to [0, 1] (Lerp) or taken as it is (LerpUnclamped).
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t);
glm::vec3 LerpUnclamped(const glm::vec3& a, const glm::vec3& b, float t);
/// Where `value` lies from a to b, clamped to [0, 1]; 0 when a equals b.
float InverseLerp(float a, float b, float value);

/// Moves `current` toward `target` by at most `maxDelta`, never past it (a negative step stays put).
float MoveTowards(float current, float target, float maxDelta);
glm::vec3 MoveTowards(const glm::vec3& current, const glm::vec3& target, float maxDistance);
/// The shortest turn from angle `current` to angle `target`, in [−180, 180).
float DeltaAngle(float current, float target);
/// MoveTowards for angles: turns the short way round and lands exactly on `target`.
float MoveTowardsAngle(float current, float target, float maxDelta);

/// The angle between two directions, 0 to 180; 0 when either is the zero vector.
float Angle(const glm::vec3& from, const glm::vec3& to);
/// Angle(from, to), negative when from × to points against `axis`.
float SignedAngle(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
/// The angle of the turn from rotation a to rotation b, 0 to 180.
float Angle(const glm::quat& a, const glm::quat& b);

/// Turns `from` toward `to` by at most `maxDegrees` (never past it), the short way round.
glm::quat RotateTowards(const glm::quat& from, const glm::quat& to, float maxDegrees);
/// Turns the direction of `current` toward that of `target` by at most `maxDegrees` and moves its
/// length toward the target's by at most `maxLengthDelta`.
glm::vec3 RotateTowards(const glm::vec3& current, const glm::vec3& target, float maxDegrees, float maxLengthDelta);
/// Spherical and normalised linear blends of two rotations, the short way round, t clamped to [0, 1].
glm::quat Slerp(const glm::quat& a, const glm::quat& b, float t);
glm::quat Nlerp(const glm::quat& a, const glm::quat& b, float t);

/// The rotation that turns +z along `forward` with +y as close to `up` as it gets; `keep` when
/// `forward` is (nearly) the zero vector, so a steering target that is not set yet, or a target
/// straight above, leaves the heading as it was.
glm::quat LookRotationOr(const glm::vec3& forward, const glm::quat& keep, const glm::vec3& up = glm::vec3(0, 1, 0));

/// `v` shortened to at most `maxLength`.
glm::vec3 ClampMagnitude(const glm::vec3& v, float maxLength);
/// `v` without its part along `normal` (a zero normal leaves v as it is).
glm::vec3 ProjectOnPlane(const glm::vec3& v, const glm::vec3& normal);

/// A critically damped approach to `target` that takes about `smoothTime` seconds, moves at most
/// `maxSpeed` units per second and never overshoots. `velocity` carries the motion from call to call.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                 float maxSpeed = std::numeric_limits<float>::infinity());
glm::vec3 SmoothDamp(const glm::vec3& current, const glm::vec3& target, glm::vec3& velocity, float smoothTime,
                     float dt, float maxSpeed = std::numeric_limits<float>::infinity());

/// Floats equal but for rounding: within a millionth of the larger, or a few float steps near 0.
bool Approximately(float a, float b);
/// Points closer than kSamePointDistance.
bool ApproximatelyEqual(const glm::vec3& a, const glm::vec3& b);

}  // namespace kf
