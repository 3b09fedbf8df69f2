/*
 * Sells the kite factory at its buy zone, keeps its log stock and pays for kite trips. The profile
 * record holds the lasting state and the fields here are working copies, so changes to stock or
 * kites go to the record, are saved, and only then reach the field. A purchase sets the owned flag
 * and then runs CheckFactoryPurchased, the same path Start takes for a factory bought earlier.
 * From then on the log truck calls StoreLogs when it unloads, and the kite truck calls SellLogs
 * when it loads and AddKites when it delivers.
 */
#include "economy/KiteFactoryManager.h"

#include <algorithm>
#include <climits>

#include "core/NumberFormat.h"
#include "core/PlayerDataManager.h"
#include "economy/BuyZone.h"
#include "economy/LogDeliveryVehicle.h"
#include "economy/SceneObjects.h"
#include "economy/Wallet.h"
#include "engine/scene/Log.h"

namespace kf {

InstanceRef<KiteFactoryManager> KiteFactoryManager::instance;

namespace {
using scene_objects::Show;
PlayerData& Profile() { return PlayerDataManager::Record(); }
}  // namespace

void KiteFactoryManager::Start() {
  instance = this;
  AvailableKiteForSale = Profile().AvailableKitesForSale;
  if (auto* zone = GetComponent<BuyZone>())
    zone->Connect(image, {NotEnoughCoins, UnlockForestMessage}, [this] { BuyingAttempt(); });
  else
    Log::Warning("KiteFactoryManager: no BuyZone on the factory's object; the factory cannot be bought");
  CheckFactoryPurchased();
}

bool KiteFactoryManager::owned() const { return Profile().KiteFactoryPurchased; }

std::string KiteFactoryManager::CostShow(int amount) { return AbbreviateNumber(amount); }

// Zero upgrades and one upgrade both pay the base; with a base of 50, three upgrades give 150. The
// product is formed in 64 bits so it cannot overflow before the clamp, which caps it at INT_MAX
// and turns a negative result into 0.
int KiteFactoryManager::IncomeFor(int baseIncome, int upgrades) {
  const int64_t multiplier = upgrades > 1 ? upgrades : 1;
  return static_cast<int>(std::clamp<int64_t>(baseIncome * multiplier, 0, INT_MAX));
}

void KiteFactoryManager::RecomputeIncome() {
  FactoryIncom = IncomeFor(Profile().KiteFactoryIncom, Profile().KiteFactoryUpgrades);
}

// --- buying -----------------------------------------------------------------------------------

void KiteFactoryManager::BuyingAttempt() {
  if (owned()) return;
  // The coins come first: a player short of them is told so, even without the forest.
  if (!wallet::CanAfford(Cost)) {
    Show(NotEnoughCoins, true);
    return;
  }
  if (!Profile().ForestPurchased) {
    Show(UnlockForestMessage, true);
    return;
  }
  // Nothing is recorded until the charge succeeds, so a refused charge leaves the factory unowned.
  if (!wallet::Charge(Cost, CoinSource::Purchase)) return;
  PlayerData& record = Profile();
  // This flag must be set before the log truck is asked below, because the truck's check returns
  // at once while the factory is not owned.
  record.KiteFactoryPurchased = true;
  record.UnlockedFactories = scene_objects::SaturatingAdd(record.UnlockedFactories, 1);
  PlayerDataManager::SaveData();
  if (LogDeliveryVehicle* truck = LogDeliveryVehicle::instance.get())
    truck->CheckForDelivery();
  else
    Log::Info("KiteFactoryManager: no LogDeliveryVehicle in the scene; no logs will come");
  CheckFactoryPurchased();
}

void KiteFactoryManager::CheckFactoryPurchased() {
  RecomputeIncome();
  if (!owned()) {
    Show(Canvas, true);
    Show(UnlockObjects, false);
    Show(LockObjects, true);
    Cost = kPrice;
    if (CostTxt) CostTxt->text = CostShow(Cost);
    if (TitleTxt) TitleTxt->text = "Kite Factory";
    return;
  }
  Show(Canvas, false);
  // Owned, there is nothing left to buy here.
  if (auto* zone = GetComponent<BuyZone>()) zone->SetZoneOn(false);
  PlayerData& record = Profile();
  if (record.KiteFactoryIncom == 0) {  // the first time the factory is found owned
    record.KiteFactoryIncom = kFirstIncome;
    record.LogsStorageCapacty = kFirstStorageCapacity;
    PlayerDataManager::SaveData();
    // The computation at the top ran with a base of 0, so without this second one FactoryIncom
    // would stay 0 until the next SellLogs.
    RecomputeIncome();
  }
  totalLogsCapacity = record.LogsStorageCapacty;
  // The working copy is forced into the range 0 to capacity: 8 saved logs with room for 6 count as
  // 6. The inner max keeps the upper bound from dropping below 0, which std::clamp does not allow.
  availWoods = std::clamp(record.availableWoods, 0, std::max(totalLogsCapacity, 0));
  ShowStock();
  Show(UnlockObjects, true);
  Show(LockObjects, false);
  Show(KiteFactoryManagerGuy, record.KiteFactoryManagerUnlocked);
}

void KiteFactoryManager::ShowStock() { scene_objects::ShowFirst(availableKiteObjs, availWoods); }

// --- kites and logs ---------------------------------------------------------------------------

void KiteFactoryManager::AddKites() {
  if (!owned()) {
    Log::Info("KiteFactoryManager: kites delivered for a factory not owned; nothing is paid");
    return;
  }
  wallet::Pay(FactoryIncom, CoinSource::KiteTrip);
  PlayerData& record = Profile();
  record.AvailableKitesForSale = scene_objects::SaturatingAdd(record.AvailableKitesForSale, kKitesPerTrip);
  PlayerDataManager::SaveData();
  AvailableKiteForSale = record.AvailableKitesForSale;
}

void KiteFactoryManager::StoreLogs() {
  PlayerData& record = Profile();
  // Read again on each call, so a capacity raised in the profile counts from the next load.
  totalLogsCapacity = record.LogsStorageCapacty;
  // With capacity 6, a stock of 4 or of 5 becomes 6, while a full stock stays as it is.
  if (availWoods < totalLogsCapacity) {
    // Never past the capacity, whatever the step.
    record.availableWoods = std::min(availWoods + kLogsPerStep, totalLogsCapacity);
    PlayerDataManager::SaveData();
    availWoods = record.availableWoods;
    ShowStock();
  }
  // This runs even when the stock was full. If the truck itself is unloading, its route is still
  // running and the check changes nothing.
  if (LogDeliveryVehicle* truck = LogDeliveryVehicle::instance.get()) truck->CheckForDelivery();
}

void KiteFactoryManager::SellLogs() {
  RecomputeIncome();
  // Logs leave only in whole steps of 2, so a stock of 1 stays and the count cannot go negative.
  if (availWoods >= kLogsPerStep) {
    PlayerData& record = Profile();
    record.availableWoods = availWoods - kLogsPerStep;
    PlayerDataManager::SaveData();
    availWoods = record.availableWoods;
  }
  ShowStock();
}

void KiteFactoryManager::IndicationCamOn() { indication_.Start(IndicationCam.get()); }

}  // namespace kf
