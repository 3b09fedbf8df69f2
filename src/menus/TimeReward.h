#pragma once
// A timed reward button: usable again 50 minutes after its last use, with a countdown on a wait
// panel over it meanwhile and an attention pulse on the button while it is ready. What it grants
// is bound to the button by the scene; this component keeps the wait.
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

class TimeReward : public Component {
 public:
  static constexpr float kCreatedWaitMs = 3000000.0f;
  /// Settings-store key of the last use's time.
  static constexpr const char* kStampKey = "RewardLastOpen";

  float msToWait = kCreatedWaitMs;
  Ref<Text> RewardTimerText;
  /// Shown over the button while it waits.
  Ref<GameObject> TimeWaitPanel;
  /// The button on this object.
  Ref<Button> RewardButton;
  /// Ticks of the last use; 0 counts as long ago.
  uint64_t RewardLastOpen = 0;

  void Start() override;
  void Update() override;
  /// The reward was taken: starts the wait from now.
  void RewardBtnClick();

  float SecondsLeft() const;
  /// Ready only once the time left is below zero.
  bool IsReady() const { return SecondsLeft() < 0.0f; }
};

}  // namespace kf
