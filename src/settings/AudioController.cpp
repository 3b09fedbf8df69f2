/*
 * Switches a sound object and two buttons together, each set to its own state and passed over when
 * its reference is empty, so the rest still switch.
 */
#include "settings/AudioController.h"

#include "engine/scene/World.h"

namespace kf {
namespace {
void Show(const Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}
}  // namespace

void AudioController::Update() {
  if (GameObject* found = world().FindWithTag("audio")) Sound = found;
}

void AudioController::Mute() {
  Show(Sound, false);
  Show(on, true);
  Show(off, false);
}

void AudioController::UNMute() {
  Show(Sound, true);
  Show(off, true);
  Show(on, false);
}

}  // namespace kf
