/*
 * Keeps one looping music source alive through instanceRef, and routes volume changes to it by
 * asking the surviving holder for its source at each call.
 */
#include "settings/Music.h"

#include <algorithm>

#include "engine/scene/Log.h"

namespace kf {

InstanceRef<Music> Music::instanceRef;

void Music::Awake() {
  if (!KeepFirstInstance(*this, instanceRef)) {
    // The duplicate stays silent for the rest of its last frame.
    if (AudioSource* own = GetComponent<AudioSource>()) own->SetEnabled(false);
    return;
  }
  AudioSource* source = GetComponent<AudioSource>();
  if (!source) {
    Log::Warning("Music: the holder has no audio source; there is no music");
    return;
  }
  source->loop = true;
  // Starting only a silent source keeps one that already plays from restarting.
  if (!source->isPlaying()) source->Play();
}

AudioSource* Music::Source() {
  Music* holder = instanceRef.get();
  return holder ? holder->GetComponent<AudioSource>() : nullptr;
}

void Music::SetVolume(float volume) {
  AudioSource* source = Source();
  if (!source) {
    Log::Info(Str("Music: no music holder survives; the music volume ", volume, " is not set"));
    return;
  }
  // Out-of-range requests are pulled in, so 1.5 becomes 1.
  source->volume = std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace kf
