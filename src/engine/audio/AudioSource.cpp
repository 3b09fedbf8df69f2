/*
 * Plays one main clip plus overlapping one-shots, each a Playback with its own voice, gain and
 * position. Audio calls Advance once a frame, which refreshes gains, moves positions on and
 * releases the voices of clips that have ended. Position is counted here in seconds and not read
 * back from the voice, so a sound that got no voice (0) still runs its course and ends on time.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"

namespace kf {

bool AudioSource::CanPlay(const char* what, const AudioClip* sound) {
  if (!sound) {
    Log::Warning(Str("sound on \"", gameObject().name, "\": ", what, " without a clip"));
    return false;
  }
  if (!isActiveAndEnabled()) {
    Log::Warning(Str("sound on \"", gameObject().name, "\": cannot ", what, " while disabled"));
    return false;
  }
  return true;
}

float AudioSource::GainFor(const Audio& audio, float scale) const {
  if (mute || !(audio.audible() || heardWhenSilenced)) return 0.0f;
  // Only volume is clamped; a one-shot's scale may lift the result above 1, as 0.5 * 3 = 1.5.
  return std::clamp(volume, 0.0f, 1.0f) * scale;
}

void AudioSource::ApplyGain(Audio& audio, Playback& p) const {
  const float gain = GainFor(audio, p.scale);
  // Step comes here every frame, so an unchanged gain skips the call to OpenAL.
  if (gain == p.gain) return;
  p.gain = gain;
  audio.SetGain(p.voice, gain);
}

void AudioSource::ApplyGain(Audio& audio) {
  if (main_) ApplyGain(audio, *main_);
  for (Playback& p : shots_) ApplyGain(audio, p);
}

AudioSource::Playback AudioSource::Begin(Audio& audio, std::shared_ptr<const AudioClip> sound, float scale,
                                         bool looped) {
  Playback p;
  p.scale = scale;
  p.loop = looped;
  p.gain = GainFor(audio, scale);
  p.voice = audio.Start(sound, p.gain, looped);
  // A sound started during a frame is not moved on by that same frame's end.
  p.startFrame = Time::frameCount();
  p.clip = std::move(sound);
  return p;
}

void AudioSource::Play() {
  if (!CanPlay("play", clip.get())) return;
  Audio& audio = world().System<Audio>();
  // Released before Begin so that the voice is free again: a restart can reuse it even when all
  // others are busy.
  if (main_) audio.Release(main_->voice);
  main_ = Begin(audio, clip, 1.0f, loop);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale) {
  if (!CanPlay("play a one-shot", shot.get())) return;
  shots_.push_back(Begin(world().System<Audio>(), std::move(shot), std::max(0.0f, volumeScale), false));
}

void AudioSource::Stop() {
  Audio* audio = world().FindSystem<Audio>();
  if (audio && main_) audio->Release(main_->voice);
  if (audio)
    for (const Playback& p : shots_) audio->Release(p.voice);
  main_.reset();
  shots_.clear();
}

bool AudioSource::Step(Audio& audio, Playback& p, float seconds) {
  ApplyGain(audio, p);
  if (Time::frameCount() != p.startFrame) p.position += seconds;
  const float length = p.clip->length();
  // An empty clip ends here even when looping, which also keeps fmod below from dividing by zero.
  if (length <= 0.0f || (!p.loop && p.position >= length)) {
    audio.Release(p.voice);
    return false;
  }
  // Keeps the overshoot: with a 2 s clip, position 2.3 becomes 0.3.
  if (p.loop) p.position = std::fmod(p.position, length);
  return true;
}

void AudioSource::Advance(Audio& audio, float seconds) {
  if (main_) {
    // Turning the loop off lets the clip play out to its end (a wheel's turning sound).
    if (main_->loop != loop) {
      main_->loop = loop;
      audio.SetLooping(main_->voice, loop);
    }
    if (!Step(audio, *main_, seconds)) main_.reset();
  }
  shots_.erase(std::remove_if(shots_.begin(), shots_.end(),
                              [&](Playback& p) { return !Step(audio, p, seconds); }),
               shots_.end());
}

void AudioSource::OnEnable() {
  world().System<Audio>().Add(this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  // Voices go back before the source is removed, since Advance no longer runs for it afterwards to
  // release them.
  Stop();
  if (auto* audio = world().FindSystem<Audio>()) audio->Remove(this);
}

void AudioSource::OnDestroy() { OnDisable(); }

}  // namespace kf
