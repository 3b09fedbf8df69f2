#pragma once
// The menu's play-time reward: after 15 minutes of play (counted from the application's start) it
// offers 500 coins, after 30 minutes 5 gems, per unit of the collect value (1 from the panel's
// collect button, 2 when the reward is taken through a rewarded advertisement). Each is paid once
// per profile. It also keeps the play-time display and the exit panel's countdown.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

class GamePlayReward : public Component {
 public:
  /// Real seconds since the application started.
  float GamePlayTime = 0.0f;
  /// Seconds until the next play-time reward.
  float TimeLeft = 0.0f;
  /// "Play Time: 07m : 42s".
  Ref<Text> TimerText;
  /// The gem count, refreshed when the gem reward pays.
  Ref<Text> GemsText;
  /// The countdown on the exit panel.
  Ref<Text> ExitPanelTimerText;
  /// The panel announcing a reward.
  Ref<GameObject> RewardAvailPanel;
  Ref<GameObject> CoinGlow;
  Ref<GameObject> GemGlow;
  /// The reward panel's close button, hidden while a reward waits to be collected.
  Ref<GameObject> CloseBtn;
  /// The reward button on the exit panel.
  Ref<GameObject> ExitRewardBtn;

 private:
  float TargetTime1 = 900.0f;
  float TargetTime2 = 1800.0f;
  bool isCoinReward = false;
  bool isGemReward = false;
  bool CoinRewardCollected = false;
  bool GemRewardCollected = false;

 public:
  /// The reward panel's collect buttons (each has a Button); the first also has an animator.
  std::vector<Ref<GameObject>> RewardButtons;

  /// Restores the collected flags from the profile.
  void OnEnable() override;
  /// The clock, the two countdown texts, and the offer when its time has come.
  void Update() override;
  /// Pays the reward on offer `reward` times (500 coins or 5 gems a unit), once per profile.
  void CollectReward(int reward);

  bool coinOffered() const { return isCoinReward; }
  bool gemOffered() const { return isGemReward; }
  bool coinCollected() const { return CoinRewardCollected; }
  bool gemCollected() const { return GemRewardCollected; }

 private:
  void Offer(bool coin);
  void SetButtonsInteractable(bool interactable);
  void PayCoins(int reward);
  void PayGems(int reward);
};

/// "07m : 42s" for 462.4 seconds: whole minutes in at least two digits, the seconds past them
/// rounded, in two. A time below 0 shows as 0.
std::string PlayTimeText(float seconds);

}  // namespace kf
