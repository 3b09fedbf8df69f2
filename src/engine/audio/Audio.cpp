#include "engine/audio/Audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <unistd.h>
#endif

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"

namespace kf {

namespace {

struct Settings {
  bool headless = false;
  float masterVolume = 1.0f;
  // OpenAL picks its drivers once per process, so a failed device open fails again: remember it.
  bool deviceFailed = false;
  // Set once a device was opened with the machine's own drivers; a headless world after that
  // cannot get the null driver any more and takes the silent stand-in instead.
  bool openedAloud = false;
  bool reportedSilent = false;
};
Settings& settings() {
  static Settings s;
  return s;
}

/// More voices than this at once is a runaway sound, not a game that needs them.
constexpr size_t kMaxVoices = 64;

ALCdevice* AsDevice(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* AsContext(void* p) { return static_cast<ALCcontext*>(p); }

/// Keeps the sound libraries' own complaints about a missing sound card off the console while a
/// device is tried: the game reports that case itself, in one line.
class QuietStderr {
 public:
  QuietStderr() {
#if defined(__unix__) || defined(__APPLE__)
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int sink = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && sink >= 0) dup2(sink, STDERR_FILENO);
    if (sink >= 0) close(sink);
#endif
  }
  ~QuietStderr() {
#if defined(__unix__) || defined(__APPLE__)
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, STDERR_FILENO);
      close(saved_);
    }
#endif
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

void ReportSilentOnce(const char* line) {
  if (settings().reportedSilent) return;
  settings().reportedSilent = true;
  Log::Warning(line);
}

}  // namespace

// --- settings ----------------------------------------------------------------------------------

void Audio::SetHeadless(bool headless) { settings().headless = headless; }
void Audio::SetMasterVolume(float volume) { settings().masterVolume = std::clamp(volume, 0.0f, 1.0f); }
float Audio::masterVolume() { return settings().masterVolume; }

// --- device ------------------------------------------------------------------------------------

Audio::Audio(World&) {
  Open();
  ApplyListener();
}

void Audio::Open() {
  Settings& s = settings();
  // The null driver has to be chosen before OpenAL's first call in the process.
  if (s.headless) setenv("ALSOFT_DRIVERS", "null", 1);
  if (!s.deviceFailed && !(s.headless && s.openedAloud)) {
    QuietStderr quiet;
    device_ = alcOpenDevice(nullptr);
    if (device_) {
      context_ = alcCreateContext(AsDevice(device_), nullptr);
      if (!context_) {
        alcCloseDevice(AsDevice(device_));
        device_ = nullptr;
      }
    }
  }
  if (context_) {
    output_ = s.headless ? AudioOutput::Silent : AudioOutput::Device;
    s.openedAloud = s.openedAloud || !s.headless;
  } else {
    if (!s.headless) s.deviceFailed = true;
    if (OpenSilentStandIn()) {
      output_ = AudioOutput::Silent;
      if (!s.headless) ReportSilentOnce("sound: no sound device found; the game runs silent");
    } else {
      output_ = AudioOutput::None;
      ReportSilentOnce("sound: no audio output could be opened; the game runs without sound");
      return;
    }
  }
  alcMakeContextCurrent(AsContext(context_));
}

bool Audio::OpenSilentStandIn() {
  // A loopback device mixes only when asked to and needs no driver: a silent device that accepts
  // every call, so a machine without a sound card runs the same code.
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
  auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  if (!openLoopback) return false;
  device_ = openLoopback(nullptr);
  if (!device_) return false;
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT,
                               ALC_FREQUENCY, 22050, 0};
  context_ = alcCreateContext(AsDevice(device_), attributes);
  if (context_) return true;
  alcCloseDevice(AsDevice(device_));
  device_ = nullptr;
  return false;
}

Audio::~Audio() {
  if (!context_) return;
  Bind();
  for (unsigned voice : voices_) {
    ALuint name = voice;
    alSourceStop(name);
    alDeleteSources(1, &name);
  }
  for (const Buffer& b : buffers_) {
    ALuint name = b.name;
    alDeleteBuffers(1, &name);
  }
  if (alcGetCurrentContext() == AsContext(context_)) alcMakeContextCurrent(nullptr);
  alcDestroyContext(AsContext(context_));
  alcCloseDevice(AsDevice(device_));
}

void Audio::Bind() const {
  // Two worlds can live at once (tests); OpenAL has one current context per process.
  if (context_ && alcGetCurrentContext() != AsContext(context_)) alcMakeContextCurrent(AsContext(context_));
}

// --- registration ------------------------------------------------------------------------------

void Audio::Add(AudioSource* source) {
  if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}
void Audio::Remove(AudioSource* source) { RemoveFromList(sources_, source, updating_); }

void Audio::Add(AudioListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end()) return;
  listeners_.push_back(listener);
  if (listeners_.size() > 1 && !reportedListeners_) {
    reportedListeners_ = true;
    Log::Warning(Str("sound: ", listeners_.size(), " listeners are on; a scene should have one"));
  }
  ApplyListener();
}
void Audio::Remove(AudioListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
  ApplyListener();
}

void Audio::ApplyListener() {
  const float master = settings().masterVolume;
  const float gain = audible() ? master : 0.0f;
  const bool silencedChanged = (gain == 0.0f) != (listenerGain_ == 0.0f);
  listenerGain_ = gain;
  // Silence is each voice's own (a source may be heard over it); the listener keeps the volume.
  if (silencedChanged)
    for (AudioSource* source : sources_)
      if (source) source->ApplyGain(*this);
  if (master == masterGain_ || !context_) return;
  masterGain_ = master;
  Bind();
  alListenerf(AL_GAIN, master);
}

// --- voices ------------------------------------------------------------------------------------

unsigned Audio::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  for (const Buffer& b : buffers_)
    if (b.clipId == clip->id()) return b.name;
  ALuint name = 0;
  alGenBuffers(1, &name);
  const auto& samples = clip->samples();
  alBufferData(name, AL_FORMAT_MONO16, samples.data(), static_cast<ALsizei>(samples.size() * sizeof(int16_t)),
               clip->sampleRate());
  if (alGetError() != AL_NO_ERROR) {
    Log::Warning(Str("sound: clip \"", clip->name(), "\" could not be loaded"));
    alDeleteBuffers(1, &name);
    return 0;
  }
  buffers_.push_back({clip->id(), clip, name});
  return name;
}

unsigned Audio::AcquireVoice() {
  if (!freeVoices_.empty()) {
    const unsigned voice = freeVoices_.back();
    freeVoices_.pop_back();
    return voice;
  }
  ALuint name = 0;
  if (voices_.size() < kMaxVoices) {
    alGetError();
    alGenSources(1, &name);
    if (alGetError() != AL_NO_ERROR) name = 0;
  }
  if (name == 0) {
    if (!reportedVoices_) Log::Warning("sound: every voice is busy; further sounds are not heard");
    reportedVoices_ = true;
    return 0;
  }
  // Sound is flat (no position): each voice sits on the listener.
  alSourcei(name, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(name, AL_POSITION, 0.0f, 0.0f, 0.0f);
  voices_.push_back(name);
  return name;
}

unsigned Audio::Start(const std::shared_ptr<const AudioClip>& clip, float gain, bool loop) {
  if (!context_ || !clip || clip->samples().empty()) return 0;
  Bind();
  const unsigned buffer = BufferFor(clip);
  if (buffer == 0) return 0;
  const unsigned voice = AcquireVoice();
  if (voice == 0) return 0;
  alSourcei(voice, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  alSourcef(voice, AL_GAIN, gain);
  alSourcePlay(voice);
  return voice;
}

void Audio::SetGain(unsigned voice, float gain) {
  if (!context_ || voice == 0) return;
  Bind();
  alSourcef(voice, AL_GAIN, gain);
}

void Audio::SetLooping(unsigned voice, bool loop) {
  if (!context_ || voice == 0) return;
  Bind();
  alSourcei(voice, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void Audio::Release(unsigned voice) {
  if (!context_ || voice == 0) return;
  Bind();
  alSourceStop(voice);
  alSourcei(voice, AL_BUFFER, 0);
  freeVoices_.push_back(voice);
}

// --- the frame ---------------------------------------------------------------------------------

void Audio::LateUpdate(float) {
  // Sound runs on real time: a paused game (time scale 0) still plays its music and clicks.
  const float dt = Time::unscaledDeltaTime();
  updating_ = true;
  for (size_t i = 0; i < sources_.size(); ++i)
    if (AudioSource* source = sources_[i]) source->Advance(*this, dt);
  updating_ = false;
  sources_.erase(std::remove(sources_.begin(), sources_.end(), nullptr), sources_.end());
  ApplyListener();
}

void Audio::BeforeSceneUnload() {
  // Clips nobody holds any more (those of earlier scenes) give their uploaded copy back.
  if (!context_) return;
  Bind();
  auto unused = [](const Buffer& b) { return b.clip.expired(); };
  for (const Buffer& b : buffers_) {
    if (!unused(b)) continue;
    ALuint name = b.name;
    alDeleteBuffers(1, &name);
  }
  buffers_.erase(std::remove_if(buffers_.begin(), buffers_.end(), unused), buffers_.end());
}

}  // namespace kf
