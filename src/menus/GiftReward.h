#pragma once
// The menu's gift button: ready once its wait since the last collection is over, with a countdown
// while it waits, an attention pulse on its first child while ready, and a rewarded advertisement
// on offer that makes the gift ready at once.
#include <cstdint>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

class GiftReward : public Component {
 public:
  /// The wait when the component is created (milliseconds); the scene sets the gift's own.
  static constexpr float kCreatedWaitMs = 3000000.0f;
  /// The wait each collection starts: 12 hours.
  static constexpr float kCollectedWaitMs = 43200000.0f;
  /// Settings-store key of the last collection's time.
  static constexpr const char* kStampKey = "GiftLastOpen";

  float msToWait = kCreatedWaitMs;
  /// The countdown, or "Free Reward" after the advertisement.
  Ref<Text> RewardTimerText;
  /// Shown while the gift is ready.
  Ref<GameObject> RewardAvailImg;
  /// Offers the advertisement that makes the gift ready now; shown while waiting.
  Ref<GameObject> rewardedAdButton;
  /// The button on this object.
  Ref<Button> RewardButton;
  /// Ticks of the last collection; 0 counts as long ago.
  uint64_t GiftLastOpen = 0;
  /// The stored "GiftLastOpen" as read at start-up.
  std::string GiftOpenString;

  void Start() override;
  void Update() override;
  /// A collection: starts a 12-hour wait from now.
  void RewardBtnClick();
  /// The free-gift advertisement was watched: the gift is ready, and stays so after the menu is
  /// loaded again, until the next collection.
  void GiveFreeReward();

  /// Seconds left of the wait on the device clock (0 or less: ready).
  float SecondsLeft() const;
  bool IsReady() const { return SecondsLeft() <= 0.0f; }

 private:
  GameObject* AttentionObject() const;
};

}  // namespace kf
