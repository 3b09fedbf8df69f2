#pragma once
// A pop-up that hides itself `time` seconds (game time) after each showing. Hidden early by other
// code, it drops its wait; shown again, it waits the whole time anew. Game time stands still while
// the game is paused, so a pop-up that may be shown then carries a close button too.
#include "engine/scene/Component.h"

namespace kf {

class HidePopUp : public Component {
 public:
  float time = 2.0f;

  void OnEnable() override;
};

}  // namespace kf
