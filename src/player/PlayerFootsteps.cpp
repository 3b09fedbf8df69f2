/*
 * Turns the animator's running state time into single step sounds. Pace compares this frame's gait
 * and footfall number with those kept from the last frame, and calls Footfall when movement begins
 * or the number changes within one gait.
 */
#include "player/PlayerFootsteps.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/character/CharacterController.h"

namespace kf {
namespace {
constexpr float kFootfallsPerStride = 2.0f;
}  // namespace

void PlayerFootsteps::Pace(bool moving) {
  if (!PlayerAudio || !controller) return;
  if (!moving) {
    if (PlayerAudio->isPlaying()) PlayerAudio->Stop();
    wasMoving_ = false;
    gait_.clear();
    return;
  }
  const Animator* animator = controller->animator();
  const AnimatorStateInfo state = animator ? animator->GetCurrentState() : AnimatorStateInfo{};
  const bool inGait = IsGait(state.name);
  // At two footfalls a stride, a time of 1.4 gives floor(2.8) = 2 and 1.6 gives floor(3.2) = 3, so
  // a step sounds between them.
  const int footfall = inGait ? static_cast<int>(std::floor(state.normalizedTime * kFootfallsPerStride)) : -1;
  // A new gait starts its count; only a footfall within the same gait sounds.
  const bool nextFootfall = inGait && state.name == gait_ && footfall != footfall_;
  if (!wasMoving_ || nextFootfall) Footfall();
  wasMoving_ = true;
  gait_ = state.name;
  footfall_ = footfall;
}

void PlayerFootsteps::Footfall() {
  if (PlayerAudioClips.empty()) return;
  // steps_ is not reset on stopping, so the turn order carries on.
  PlayerAudio->clip = PlayerAudioClips[static_cast<size_t>(steps_) % PlayerAudioClips.size()];
  PlayerAudio->Play();
  ++steps_;
}

bool PlayerFootsteps::IsGait(const std::string& state) const {
  return std::find(gaitStates.begin(), gaitStates.end(), state) != gaitStates.end();
}

}  // namespace kf
