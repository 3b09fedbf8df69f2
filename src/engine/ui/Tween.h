#pragma once
// Plays a code clip on its object, one at a time: on game time, so it stands still at time scale
// 0, or on real time for a screen shown while the game is paused. A clip that does not loop ends
// exactly on its last pose, stops, and then tells whoever started it.
#include <functional>
#include <memory>

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Component.h"

namespace kf {

class Tween : public Component {
 public:
  /// Advance on real time instead of game time.
  bool realTime = false;
  /// Playback speed; 0 holds the pose.
  float speed = 1.0f;

  /// The object's tween, added when it has none.
  static Tween& Of(GameObject& object);
  /// Starts `clip` from its beginning, replacing what was playing, and poses its first frame at
  /// once. `onFinished` runs once when a clip that does not loop has reached its end; it may play
  /// the next clip.
  void Play(std::shared_ptr<const AnimationClip> clip, std::function<void()> onFinished = nullptr);
  /// Stops where it is, without `onFinished`.
  void Stop();
  bool playing() const { return clip_ != nullptr; }
  /// Seconds into the playing clip.
  float time() const { return seconds_; }
  /// Moves the clip on by `seconds` (times the speed) and poses it.
  void Advance(float seconds);

  void Update() override;

 private:
  std::shared_ptr<const AnimationClip> clip_;
  std::function<void()> onFinished_;
  float seconds_ = 0.0f;
};

}  // namespace kf
