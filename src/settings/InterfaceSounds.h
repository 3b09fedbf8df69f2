#pragma once
// The click of the scene's buttons, from a source on the scene's sound object (so muting the scene
// silences it too). Every button the scene has when it starts clicks, hidden panels' included.
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"

namespace kf {

class InterfaceSounds : public Component {
 public:
  Ref<AudioSource> clickSound;

  void Start() override;
};

}  // namespace kf
