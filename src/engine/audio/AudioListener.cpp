/*
 * Keeps the listener registered with Audio while enabled; the scene is audible while at least one
 * is.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"

namespace kf {

void AudioListener::OnEnable() { world().System<Audio>().Add(this); }

void AudioListener::OnDisable() {
  if (auto* audio = world().FindSystem<Audio>()) audio->Remove(this);
}

void AudioListener::OnDestroy() { OnDisable(); }

}  // namespace kf
