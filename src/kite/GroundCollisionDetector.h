#pragma once
// The ground's trigger volume: the player's kite touching it after the launch ends the game (in
// the tutorial it stops the kite and the tutorial takes over).
#include "engine/scene/Component.h"

namespace kf {

class PlayerRope;

class GroundCollisionDetector : public Component {
 public:
  /// The player's line; looked up in the scene at start-up when not set.
  Ref<PlayerRope> playerRopeScript;

 private:
  bool isStart = false;

 public:
  void Start() override;
  void OnTriggerEnter(const Contact& contact) override;
};

}  // namespace kf
