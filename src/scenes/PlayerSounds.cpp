/*
 * Adds audio sources to the character and the kite and hands them to the components that decide
 * when they sound. Each source is made with playOnAwake off, so building the scene plays nothing
 * by itself.
 */
#include "scenes/PlayerSounds.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/character/CharacterController.h"
#include "kite/PlayerRope.h"
#include "player/PlayerFootsteps.h"

namespace kf {
namespace {
/// Steps are felt more than heard: under the kite and the fight.
constexpr float kFootstepVolume = 0.55f;
constexpr float kRubVolume = 0.7f;

AudioSource* Source(GameObject& on, bool looped, float volume) {
  auto* source = on.AddComponent<AudioSource>();
  source->playOnAwake = false;
  source->loop = looped;
  source->volume = volume;
  return source;
}
}  // namespace

PlayerFootsteps* AddFootsteps(GameObject& character) {
  auto* steps = character.AddComponent<PlayerFootsteps>();
  steps->PlayerAudio = Source(character, /*looped=*/false, kFootstepVolume);
  for (const char* clip : {"footstep_1", "footstep_2", "footstep_3", "footstep_4"})
    steps->PlayerAudioClips.push_back(Synth::Clip(clip));
  // Looked up once, here, so the CharacterController has to be on the character before the
  // footsteps are added.
  steps->controller = character.GetComponent<CharacterController>();
  return steps;
}

void AddLineSounds(PlayerKite& kite) {
  // Needs a kite whose object and line are both built; with either one absent it returns without
  // creating anything, leaving the line's sound pointers as they were.
  if (!kite.kite || !kite.line) return;
  GameObject* holder = kite.kite->world().CreateObject("LineSounds", &kite.kite->transform());
  kite.line->RubSound = Source(*holder, /*looped=*/true, kRubVolume);
  kite.line->RubSound->clip = Synth::Clip("line_rub");
  kite.line->CutSound = Source(*holder, /*looped=*/false, 1.0f);
  kite.line->CutSound->clip = Synth::Clip("cut");
}

}  // namespace kf
