#pragma once
// The background music holder: its object carries the music's audio source (not playing on its
// own) and lives from the first scene that has one to the end of the game. A holder built by a
// later scene finds the survivor as soon as it is created and removes itself without a note
// played, so the music never restarts or doubles, and the scene's other components find the
// survivor at their start-up whatever order they were built in. Everyone sets the music's volume through the survivor (`instanceRef`), never through a
// look-up, which could find the duplicate that is on its way out.
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/scene/InstanceRef.h"

namespace kf {

class Music : public Component {
 public:
  /// The surviving holder.
  static InstanceRef<Music> instanceRef;

  void Awake() override;

  /// The survivor's audio source, or nullptr when no holder survives.
  static AudioSource* Source();
  /// Sets the survivor's music volume (0 to 1); with no holder, says so in one line.
  static void SetVolume(float volume);
};

}  // namespace kf
