#pragma once
// The mute pair of a scene: `off` (shown while the scene's sounds play) mutes, `on` (shown while
// they are silent) brings them back. The scene's sound object is the one tagged "audio"; hiding
// it silences every audio source under it.
#include "engine/scene/Component.h"

namespace kf {

class AudioController : public Component {
 public:
  /// The button shown while muted (it unmutes) and the one shown while the sounds play (it mutes).
  Ref<GameObject> on;
  Ref<GameObject> off;
  /// The scene object tagged "audio".
  Ref<GameObject> Sound;

  /// Follows the scene's sound object. A hidden object is not found by the look-up, so the one
  /// already held is kept then: otherwise a mute could never be undone.
  void Update() override;
  void Mute();
  void UNMute();
};

}  // namespace kf
