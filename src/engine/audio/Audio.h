#pragma once
// The sound system: owns the OpenAL device and context, keeps clips uploaded, hands voices to the
// sources, moves their playback on every frame (on real time) and gives the listener its gain.
// The master volume is the listener's gain; a switched-off listener silences the scene by muting
// each source's voice, so a source marked heardWhenSilenced can still sound over the silence.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/World.h"

namespace kf {

class AudioClip;
class AudioSource;
class AudioListener;

/// Where sound goes: a sound device, a silent stand-in (headless, or no sound card), or nowhere.
enum class AudioOutput { Device, Silent, None };

class Audio : public EngineSystem {
 public:
  explicit Audio(World& world);
  ~Audio() override;
  int order() const override { return 200; }
  void LateUpdate(float dt) override;
  void BeforeSceneUnload() override;

  /// Headless runs use OpenAL's silent null device; call before the first sound of the process.
  static void SetHeadless(bool headless);
  /// The global volume 0..1, applied through the listener.
  static void SetMasterVolume(float volume);
  static float masterVolume();

  /// True while an enabled listener is active: without one nothing is heard.
  bool audible() const { return !listeners_.empty(); }
  /// The gain the scene is heard at now: the master volume when audible, otherwise 0.
  float listenerGain() const { return listenerGain_; }
  AudioOutput output() const { return output_; }

  // --- used by AudioSource and AudioListener ---
  void Add(AudioSource* source);
  void Remove(AudioSource* source);
  void Add(AudioListener* listener);
  void Remove(AudioListener* listener);
  /// Starts `clip` on a free voice; 0 when there is no sound output or no voice is free.
  unsigned Start(const std::shared_ptr<const AudioClip>& clip, float gain, bool loop);
  void SetGain(unsigned voice, float gain);
  void SetLooping(unsigned voice, bool loop);
  /// Stops a voice and returns it to the free ones.
  void Release(unsigned voice);
  /// Voices in use (sounds being sent to the output).
  size_t voicesInUse() const { return voices_.size() - freeVoices_.size(); }

 private:
  struct Buffer {
    uint64_t clipId;
    std::weak_ptr<const AudioClip> clip;
    unsigned name;
  };
  void Open();
  bool OpenSilentStandIn();
  void Bind() const;
  unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
  unsigned AcquireVoice();
  void ApplyListener();

  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  AudioOutput output_ = AudioOutput::None;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  std::vector<Buffer> buffers_;
  std::vector<unsigned> voices_;
  std::vector<unsigned> freeVoices_;
  float listenerGain_ = -1.0f;
  float masterGain_ = -1.0f;  // the gain given to OpenAL's listener
  bool updating_ = false;
  bool reportedVoices_ = false;
  bool reportedListeners_ = false;
};

}  // namespace kf
