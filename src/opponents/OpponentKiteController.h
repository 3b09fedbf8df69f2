#pragma once
// Flies an opponent's kite around the ground opponent that holds its line: every physics step it
// picks where to head, how fast to go and how far to bank, and keeps the kite inside a height band.
// It heads back in beyond an outer radius, out inside an inner one, and otherwise takes a random
// heading every few seconds; its pace (the kite's animation speed) changes on a timer of its own.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/Component.h"

namespace kf {

class Animator;
class Rigidbody;

class OpponentKiteController : public Component {
 public:
  // --- settings (pairs are x = minimum, y = maximum) ---
  /// Speed at pace 0 (idle); also the distance from the base within which the kite slows down.
  float idleSpeed = 0.0f;
  /// Largest turn rate, degrees a second, for heading and for banking.
  float turnSpeed = 0.0f;
  /// Seconds over which the speed blends from the old to the new one after a pace change.
  float switchSeconds = 0.0f;
  /// Chance, 0 to 1, that a pace change picks idle.
  float idleRatio = 0.0f;
  /// Range of the pace: the playback speed of the kite's animation.
  glm::vec2 animSpeedMinMax{0.0f};
  /// Range of flying speed that the pace range maps onto.
  glm::vec2 moveSpeedMinMax{0.0f};
  /// Seconds between two pace changes.
  glm::vec2 changeAnimEveryFromTo{0.0f};
  /// Seconds between two heading changes.
  glm::vec2 changeTargetEveryFromTo{0.0f};
  /// The base to fly to while `returnToBase` is set.
  Ref<GameObject> homeTarget;
  /// Inner and outer radius around the flying target.
  glm::vec2 radiusMinMax{0.0f};
  /// Lowest and highest height (world y).
  glm::vec2 yMinMax{0.0f};
  /// Fly to the base and park there instead of wandering.
  bool returnToBase = false;
  /// Largest height offset added to the base point.
  float randomBaseOffset = 5.0f;
  /// Seconds before the first steering step; below 0 the kite sets off at idle speed at once.
  float delayStart = 0.0f;
  /// What the kite flies around: the ground opponent holding its line.
  Ref<GameObject> flyingTarget;

  // --- links, taken when the kite starts ---
  Ref<Animator> animator;
  Ref<Rigidbody> body;

  // --- state ---
  float changeTarget = 0.0f;
  float changeAnim = 0.0f;
  float timeSinceTarget = 0.0f;
  float timeSinceAnim = 0.0f;
  float prevAnim = 0.0f;
  float currentAnim = 0.0f;
  float prevSpeed = 0.0f;
  float speed = 0.0f;
  /// Wanted bank angle, −45 to 45.
  float zturn = 0.0f;
  /// Bank angle reached so far, −45 to 45.
  float prevz = 0.0f;
  float turnSpeedBackup = 0.0f;
  /// Wanted heading, not necessarily of unit length.
  glm::vec3 rotateTarget{0.0f};
  glm::vec3 position{0.0f};
  /// The kite's forward direction.
  glm::vec3 direction{0.0f};
  glm::vec3 randomizedBase{0.0f};
  glm::quat lookRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float distanceFromBase = 0.0f;
  float distanceFromTarget = 0.0f;

  void Start() override;
  void FixedUpdate() override;
  /// A new pace: 0 (idle) with chance `idleRatio`, otherwise one from `animSpeedMinMax`.
  float ChangeAnim(float currentAnim);
  /// A new wanted heading of unit length.
  glm::vec3 ChangeDirection(const glm::vec3& currentPosition);

 protected:
  // What a flyer that steers the same way does differently (RandomFlyer).
  /// A new pace differs from the old one: the animation plays at it (at 1 when idle).
  virtual void ShowPace(float pace);
  /// The largest pitch of a random heading, radians.
  virtual float RandomPitchLimit() const;
  /// A step inside the base approach that does not park the kite.
  virtual void ApproachingBase() {}
  /// The kite was put back inside its height band.
  virtual void HeightClamped() {}
  /// Every random draw of the steering: uniform in [min, max], from the game's sequence.
  virtual float Uniform(float min, float max);

 private:
  /// Within 10 of the base with `returnToBase` set: true when the kite is parked and the step ends.
  bool ApproachBase();
  void ChangePace();
  void Turn(float dt);
  float WantedSpeed() const;
  glm::vec3 RandomHeading();
};

}  // namespace kf
