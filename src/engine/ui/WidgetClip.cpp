/*
 * Builds animation clips that drive a widget's offset, scale, rotation, colour or group alpha from
 * code instead of stored keyframes. Each public factory wraps a small setter in a lambda and hands
 * it to WidgetMotion, which supplies the clip's name, length, loop flag and pose callback. When
 * the clip is posed, the callback finds the target below the given root, turns the time into
 * progress from 0 to 1 and runs the setter. Setters write absolute values, so of two clips posing
 * the same property the one posed last wins.
 */
#include "engine/ui/WidgetClip.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"
#include "engine/ui/UI.h"

namespace kf {
namespace {
constexpr float kTwoPi = 6.28318530718f;

// An empty `child` means the root's own widget. The lookup runs on each pose and keeps no pointer,
// so a child that is replaced or added later is picked up.
Widget* PosedWidget(GameObject& root, const std::string& child, const std::string& clip,
                    const std::shared_ptr<bool>& reported) {
  Transform* t = child.empty() ? &root.transform() : root.transform().Find(child);
  Widget* w = t ? t->gameObject().GetComponent<Widget>() : nullptr;
  if (!w && !*reported) {  // once per clip: it is posed every frame
    *reported = true;
    Log::Warning(Str("animation \"", clip, "\": no widget \"", child, "\" under \"", root.name, "\""));
  }
  return w;
}

/// Poses one property of a widget from how far through the clip it is, 0 to 1.
using WidgetPose = std::function<void(Widget&, float progress)>;

// The pose lambda captures by value because it outlives this call.
std::shared_ptr<AnimationClip> WidgetMotion(const std::string& name, const std::string& child, float seconds,
                                            bool loop, WidgetPose pose) {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = name;
  // The floor keeps the division by length in the pose finite when `seconds` is zero or negative.
  clip->length = std::max(seconds, 1e-3f);
  clip->loop = loop;
  // Held by pointer so that copies of the pose callback share one flag and the warning isn't
  // repeated.
  auto reported = std::make_shared<bool>(false);
  const float length = clip->length;
  clip->pose = [=](GameObject& root, float t) {
    // Clamping holds the first or last pose for times outside the clip.
    if (Widget* w = PosedWidget(root, child, name, reported)) pose(*w, std::clamp(t / length, 0.0f, 1.0f));
  };
  return clip;
}
}  // namespace

float Eased(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float back = t - 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    // With back = t - 1 this equals 1 + back³: t = 0.5 gives 0.875, a fast start that settles
    // gently.
    case Ease::Out: return 1.0f - back * back * -back;
    case Ease::In: return t * t * t;
    case Ease::InOut: return t < 0.5f ? 4.0f * t * t * t : 1.0f + 4.0f * back * back * back;
    // Passes the target before settling: the result peaks near 1.1 at about t = 0.58 and returns
    // to 1 at t = 1, so callers' mixes briefly go beyond `to`.
    case Ease::OutBack: {
      constexpr float kOvershoot = 1.70158f;
      return 1.0f + (kOvershoot + 1.0f) * back * back * back + kOvershoot * back * back;
    }
  }
  return t;
}

std::shared_ptr<AnimationClip> WidgetClip::Move(const std::string& name, const std::string& child, glm::vec2 from,
                                                glm::vec2 to, float seconds, Ease ease, bool loop) {
  return WidgetMotion(name, child, seconds, loop,
                      [=](Widget& w, float u) { w.offset = glm::mix(from, to, Eased(ease, u)); });
}

std::shared_ptr<AnimationClip> WidgetClip::Scale(const std::string& name, const std::string& child, glm::vec2 from,
                                                 glm::vec2 to, float seconds, Ease ease, bool loop) {
  return WidgetMotion(name, child, seconds, loop,
                      [=](Widget& w, float u) { w.scale = glm::mix(from, to, Eased(ease, u)); });
}

std::shared_ptr<AnimationClip> WidgetClip::Pulse(const std::string& name, const std::string& child, float amount,
                                                 float seconds, bool loop) {
  return WidgetMotion(name, child, seconds, loop, [=](Widget& w, float u) {
    // One cosine wave from 1 to 1 + amount and back: amount 0.2 gives 1.2 at u = 0.5. Both ends
    // match, so a loop has no jump.
    w.scale = glm::vec2(1.0f + amount * (0.5f - 0.5f * std::cos(kTwoPi * u)));
  });
}

std::shared_ptr<AnimationClip> WidgetClip::Turn(const std::string& name, const std::string& child, float fromDegrees,
                                                float toDegrees, float seconds, Ease ease, bool loop) {
  return WidgetMotion(name, child, seconds, loop, [=](Widget& w, float u) {
    w.rotation = fromDegrees + (toDegrees - fromDegrees) * Eased(ease, u);
  });
}

std::shared_ptr<AnimationClip> WidgetClip::TurnInSteps(const std::string& name, const std::string& child,
                                                       float fromDegrees, float stepDegrees, int steps,
                                                       float secondsPerStep, float restSeconds, Ease ease) {
  const int count = std::max(steps, 1);
  const float turning = std::max(secondsPerStep, 1e-3f);
  // A rest follows each step, the last one included, and counts towards the clip's length.
  const float period = turning + std::max(restSeconds, 0.0f);
  return WidgetMotion(name, child, period * static_cast<float>(count), false, [=](Widget& w, float u) {
    const float t = u * period * static_cast<float>(count);
    // The cap keeps the final pose at exactly `count` whole steps.
    const int done = std::min(count, static_cast<int>(std::floor(t / period)));
    // During the rest the quotient exceeds 1 and Eased clamps it, holding the finished step. With
    // 90-degree linear steps of 0.5 s and 0.5 s rests, t = 1.25 gives done = 1, within = 0.5 and a
    // turn of 135 degrees.
    const float within = done < count ? Eased(ease, (t - static_cast<float>(done) * period) / turning) : 0.0f;
    w.rotation = fromDegrees + stepDegrees * (static_cast<float>(done) + within);
  });
}

std::shared_ptr<AnimationClip> WidgetClip::Tint(const std::string& name, const std::string& child, glm::vec4 from,
                                                glm::vec4 to, float seconds, Ease ease, bool loop) {
  return WidgetMotion(name, child, seconds, loop,
                      [=](Widget& w, float u) { w.color = glm::mix(from, to, Eased(ease, u)); });
}

std::shared_ptr<AnimationClip> WidgetClip::Fade(const std::string& name, const std::string& child, float from,
                                                float to, float seconds, Ease ease, bool loop) {
  return WidgetMotion(name, child, seconds, loop,
                      [=](Widget& w, float u) { w.groupAlpha = from + (to - from) * Eased(ease, u); });
}

}  // namespace kf
