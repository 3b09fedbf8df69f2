/*
 * Builds clips whose pose functions compute a child's transform from the clip time alone. Each
 * factory captures its settings by value and hands the function to MakeClip; the pose looks its
 * child up through PosedChild and writes one property of it. Combine runs other clips' poses under
 * one length. The controller methods only collect states, parameters and transitions, which an
 * Animator later reads.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

namespace kf {

namespace {

constexpr float kTwoPi = 6.28318531f;

/// Finds the posed child each time (children can be re-parented or rebuilt by the game); a missing
/// child is reported once per clip, not once per frame.
Transform* PosedChild(GameObject& root, const std::string& child, const std::string& clip,
                      const std::shared_ptr<bool>& reported) {
  // An empty name poses the root itself, so the clip then overwrites the root's own local
  // transform.
  if (child.empty()) return &root.transform();
  if (Transform* found = root.transform().Find(child)) return found;
  // The flag is behind a shared pointer because copies of a pose function must share it; a plain
  // captured bool would be separate in each copy.
  if (!*reported) {
    *reported = true;
    Log::Warning(Str("animation \"", clip, "\": no child \"", child, "\" under \"", root.name, "\""));
  }
  return nullptr;
}

/// 0 at the start and end of the clip, 1 in the middle: one smooth cycle.
float Hump(float seconds, float length) { return 0.5f - 0.5f * std::cos(kTwoPi * seconds / length); }

std::shared_ptr<AnimationClip> MakeClip(const std::string& name, float seconds, bool loop, PoseFunction pose) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  // Keeps the length above zero, since poses and animators divide by it and take remainders with
  // it.
  clip->length = std::max(seconds, 1e-3f);
  clip->loop = loop;
  clip->pose = std::move(pose);
  return clip;
}

}  // namespace

std::shared_ptr<AnimationClip> AnimationClip::Swing(const std::string& name, const std::string& child, glm::vec3 axis,
                                                    float degrees, float seconds, bool loop, glm::quat rest) {
  auto reported = std::make_shared<bool>(false);
  // The axis must not be zero: normalizing it would give NaN and spoil the rotation.
  const glm::vec3 unitAxis = glm::normalize(axis);
  // The same floor as in MakeClip, so the function divides by exactly the length the clip reports.
  const float length = std::max(seconds, 1e-3f);
  return MakeClip(name, length, loop, [=](GameObject& root, float t) {
    Transform* target = PosedChild(root, child, name, reported);
    if (!target) return;
    // With 30 degrees the child is at +30 a quarter through, 0 at half and -30 at three quarters,
    // so a loop joins smoothly.
    const float angle = degrees * std::sin(kTwoPi * t / length);
    // Set from rest each time, not added to the current rotation, so no error builds up over the
    // frames. The turn is multiplied on the right, which makes the axis local to the rest pose.
    target->SetLocalRotation(rest * glm::angleAxis(glm::radians(angle), unitAxis));
  });
}

std::shared_ptr<AnimationClip> AnimationClip::Bounce(const std::string& name, const std::string& child, float height,
                                                     float seconds, bool loop, glm::vec3 rest) {
  auto reported = std::make_shared<bool>(false);
  const float length = std::max(seconds, 1e-3f);
  return MakeClip(name, length, loop, [=](GameObject& root, float t) {
    Transform* target = PosedChild(root, child, name, reported);
    if (!target) return;
    // A parabola: leaves the ground fast and hangs at the top, as a hop does.
    const float u = t / length;
    // A quarter through, 4 x 0.25 x 0.75 gives 0.75 of the height; halfway gives all of it, and
    // both ends give 0.
    target->SetLocalPosition(rest + glm::vec3(0, height * 4.0f * u * (1.0f - u), 0));
  });
}

std::shared_ptr<AnimationClip> AnimationClip::Turn(const std::string& name, const std::string& child, glm::vec3 axis,
                                                   float fromDegrees, float toDegrees, float seconds, bool loop,
                                                   glm::quat rest) {
  auto reported = std::make_shared<bool>(false);
  const glm::vec3 unitAxis = glm::normalize(axis);
  const float length = std::max(seconds, 1e-3f);
  return MakeClip(name, length, loop, [=](GameObject& root, float t) {
    Transform* target = PosedChild(root, child, name, reported);
    if (!target) return;
    const float u = std::clamp(t / length, 0.0f, 1.0f);
    // From 0 to 90 degrees, half the time gives 90 x 0.25 = 22.5 degrees.
    const float angle = fromDegrees + (toDegrees - fromDegrees) * u * u;  // eased in, as a fall speeds up
    target->SetLocalRotation(rest * glm::angleAxis(glm::radians(angle), unitAxis));
  });
}

std::shared_ptr<AnimationClip> AnimationClip::Combine(const std::string& name,
                                                      std::vector<std::shared_ptr<const AnimationClip>> parts,
                                                      bool loop) {
  // Null parts are allowed and skipped; with no usable part the length stays at this minimum.
  float length = 1e-3f;
  for (const auto& part : parts)
    if (part) length = std::max(length, part->length);
  return MakeClip(name, length, loop, [parts = std::move(parts)](GameObject& root, float t) {
    // Each part keeps its own timing: a shorter looping part repeats, a shorter one-off holds its end.
    for (const auto& part : parts) {
      if (!part || !part->pose) continue;
      // In a 2.5 s combination at t = 2.3, a looping 1 s part is posed at 0.3 and a one-off 1 s
      // part at 1. If the combination itself loops, a looping part whose length does not divide
      // the whole jumps when it wraps. Parts run in order, so a later one wins where two write the
      // same property of a child.
      part->pose(root, part->loop ? std::fmod(t, part->length) : std::min(t, part->length));
    }
  });
}

std::shared_ptr<AnimationClip> AnimationClip::Scale(const std::string& name, const std::string& child, float from,
                                                    float to, float seconds, bool loop) {
  auto reported = std::make_shared<bool>(false);
  const float length = std::max(seconds, 1e-3f);
  return MakeClip(name, length, loop, [=](GameObject& root, float t) {
    Transform* target = PosedChild(root, child, name, reported);
    if (!target) return;
    // Replaces the child's scale on all three axes, so any other scale it was given is lost.
    target->SetLocalScale(glm::vec3(from + (to - from) * std::clamp(t / length, 0.0f, 1.0f)));
  });
}

std::shared_ptr<AnimationClip> AnimationClip::Pulse(const std::string& name, const std::string& child, float amount,
                                                    float seconds, bool loop) {
  auto reported = std::make_shared<bool>(false);
  const float length = std::max(seconds, 1e-3f);
  return MakeClip(name, length, loop, [=](GameObject& root, float t) {
    Transform* target = PosedChild(root, child, name, reported);
    if (!target) return;
    // Swells around a scale of 1: an amount of 0.2 reaches 1.2 halfway and is back at 1 at the
    // end.
    target->SetLocalScale(glm::vec3(1.0f + amount * Hump(t, length)));
  });
}

AnimatorController& AnimatorController::AddState(const std::string& name, std::shared_ptr<const AnimationClip> clip,
                                                 float speed) {
  // The first state added is the starting one, and names should be unique because FindState
  // returns the first match.
  states.push_back({name, std::move(clip), speed});
  return *this;
}

AnimatorController& AnimatorController::AddParameter(const std::string& name, AnimatorParameterType type,
                                                     float defaultValue) {
  parameters.push_back({name, type, defaultValue});
  return *this;
}

AnimatorController& AnimatorController::AddTransition(const std::string& from, const std::string& to,
                                                      std::vector<AnimatorCondition> conditions, bool hasExitTime,
                                                      float exitTime) {
  // The order of adding is the priority: an animator takes the first transition that fits.
  transitions.push_back({from, to, std::move(conditions), hasExitTime, exitTime});
  return *this;
}

int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace kf
