#pragma once
// The walking character's footsteps: one step sound at every footfall of its gait, so the sound
// keeps the pace of the legs (quicker when it runs), silent the moment it stands still. The first
// step sounds on the first frame of movement; after that each half of a walk or run cycle of the
// character's animator is one footfall. The step sounds take turns, so no two steps in a row are
// the same. The character's hooks tell it each frame, after the walking input, whether the
// character moves.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

namespace kf {

class AudioSource;
class CharacterController;

class PlayerFootsteps : public Component {
 public:
  /// Plays the steps.
  Ref<AudioSource> PlayerAudio;
  /// The step sounds, in turn.
  std::vector<std::shared_ptr<const AudioClip>> PlayerAudioClips;
  /// Whose animator sets the pace.
  Ref<CharacterController> controller;
  /// The animator states whose clip is one stride: two footfalls.
  std::vector<std::string> gaitStates{"Walk", "Run"};

  /// Steps sounded since the start.
  int stepsTaken() const { return steps_; }

  /// This frame's footfall, if any: the character moves or stands still.
  void Pace(bool moving);

 private:
  void Footfall();
  bool IsGait(const std::string& state) const;

  bool wasMoving_ = false;
  std::string gait_;
  int footfall_ = -1;
  int steps_ = 0;
};

}  // namespace kf
