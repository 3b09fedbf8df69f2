#pragma once
// Switches a ground opponent, with everything under it, on only while the player character is
// near: far opponents cost nothing and resume where they were when the player comes back.
#include "engine/scene/Component.h"

namespace kf {

class OpponentActivator : public Component {
 public:
  /// The player character; found by its tag "TPSPlayer" when left empty.
  Ref<GameObject> TpsPlayer;
  /// The opponent switched: the first child of this object, taken when it becomes active.
  Ref<GameObject> OpponentToActivate;
  /// The opponent is on within this distance of the player.
  float minDistance = 0.0f;
  /// The distance measured last.
  float distance = 0.0f;

  void OnEnable() override;
  void Update() override;
};

}  // namespace kf
