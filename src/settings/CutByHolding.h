#pragma once
// The cut button for players who cannot tap fast: with the "cut by holding" option on, holding the
// button counts one cut press every 0.2 s of game time (the tap on release still counts its own).
// Without the option a held button counts nothing until it is let go, as before.
#include "engine/scene/Component.h"
#include "engine/ui/UI.h"
#include "kite/PlayerRope.h"

namespace kf {

class CutByHolding : public Component {
 public:
  /// The cut button (on this object) and the line whose fight it counts for.
  Ref<Button> button;
  Ref<PlayerRope> line;

  void Start() override;
  void Update() override;

 private:
  /// Game time the button has been held since the last counted press.
  float heldFor_ = 0.0f;
  /// The option as read when the hold began.
  bool holding_ = false;
  bool optionOn_ = false;
};

}  // namespace kf
