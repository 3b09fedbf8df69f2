#pragma once
// The tip box in the gameplay world: it fills with a coin every half second up to its capacity,
// one more coin pile showing for every ten coins. Standing in its zone fills the sign's ring; a
// full ring asks for a rewarded advertisement, and when the ad is over the box pays what it holds,
// its capacity rises by 100, and it is away for 20 seconds before filling again from 0.
//
// The zone is a trigger box on the component's own object; the sign (`Canvas`) holds the ring
// (`image`) and the coin label (`text`).
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

class TipBox : public Component {
 public:
  /// The fill ring of the zone.
  Ref<Image> image;
  /// The box's sign (ring and coin label).
  Ref<GameObject> Canvas;
  /// The coin label: coins + "$".
  Ref<Text> text;
  /// Coin piles, one more shown for every 10 coins.
  std::vector<Ref<GameObject>> monies;

  /// Reads the capacity from "MoneyValue" (1000 by default).
  void OnEnable() override;
  /// The filling step.
  void Update() override;
  /// The zone: while the character (an object named "Player") stands in it, the ring fills in
  /// steps of 0.05 every 0.05 s; a full ring asks for the box's advertisement.
  void OnTriggerStay(const Contact& contact) override;
  /// Leaving empties the ring. An advertisement asked for and not paid (not finished, or none was
  /// ready) is over then too, so the box can be asked again on the next visit.
  void OnTriggerExit(const Contact& contact) override;

  /// The ad manager's call when the advertisement with context "TipBox" is over: the payout.
  /// Ignored unless the box asked for it, and while a payout's 20 seconds run.
  void Events_onRewardedVideoAdRewardedEvent();

  int coins() const { return currentMoney; }
  int capacity() const { return moneyValue; }
  /// From the full ring until the box is back after a payout.
  bool collected() const { return isCollected; }
  /// The 20 seconds after a payout.
  bool away() const { return IsInvoking(kBack); }

 private:
  static constexpr const char* kBack = "TipBoxBack";
  void SetZone(bool enabled);
  void ShowLabel();
  void Back();

  /// Game time of the zone's last fill step.
  float time = 0.0f;
  /// Set while an advertisement for this box is pending or the box pays out.
  bool isCollected = false;
  /// Coins in the box.
  int currentMoney = 0;
  /// Game time the last coin was added.
  float lastTime = 0.0f;
  /// Index of the last coin pile shown.
  int currentOpenMoneyCount = 0;
  /// The box's capacity in coins.
  int moneyValue = 0;
};

/// The capacity a box reads when "MoneyValue" is not set.
inline constexpr int kTipBoxDefaultCapacity = 1000;

}  // namespace kf
