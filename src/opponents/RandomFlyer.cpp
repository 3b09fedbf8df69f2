/*
 * Passes the pace on to the animation as well as to the base controller, and plays the object's
 * audio source from two movement hooks.
 */
#include "opponents/RandomFlyer.h"

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"

namespace kf {

void RandomFlyer::ShowPace(float pace) {
  if (animator) animator->SetFloat("flySpeed", pace);
  OpponentKiteController::ShowPace(pace);
}

void RandomFlyer::ApproachingBase() { Call(); }

void RandomFlyer::HeightClamped() {
  // The upper bound is exclusive, so the 399 values 1 to 399 can come up and one of them calls.
  if (dice.Range(1, 400) == kCallDraw) Call();
}

void RandomFlyer::Call() {
  if (auto* voice = GetComponent<AudioSource>()) voice->Play();
}

}  // namespace kf
