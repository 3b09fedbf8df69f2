/*
 * Creates one named object for each service that scenes share and puts on it the component that
 * does the work. The functions do not depend on each other, so a scene builder can call those it
 * wants in whatever order suits it.
 */
#include "scenes/SceneBasics.h"

#include "behaviours/BackAndroid.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "settings/GraphicsQualityApplier.h"
#include "settings/InterfaceSounds.h"
#include "settings/Music.h"

namespace kf {

void AddMusicHolder(World& world, const SceneBasicsValues& values) {
  GameObject* holder = world.CreateObject("Music");
  auto* source = holder->AddComponent<AudioSource>();
  source->clip = Synth::Clip("music");
  source->loop = true;
  source->playOnAwake = false;  // the holder decides: a duplicate must not play a note
  source->volume = values.musicVolume;
  holder->AddComponent<Music>();
}

GameObject* AddSoundObject(World& world, const SceneBasicsValues& values) {
  GameObject* sound = world.CreateObject("Sound");
  sound->tag = "audio";
  auto* click = sound->AddComponent<AudioSource>();
  click->clip = Synth::Clip("click");
  click->playOnAwake = false;
  click->volume = values.clickVolume;
  // InterfaceSounds shares its object with the source it is given, so deactivating the tagged
  // object silences the click along with the component that uses it.
  sound->AddComponent<InterfaceSounds>()->clickSound = click;
  return sound;
}

void AddBackKey(World& world, const std::string& sceneOrQuit) {
  world.CreateObject("BackAndroid")->AddComponent<BackAndroid>()->ParentLeveleName = sceneOrQuit;
}

void AddGraphicsQuality(World& world) { world.CreateObject("GraphicsQuality")->AddComponent<GraphicsQualityApplier>(); }

}  // namespace kf
