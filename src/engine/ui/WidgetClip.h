#pragma once
// Animation clips that move widgets: the same code clips the animators play (a pose function over
// the clip's time), posing a widget's offset, scale, turn, tint or group alpha instead of a
// transform. Play them with a Tween (one-off motions: a coin "+N" rising and fading, a panel
// sliding in, a wheel turning a step) or as states of an Animator (a gift pulsing while ready).
// Each clip poses one property of the widget on `child` ("" = the object the clip is played on)
// and leaves the others alone, so clips combine (AnimationClip::Combine) without fighting.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/animation/AnimationClip.h"

namespace kf {

/// How a motion spreads over its time.
enum class Ease {
  Linear,
  /// Starts fast and settles (most UI motion).
  Out,
  /// Starts slow and leaves fast (something going away).
  In,
  InOut,
  /// Overshoots a little and settles back (a pop-up landing).
  OutBack,
};

/// The eased part of the way at `t` (0 to 1) of the way through.
float Eased(Ease ease, float t);

struct WidgetClip {
  /// The offset goes from `from` to `to` (reference pixels).
  static std::shared_ptr<AnimationClip> Move(const std::string& name, const std::string& child, glm::vec2 from,
                                             glm::vec2 to, float seconds, Ease ease = Ease::Out, bool loop = false);
  /// The scale goes from `from` to `to`.
  static std::shared_ptr<AnimationClip> Scale(const std::string& name, const std::string& child, glm::vec2 from,
                                              glm::vec2 to, float seconds, Ease ease = Ease::OutBack,
                                              bool loop = false);
  /// The scale swells by `amount` and back once per clip (an attention pulse).
  static std::shared_ptr<AnimationClip> Pulse(const std::string& name, const std::string& child, float amount,
                                              float seconds, bool loop = true);
  /// The turn goes from `fromDegrees` to `toDegrees` (clockwise on screen).
  static std::shared_ptr<AnimationClip> Turn(const std::string& name, const std::string& child, float fromDegrees,
                                             float toDegrees, float seconds, Ease ease = Ease::InOut,
                                             bool loop = false);
  /// `steps` turns of `stepDegrees` each from `fromDegrees`, each eased over `secondsPerStep` and
  /// followed by a rest of `restSeconds` (a wheel clicking round).
  static std::shared_ptr<AnimationClip> TurnInSteps(const std::string& name, const std::string& child,
                                                    float fromDegrees, float stepDegrees, int steps,
                                                    float secondsPerStep, float restSeconds = 0.0f,
                                                    Ease ease = Ease::Out);
  /// The tint goes from `from` to `to`.
  static std::shared_ptr<AnimationClip> Tint(const std::string& name, const std::string& child, glm::vec4 from,
                                             glm::vec4 to, float seconds, Ease ease = Ease::Linear,
                                             bool loop = false);
  /// The group alpha (the widget and all below it) goes from `from` to `to`.
  static std::shared_ptr<AnimationClip> Fade(const std::string& name, const std::string& child, float from, float to,
                                             float seconds, Ease ease = Ease::In, bool loop = false);
};

}  // namespace kf
