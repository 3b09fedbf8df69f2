#pragma once
// The kite factory: bought for 10000 coins at its buy zone once the forest is owned. The log truck
// brings it the forest's logs (each unloading lays 2 logs in its stock and makes 100 kites for the
// kite truck); each kite truck trip pays the factory's income and counts 100 kites made for sale.
// The income starts at 50 coins a trip and grows with the factory upgrades of the factories panel:
// the base income (the profile's KiteFactoryIncom) times the number of upgrades bought, when that
// is more than 1.
//
// Its object carries the buy zone and is named after it, so a script can stand the player in it.
#include <string>
#include <vector>

#include "economy/IndicationView.h"
#include "engine/scene/Component.h"
#include "engine/scene/InstanceRef.h"
#include "engine/ui/UI.h"

namespace kf {

class KiteFactoryManager : public Component {
 public:
  static constexpr int kPrice = 10000;
  static constexpr int kFirstIncome = 50;
  static constexpr int kFirstStorageCapacity = 6;
  static constexpr int kKitesPerTrip = 100;
  static constexpr int kLogsPerStep = 2;

  /// The kite factory of the running scene; set when it starts.
  static InstanceRef<KiteFactoryManager> instance;

  /// The factory's log stock, one object per stored log, shown in list order.
  std::vector<Ref<GameObject>> availableKiteObjs;
  /// Shown only while the factory is owned / only while it is not.
  std::vector<Ref<GameObject>> UnlockObjects;
  std::vector<Ref<GameObject>> LockObjects;
  /// Log storage capacity (the profile's LogsStorageCapacty).
  int totalLogsCapacity = 0;
  /// Logs in the stock (the profile's availableWoods).
  int availWoods = 0;
  int Cost = kPrice;
  /// Kites made for sale (the profile's AvailableKitesForSale).
  int AvailableKiteForSale = 0;
  /// The zone's sign: its price, its title ("Kite Factory"), its fill ring and the sign itself.
  Ref<Text> CostTxt;
  Ref<Text> TitleTxt;
  Ref<Image> image;
  Ref<GameObject> Canvas;
  /// Shown when the coins do not reach the price / when the forest is not yet owned; both hidden
  /// when the player leaves the zone.
  Ref<GameObject> NotEnoughCoins;
  Ref<GameObject> UnlockForestMessage;
  /// Coins a kite truck trip pays, as last computed.
  int FactoryIncom = 0;
  /// The camera that shows the factory for the indication view.
  Ref<GameObject> IndicationCam;
  /// The factory's manager, shown once hired.
  Ref<GameObject> KiteFactoryManagerGuy;

  void Start() override;

  /// The state the profile says: the sign or the factory at work, its stock, its income.
  void CheckFactoryPurchased();
  /// The kite truck's delivery: pays the income and counts 100 kites made for sale.
  void AddKites();
  /// Two logs into the stock while it is below capacity; then the log truck looks for a load.
  void StoreLogs();
  /// Two logs out of the stock when it holds them (they leave as kites).
  void SellLogs();
  /// `amount` in the abbreviated number format.
  static std::string CostShow(int amount);
  /// Shows the factory for three seconds, then the factories panel again.
  void IndicationCamOn();

  bool owned() const;
  /// The income the profile's base and upgrade count give.
  static int IncomeFor(int baseIncome, int upgrades);

 private:
  void BuyingAttempt();
  void RecomputeIncome();
  void ShowStock();

  IndicationView indication_{*this};
};

}  // namespace kf
