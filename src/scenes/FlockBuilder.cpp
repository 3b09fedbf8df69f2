/*
 * Sets a flock of birds in the air round a shared target object, each with a gravity-free body, a
 * call sound, an animator and a RandomFlyer to steer it. BuildFlock reads v.flight twice, to
 * spread the starting places and to set up each pilot, so the birds begin inside the ring and
 * height band they fly in. Places depend on the bird's index and dice on the seed plus that index,
 * so the same values give the same start.
 */
#include "scenes/FlockBuilder.h"

#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/MathUtil.h"
#include "opponents/RandomFlyer.h"
#include "render/Characters.h"

namespace kf {
namespace {
const glm::vec3 kForward(0.0f, 0.0f, 1.0f);
constexpr float kGoldenAngle = 2.39996323f;  // radians: spreads points evenly round a circle

/// Wings beating (the right wing up while the left, turned half round, also goes up) and held up
/// a little in a glide, rocking gently.
std::shared_ptr<const AnimatorController> BirdAnimator(const FlockValues& v) {
  const glm::quat leftSide = glm::angleAxis(glm::radians(180.0f), kForward);
  const glm::quat raised = glm::angleAxis(glm::radians(v.glideDegrees), kForward);
  // The half turn mirrors the wing, so the angle is negated to raise it too: with a glide of 20
  // degrees the wings stand at 20 and 160, both tips equally high. The flap negates its swing for
  // the same reason.
  const glm::quat leftRaised = leftSide * glm::angleAxis(glm::radians(-v.glideDegrees), kForward);
  auto flap = AnimationClip::Combine(
      "Flap", {AnimationClip::Swing("FlapRight", "Body/RightWing", kForward, v.flapDegrees, v.flapSeconds),
               AnimationClip::Swing("FlapLeft", "Body/LeftWing", kForward, -v.flapDegrees, v.flapSeconds, true, leftSide)});
  auto glide = AnimationClip::Combine(
      "Glide", {AnimationClip::Swing("GlideRight", "Body/RightWing", kForward, 3.0f, 2.4f, true, raised),
                AnimationClip::Swing("GlideLeft", "Body/LeftWing", kForward, -3.0f, 2.4f, true, leftRaised)});
  auto controller = std::make_shared<AnimatorController>();
  controller->AddParameter("flySpeed", AnimatorParameterType::Float).AddState("Glide", glide).AddState("Flap", flap);
  // A flySpeed of 0 glides, and one of 0.01 or more keeps flapping.
  controller->AddTransition("Glide", "Flap", {{"flySpeed", ConditionMode::Greater, 0.0f}})
      .AddTransition("Flap", "Glide", {{"flySpeed", ConditionMode::Less, 0.01f}});
  return controller;
}

}  // namespace

OpponentKiteValues BirdFlight() {
  OpponentKiteValues v;
  v.idleSpeed = 5.0f;
  v.turnSpeed = 70.0f;
  v.switchSeconds = 1.2f;
  v.idleRatio = 0.25f;
  v.animSpeedMinMax = {0.9f, 1.6f};
  v.moveSpeedMinMax = {7.0f, 12.0f};
  v.changeAnimEveryFromTo = {2.0f, 5.0f};
  v.changeTargetEveryFromTo = {2.0f, 4.0f};
  v.radiusMinMax = {6.0f, 45.0f};
  v.yMinMax = {10.0f, 32.0f};
  v.delayStart = -1.0f;  // on the wing from the start, at gliding speed
  return v;
}

Flock BuildFlock(World& world, const FlockValues& v) {
  Flock flock;
  flock.target = world.CreateObject("FlockTarget");
  flock.target->transform().SetPosition(v.over + glm::vec3(0.0f, v.targetHeight, 0.0f));
  // One controller serves the whole flock, so it is built once outside the loop.
  const std::shared_ptr<const AnimatorController> animation = BirdAnimator(v);
  for (int i = 0; i < v.birds; ++i) {
    // On a spiral round the target, at heights through the band, each heading round the flock.
    const float angle = kGoldenAngle * static_cast<float>(i);
    // The half step keeps the share strictly between 0 and 1: ten birds run from 0.05 to 0.95.
    // With no birds the loop body, and so the division, is never reached.
    const float share = (static_cast<float>(i) + 0.5f) / static_cast<float>(v.birds);
    const glm::vec2 ring = v.flight.radiusMinMax, band = v.flight.yMinMax;
    // The square root spreads birds evenly by area instead of crowding the middle. For a ring of 6
    // to 45, a share of 0.25 gives 6 + 39 * 0.5 * 0.8 = 21.6, and the 0.8 keeps everyone under
    // 37.2.
    const float reach = ring.x + (ring.y - ring.x) * std::sqrt(share) * 0.8f;
    // Cycles through the band seven times over the flock, staying 4 from both ends if the band is
    // at least 8 high. In a band of 10 to 32, a share of 0.25 gives 14 + 14 * 0.75 = 24.5. This is
    // a world height, not one above v.over.
    const float height = band.x + 4.0f + (band.y - band.x - 8.0f) * std::fmod(share * 7.0f, 1.0f);
    const glm::vec3 at(v.over.x + reach * std::sin(angle), height, v.over.z + reach * std::cos(angle));
    // The tangent of the circle: at angle 0 the bird is on the +z side and heads along +x.
    const glm::vec3 heading(std::cos(angle), 0.0f, -std::sin(angle));
    RandomFlyer* flyer = nullptr;
    auto build = [&](World& w) {
      GameObject* bird = characters::BuildBird(w, BirdLook::Variant(i), "Bird" + std::to_string(i));
      // Scales the body part, which carries the wings, and leaves the root at its own scale.
      bird->transform().Find("Body")->SetLocalScale(glm::vec3(v.size));
      // The flyer sets the velocity and the turn; nothing else pushes or turns the bird.
      auto* body = bird->AddComponent<Rigidbody>();
      body->useGravity = false;
      body->drag = 0.0f;
      body->freezeRotation = true;
      bird->AddComponent<Animator>(animation);
      auto* call = bird->AddComponent<AudioSource>();
      call->clip = Synth::Clip("bird_call");
      call->playOnAwake = false;
      call->volume = v.callVolume;
      flyer = bird->AddComponent<RandomFlyer>();
      SetUpPilot(*flyer, v.flight, flock.target);
      // A different seed for each bird keeps them from making the same choices in step.
      flyer->dice.Seed(v.seed + static_cast<unsigned>(i));
      return bird;
    };
    // `build` fills in `flyer` while Instantiate runs, so the flyer can be stored only after this
    // call. Entry i of birds and of flyers is the same bird.
    flock.birds.push_back(world.Instantiate(build, at, LookRotationOr(heading, glm::quat(1, 0, 0, 0))));
    flock.flyers.push_back(flyer);
  }
  return flock;
}

}  // namespace kf
