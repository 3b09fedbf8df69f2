#pragma once
// The factories panel of the gameplay scene, opened from the HUD: three tabs, one at a time.
//   - The kite factory: its figures and its seven upgrades, bought in order (only the next one is
//     offered): upgrades 0 to 4 each add 10 kites made and 10 coins to the factory's base income,
//     upgrade 5 makes the log truck's load 5 logs, upgrade 6 hires the factory manager (who
//     regrows the forest by himself). Each one also counts toward the income's multiplier.
//   - The forest: the regrow button, for 500 coins once all twenty trees are down.
//   - The hay factory: its figures and the two vehicle upgrades (the tractor and the combine).
// The forest and hay tabs of a place not owned open nothing: the panel goes and the place's
// indication view shows where it is, then the panel comes back. The kite tab always opens, and is
// the one shown whenever the panel opens.
//
// Each upgrade row's fourth child is its buy button, whose second child holds the price as a plain
// positive integer; a row whose price reads otherwise cannot be bought. The panel's object carries
// an audio source, played after each upgrade.
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/InstanceRef.h"
#include "engine/ui/UI.h"

namespace kf {

class FactoriesManagerUI : public Component {
 public:
  static constexpr int kUpgradeCount = 7;
  static constexpr int kLastProductionUpgrade = 4;
  static constexpr int kTruckUpgrade = 5;
  static constexpr int kManagerUpgrade = 6;
  static constexpr int kKitesPerUpgrade = 10;
  static constexpr int kIncomePerUpgrade = 10;
  static constexpr int kFirstKitesMaking = 100;
  static constexpr int kUpgradedTruckLoad = 5;
  /// Where the buy button sits among a row's children, and the price among the button's.
  static constexpr int kRowButtonChild = 3;
  /// A row's third child marks the upgrade as bought.
  static constexpr int kRowBoughtChild = 2;
  static constexpr int kButtonPriceChild = 1;
  /// The regrow button's explanation among its parent's children, its price among its own.
  static constexpr int kRegrowExplanationChild = 2;
  static constexpr int kRegrowPriceChild = 1;

  /// The panel; set each time it opens.
  static InstanceRef<FactoriesManagerUI> instance;

  Ref<GameObject> KiteMakingFactoryDetailsPanel;
  /// One row per upgrade, 0 to 6.
  std::vector<Ref<GameObject>> KiteMakingFacotyUpgrades;
  Ref<Text> ProcessingLogsText;
  Ref<Text> MakingTotalKitesText;
  Ref<Text> KiteFactoryTotalIncomText;
  Ref<Text> LogStorageCapacityText;

 private:
  int TotalKitesMaking = 0;

 public:
  Ref<GameObject> ForestDetailsPanel;
  Ref<Button> ReGrowTreesButton;
  Ref<GameObject> HayFactoryDetailsPanel;
  Ref<Text> HayFactoryIncomeText;
  Ref<Text> ProcessingHayText;
  Ref<Text> HayDeliveryCapacityText;
  /// 0 the tractor upgrade, 1 the combine upgrade.
  std::vector<Ref<GameObject>> HayVehicleUpgradeBts;

  /// Opening: the buttons refreshed, the kite factory tab shown.
  void OnEnable() override;

  void KiteFactoryButton();
  void ForesstButtonPress();
  void HayFactoryButtonPress();
  /// The buy button of row `upgrade`: the next upgrade in order, for its row's price.
  void UpgradeKiteMakingFactory(int upgrade);
  /// Which buttons can be pressed: the next upgrade row, the regrow button, the vehicle upgrades
  /// not yet bought.
  void CheckForUpdate();
  /// After an upgrade bought here or from the hay tab: the panel's sound, the buttons refreshed.
  void UpgradeBought();

  /// A price as the rows hold it: digits only, a positive 32-bit integer.
  static bool ParsePrice(const std::string& text, int& price);

 private:
  GameObject* RowChild(int upgrade, int child) const;
  Button* RowButton(int upgrade) const;
  Text* RowPrice(int upgrade) const;
  void ShowTab(const Ref<GameObject>& tab);
  void FillKiteTexts();
  void FillHayTexts();
  void RefreshRegrowButton();
  void ApplyUpgrade(int upgrade);
};

}  // namespace kf
