/*
 * Steers the kite in fixed steps: two countdowns choose a new pace and a new heading, the height
 * band may override the heading's vertical part, and Turn swings the kite towards the result.
 * Velocity is then set along the direction the kite really faces, so it flies in curves instead of
 * jumping to a new course. With returnToBase set, ApproachBase takes over near the base and can
 * end the step before any steering. A subclass alters the pace display, pitch limit and random
 * draws through the virtual methods.
 */
#include "opponents/OpponentKiteController.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Log.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/Random.h"
#include "engine/scene/Time.h"

namespace kf {
namespace {
constexpr float kBaseApproachDistance = 10.0f;
constexpr float kBaseApproachTurnSpeed = 300.0f;
constexpr float kParkDistance = 2.0f;
constexpr float kBaseHeadingEvery = 0.2f;
constexpr float kHeightMargin = 10.0f;
constexpr float kMaxBank = 45.0f;
constexpr float kQuarterTurn = 0.7853982f;
const glm::vec3 kUp(0, 1, 0);

// The unit vector along `v`, or zero when `v` has no direction (two points in the same place).
glm::vec3 UnitOrZero(const glm::vec3& v) {
  const float length = glm::length(v);
  return length < kSamePointDistance ? glm::vec3(0.0f) : v / length;
}
bool IsZero(const glm::vec3& v) { return glm::length(v) < kSamePointDistance; }
}  // namespace

void OpponentKiteController::Start() {
  animator = GetComponent<Animator>();
  body = GetComponent<Rigidbody>();
  turnSpeedBackup = turnSpeed;
  direction = transform().forward();
  if (!flyingTarget) Log::Error(Str("OpponentKiteController on ", gameObject().name, ": flyingTarget is not assigned"));
  if (!body) {
    Log::Error(Str("OpponentKiteController on ", gameObject().name, ": the kite has no rigid body to fly"));
    return;
  }
  if (delayStart < 0.0f) body->SetVelocity(direction * idleSpeed);
}

void OpponentKiteController::FixedUpdate() {
  if (!body) return;
  const float dt = Time::fixedDeltaTime();
  if (delayStart > 0.0f) {
    // The step that uses up the delay still returns: with 0.05 s left and steps of 0.02 s, three
    // steps are skipped and the fourth steers.
    delayStart -= dt;
    return;
  }
  const glm::vec3 at = transform().position();
  distanceFromBase = glm::length(at - randomizedBase);
  distanceFromTarget = flyingTarget ? glm::length(at - flyingTarget->transform().position()) : 0.0f;
  if (returnToBase && distanceFromBase < kBaseApproachDistance) {
    if (ApproachBase()) return;
    ApproachingBase();
  }

  // Both countdowns start at 0 and are tested for below 0, so by default the first steering step
  // chooses nothing and the second chooses both.
  if (changeAnim < 0.0f) ChangePace();
  if (changeTarget < 0.0f) {
    rotateTarget = ChangeDirection(at);
    // On the way home the heading is renewed every 0.2 s, which keeps up with a base that moves.
    changeTarget = returnToBase ? kBaseHeadingEvery : Uniform(changeTargetEveryFromTo.x, changeTargetEveryFromTo.y);
    timeSinceTarget = 0.0f;
  }
  // Near the floor the kite climbs, near the ceiling it dives; in a band narrower than both
  // margins climbing wins.
  if (at.y < yMinMax.x + kHeightMargin || at.y > yMinMax.y - kHeightMargin)
    rotateTarget.y = at.y < yMinMax.x + kHeightMargin ? 1.0f : -1.0f;
  // The bank follows how far the wanted heading lies from the current one: 20 degrees off asks for
  // a bank of 20, 90 degrees off for the limit of 45, and on course the kite levels out.
  zturn = std::clamp(SignedAngle(rotateTarget, direction, kUp), -kMaxBank, kMaxBank);

  changeAnim -= dt;
  changeTarget -= dt;
  timeSinceTarget += dt;
  timeSinceAnim += dt;

  Turn(dt);
  body->SetVelocity(direction * WantedSpeed());

  if (at.y < yMinMax.x || at.y > yMinMax.y) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp does
    // not allow.
    position = glm::vec3(at.x, std::clamp(at.y, yMinMax.x, std::max(yMinMax.x, yMinMax.y)), at.z);
    transform().SetPosition(position);
    HeightClamped();
  }
}

bool OpponentKiteController::ApproachBase() {
  // The fast turn rate doubles as the mark that the approach has begun, so the normal rate is
  // saved once and not overwritten by 300. A parked kite has no velocity and therefore does not
  // start the approach again.
  if (turnSpeed != kBaseApproachTurnSpeed && glm::length(body->velocity()) != 0.0f) {
    turnSpeedBackup = turnSpeed;
    turnSpeed = kBaseApproachTurnSpeed;
    return false;
  }
  if (distanceFromBase > kParkDistance) return false;
  body->SetVelocity(glm::vec3(0.0f));
  turnSpeed = turnSpeedBackup;
  // Returning true skips the rest of the step, which would otherwise give the kite a velocity
  // again.
  return true;
}

// The pace's place in its range sets the speed: pace 1.5 in a range of 1 to 2 is halfway, so
// speeds of 10 to 20 give 15. Pace 0 bypasses this and takes idleSpeed.
void OpponentKiteController::ChangePace() {
  prevAnim = currentAnim;
  currentAnim = ChangeAnim(currentAnim);
  changeAnim = Uniform(changeAnimEveryFromTo.x, changeAnimEveryFromTo.y);
  timeSinceAnim = 0.0f;
  prevSpeed = speed;
  // InverseLerp reads a pace range of no width as the bottom of the speed range.
  speed = currentAnim == 0.0f
              ? idleSpeed
              : Lerp(moveSpeedMinMax.x, moveSpeedMinMax.y, InverseLerp(animSpeedMinMax.x, animSpeedMinMax.y, currentAnim));
}

void OpponentKiteController::Turn(float dt) {
  // Before the first heading is chosen the kite keeps the orientation it was set up with.
  if (!IsZero(rotateTarget)) {
    lookRotation = LookRotationOr(rotateTarget, lookRotation);
    transform().SetRotation(RotateTowards(transform().rotation(), lookRotation, turnSpeed * dt));
  }
  const float oldBank = prevz;
  prevz = std::clamp(MoveTowards(prevz, zturn, turnSpeed * dt), -kMaxBank, kMaxBank);
  // Only the change in bank is applied, so going from 10 to 13 rolls the kite by 3. The roll is
  // about its own forward axis and leaves the flying direction alone.
  transform().Rotate(glm::vec3(0, 0, 1), prevz - oldBank, Space::Self);
  direction = transform().forward();
}

float OpponentKiteController::WantedSpeed() const {
  // Close to the base the speed equals the distance left, so with idleSpeed 8 a kite 3 away flies
  // at 3 and eases in.
  if (returnToBase && distanceFromBase < idleSpeed) return std::min(idleSpeed, distanceFromBase);
  // A blend time of zero switches at once.
  const float blend = switchSeconds > 0.0f ? timeSinceAnim / switchSeconds : 1.0f;
  return Lerp(prevSpeed, speed, blend);
}

float OpponentKiteController::ChangeAnim(float current) {
  // The first draw decides on idling: with idleRatio 0.25 a draw of 0.1 idles, while 0.3 leads to
  // a second draw for the pace.
  const float result = Uniform(0.0f, 1.0f) < idleRatio ? 0.0f : Uniform(animSpeedMinMax.x, animSpeedMinMax.y);
  if (result != current) ShowPace(result);
  return result;
}

void OpponentKiteController::ShowPace(float pace) {
  // Idle is stored as pace 0, but playing at 0 would freeze the animation, so it plays at normal
  // speed.
  if (animator) animator->speed = pace == 0.0f ? 1.0f : pace;
}

float OpponentKiteController::RandomPitchLimit() const { return kQuarterTurn; }

float OpponentKiteController::Uniform(float min, float max) { return Random::Range(min, max); }

glm::vec3 OpponentKiteController::ChangeDirection(const glm::vec3& currentPosition) {
  if (returnToBase) {
    if (homeTarget)
      randomizedBase = homeTarget->transform().position() +
                       glm::vec3(0, Uniform(-randomBaseOffset, randomBaseOffset), 0);
    return UnitOrZero(randomizedBase - currentPosition);
  }
  // With radii of 20 and 50, a kite 60 away heads in, one 10 away heads out, and one 30 away falls
  // through to a random heading.
  if (flyingTarget) {
    const glm::vec3 target = flyingTarget->transform().position();
    // A kite exactly on its target has no way out to prefer: it takes a random heading.
    glm::vec3 heading(0.0f);
    if (distanceFromTarget > radiusMinMax.y)
      heading = UnitOrZero(target - currentPosition);
    else if (distanceFromTarget < radiusMinMax.x)
      heading = UnitOrZero(currentPosition - target);
    if (!IsZero(heading)) return heading;
  }
  return RandomHeading();
}

glm::vec3 OpponentKiteController::RandomHeading() {
  const float yaw = Uniform(-glm::pi<float>(), glm::pi<float>());
  // The sine of the pitch is added to a horizontal vector of length 1, so the sum is never zero
  // and can be normalized. At the default limit the sine is about 0.71, which makes the steepest
  // real climb about 35 degrees.
  const float pitch = Uniform(-RandomPitchLimit(), RandomPitchLimit());
  return glm::normalize(std::sin(yaw) * glm::vec3(0, 0, 1) + std::cos(yaw) * glm::vec3(1, 0, 0) +
                        std::sin(pitch) * kUp);
}

}  // namespace kf
