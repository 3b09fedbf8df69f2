#pragma once
// A money bag in the gameplay world: its panel shows the bag's value and a button that asks for a
// rewarded advertisement; when the ad is over the bag pays its value, opens and pays the raised
// value as well, empties, and comes back two minutes later showing the raised value.
//
// A bag is built as a root object tagged "MoneyBag" with a trigger box (the player character's
// zone hooks show the bag's panel while the character stands in it) and these children, in order:
//   0  the bag model (kMoneyBagModel), with an animator whose trigger "trigger" opens the bag;
//   1  a holder whose first child is the bag's panel: this component, the value label, and a
//      child "Buy" holding the button "GetButton";
//   2  the effect shown while the bag pays out (`MoneyEffect`).
//
// The four bags behave alike and differ only in the reward context by which the ad manager finds
// the one to pay: MoneyBag, MoneyBag1, MoneyBag2, MoneyBag3 (each its own component type, so a
// look-up by type finds exactly that bag).
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

/// The bag model's object name under the bag's root (the root carries the bag's own name, which
/// scripts and tests find it by, so the model is named apart from it).
inline constexpr const char* kMoneyBagModel = "BagModel";

class MoneyBagPickup : public Component {
 public:
  /// The value label: value + "$".
  Ref<Text> text;
  /// Shown while the bag pays out.
  Ref<GameObject> MoneyEffect;

  /// Reads the bag's value from "MoneyValue" (600 by default), shows it, and ties the bag's button
  /// to MoneyBagClicked (once, however often the panel is shown).
  void OnEnable() override;
  /// The panel goes when the character walks away: an advertisement asked for here is over.
  void OnDisable() override;

  /// The bag's button: vibrates, refreshes the label and asks for the bag's rewarded advertisement.
  void MoneyBagClicked();
  /// The ad manager's call when the advertisement for this bag is over: the payout cycle. Ignored
  /// unless this bag asked for an advertisement, and while a payout cycle runs.
  void Events_onRewardedVideoAdRewardedEvent();

  const std::string& rewardContext() const { return rewardContext_; }
  int value() const { return moneyValue; }
  /// From the payout until the bag is back (122.5 s).
  bool cycleRunning() const;
  /// Asked for an advertisement that has not paid yet.
  bool adPending() const { return adPending_; }

 protected:
  explicit MoneyBagPickup(std::string rewardContext) : rewardContext_(std::move(rewardContext)) {}

 private:
  /// The bag's root: the nearest ancestor tagged "MoneyBag".
  GameObject* Root() const;
  GameObject* Model() const;
  GameObject* BuyGroup() const;
  void SetZoneEnabled(bool enabled);
  void RefreshLabel();
  void Emptied();
  void Refilled();

  /// The bag's "GetButton", found when the bag first becomes active.
  Ref<Button> moneyBag;
  /// The bag's value in coins.
  int moneyValue = 0;
  std::string rewardContext_;
  bool adPending_ = false;
};

class MoneyBag final : public MoneyBagPickup {
 public:
  MoneyBag() : MoneyBagPickup("MoneyBag") {}
};
class MoneyBag1 final : public MoneyBagPickup {
 public:
  MoneyBag1() : MoneyBagPickup("MoneyBag1") {}
};
class MoneyBag2 final : public MoneyBagPickup {
 public:
  MoneyBag2() : MoneyBagPickup("MoneyBag2") {}
};
class MoneyBag3 final : public MoneyBagPickup {
 public:
  MoneyBag3() : MoneyBagPickup("MoneyBag3") {}
};

/// The value a bag reads when "MoneyValue" is not set.
inline constexpr int kMoneyBagDefaultValue = 600;

}  // namespace kf
