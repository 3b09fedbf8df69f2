#pragma once
// The hay factory: bought for 10000 coins at its buy zone, then upgraded twice at the same zone
// (5000, then 10000 coins), each upgrade raising the coins a load of hay sells for: 100, 200, then
// the scene's own top income. After each purchase the sign goes for 20 seconds (the zone is off)
// and comes back with the next offer; after the second upgrade it is gone for good. The tractor
// stores the hay the combine cut, 2 at a time, up to the store's capacity; the hay truck sells it
// 2 at a time. Two vehicle upgrades from the factories panel make the combine and the tractor
// faster.
//
// Its object carries the buy zone and is named after it, so a script can stand the player in it.
#include <string>
#include <vector>

#include "economy/IndicationView.h"
#include "engine/scene/Component.h"
#include "engine/scene/InstanceRef.h"
#include "engine/scene/Sequence.h"
#include "engine/ui/UI.h"

namespace kf {

class BuyZone;
class PlayerData;

class HayFactoryManager : public Component {
 public:
  static constexpr int kPrice = 10000;
  static constexpr int kFirstUpgradePrice = 5000;
  static constexpr int kSecondUpgradePrice = 10000;
  static constexpr int kLevelZeroIncome = 100;
  static constexpr int kLevelOneIncome = 200;
  static constexpr int kHayPerStep = 2;
  static constexpr int kTractorUpgradePrice = 1000;
  static constexpr int kCombineUpgradePrice = 1500;
  static constexpr int kSpeedPerVehicleUpgrade = 3;
  static constexpr float kSignReturnSeconds = 20.0f;

  /// The hay factory of the running scene; set when it starts.
  static InstanceRef<HayFactoryManager> instance;

  /// The hay store, one object per hay unit, shown in list order.
  std::vector<Ref<GameObject>> availableHayObjs;
  /// Shown only while the factory is owned / only while it is not.
  std::vector<Ref<GameObject>> UnlockObjects;
  std::vector<Ref<GameObject>> LockObjects;
  /// The store's capacity (scene value).
  int totalCapacity = 10;
  /// Hay in the store (the profile's availableHay).
  int availHay = 0;
  /// The price the zone offers now.
  int Cost = kPrice;
  /// Coins one load of hay sells for. The scene sets the income of the fully upgraded factory here;
  /// the levels below it set their own.
  int FactoryIncom = 0;
  /// The zone's sign: its price, its title ("Hay Factory 1" or "Upgrade"), the sign itself and its
  /// fill ring.
  Ref<Text> CostTxt;
  Ref<Text> TitleTxt;
  Ref<GameObject> Canvas;
  /// Shown when the coins do not reach the price; hidden when the player leaves the zone.
  Ref<GameObject> NotEnoughCoins;
  /// The camera that shows the factory for the indication view.
  Ref<GameObject> IndicationCam;
  Ref<Image> image;

  void Start() override;

  /// The tractor unloads: 2 hay into the store below its capacity; then the hay truck looks.
  void StoreHay();
  /// The hay truck takes `quantity` hay when the store holds it, for one load's income.
  void SellHay(int quantity);
  /// `amount` in the abbreviated number format.
  static std::string CostShow(int amount);
  /// Shows the factory for three seconds, then the factories panel again.
  void IndicationCamOn();
  /// The panel's vehicle upgrades: +3 speed for the combine and the tractor, once each.
  void UpgradeTractor();
  void UpgradeCombine();

  bool owned() const;
  /// The upgrade level: 0 none, 1 the first upgrade, 2 both.
  int level() const;
  /// The income the scene gave the fully upgraded factory.
  int topIncome() const { return topIncome_; }

 private:
  void BuyingAttempt();
  /// The state the profile says: lock or unlock sets, store, price, title and income.
  void RefreshOwnedState();
  void ShowStore();
  /// After a purchase: the sign hidden and the zone off, and back in 20 s unless nothing is left.
  void ClosePurchase();
  void SignReturn();
  void UpgradeVehicle(int price, int PlayerData::*owned, const char* what);
  BuyZone* zone() const;

  IndicationView indication_{*this};
  Sequence signReturn_{*this};
  int topIncome_ = 0;
};

}  // namespace kf
