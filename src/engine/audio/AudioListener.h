#pragma once
// The ears of the scene. While one is enabled and active the scene is heard; switching it off (or
// hiding its object) silences every source, which keeps playing unheard.
#include "engine/scene/Component.h"

namespace kf {

class AudioListener : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace kf
