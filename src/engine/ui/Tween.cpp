/*
 * Moves one clip's clock forward and hands the time to the clip's pose function. Play and Update
 * both go through Advance, which alone detects the end.
 */
#include "engine/ui/Tween.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace kf {

Tween& Tween::Of(GameObject& object) {
  if (Tween* tween = object.GetComponent<Tween>()) return *tween;
  return *object.AddComponent<Tween>();
}

void Tween::Play(std::shared_ptr<const AnimationClip> clip, std::function<void()> onFinished) {
  clip_ = std::move(clip);
  onFinished_ = std::move(onFinished);
  seconds_ = 0.0f;
  Advance(0.0f);
}

void Tween::Stop() {
  clip_.reset();
  onFinished_ = nullptr;
}

void Tween::Advance(float seconds) {
  if (!clip_) return;
  // A negative speed runs the clock backwards; it stops at the start and does not wrap.
  seconds_ = std::max(0.0f, seconds_ + seconds * speed);
  if (!clip_->loop && seconds_ >= clip_->length) {
    // Cleared before the last pose and the call, so the call can start the next clip.
    const auto clip = std::move(clip_);
    const auto finished = std::move(onFinished_);
    // A moved-from std::function may still hold something, so it is emptied explicitly.
    onFinished_ = nullptr;
    seconds_ = clip->length;
    if (clip->pose) clip->pose(gameObject(), clip->length);
    if (finished) finished();
    return;
  }
  // The clock itself keeps growing: at 5 seconds a 2 second loop is posed at 1.
  const float t = clip_->loop ? std::fmod(seconds_, clip_->length) : seconds_;
  if (clip_->pose) clip_->pose(gameObject(), t);
}

void Tween::Update() { Advance(realTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

}  // namespace kf
