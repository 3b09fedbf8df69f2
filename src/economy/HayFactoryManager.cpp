/*
 * Runs the hay factory's purchase, upgrades and stock on top of the player profile. Start connects
 * BuyingAttempt to the buy zone; a paid purchase changes the record, saves it, and lets
 * RefreshOwnedState derive price, income, store and visible objects from it, after which the sign
 * rests until SignReturn. StoreHay and SellHay move the stock, writing the profile first and then
 * copying it to availHay. Start has to run before the other calls, since it registers the instance
 * and keeps the scene's top income.
 */
#include "economy/HayFactoryManager.h"

#include <algorithm>

#include "core/NumberFormat.h"
#include "core/PlayerDataManager.h"
#include "economy/BuyZone.h"
#include "economy/DeliveryVehicle.h"
#include "economy/FactoriesManagerUI.h"
#include "economy/SceneObjects.h"
#include "economy/Wallet.h"
#include "engine/scene/Log.h"

namespace kf {

InstanceRef<HayFactoryManager> HayFactoryManager::instance;

namespace {
using scene_objects::Show;
PlayerData& Profile() { return PlayerDataManager::Record(); }
constexpr int kTopLevel = 2;
}  // namespace

void HayFactoryManager::Start() {
  instance = this;
  // Must precede RefreshOwnedState, which overwrites FactoryIncom with 100 or 200 at the lower
  // levels; the top level takes its income back from here.
  topIncome_ = FactoryIncom;
  signReturn_.Wait(kSignReturnSeconds).Then([this] { SignReturn(); });
  if (BuyZone* buyZone = zone())
    buyZone->Connect(image, {NotEnoughCoins}, [this] { BuyingAttempt(); });
  else
    Log::Warning("HayFactoryManager: no BuyZone on the factory's object; the factory cannot be bought");
  RefreshOwnedState();
  if (owned() && level() == kTopLevel) {
    Show(Canvas, false);
    if (BuyZone* buyZone = zone()) buyZone->SetZoneOn(false);
  }
}

BuyZone* HayFactoryManager::zone() const { return GetComponent<BuyZone>(); }

bool HayFactoryManager::owned() const { return Profile().HayFactory1Purchased; }

// The clamp keeps a stored value outside the range usable: 5 counts as 2, and -1 as 0.
int HayFactoryManager::level() const { return std::clamp(Profile().F1UpgradeTurn, 0, kTopLevel); }

std::string HayFactoryManager::CostShow(int amount) { return AbbreviateNumber(amount); }

void HayFactoryManager::RefreshOwnedState() {
  if (!owned()) {
    Show(UnlockObjects, false);
    Show(LockObjects, true);
    Cost = kPrice;
    if (CostTxt) CostTxt->text = CostShow(Cost);
    if (TitleTxt) TitleTxt->text = "Hay Factory 1";
    return;
  }
  // std::clamp needs a lower bound that is not above the upper one, so a negative capacity is
  // treated as 0.
  availHay = std::clamp(Profile().availableHay, 0, std::max(totalCapacity, 0));
  ShowStore();
  Show(UnlockObjects, true);
  Show(LockObjects, false);
  switch (level()) {
    case 0:
      Cost = kFirstUpgradePrice;
      FactoryIncom = kLevelZeroIncome;
      break;
    case 1:
      Cost = kSecondUpgradePrice;
      FactoryIncom = kLevelOneIncome;
      break;
    default:
      // The top level earns the scene's income from the moment it is bought.
      FactoryIncom = topIncome_;
      // No price or title is set here: nothing is left to sell, and BuyingAttempt refuses at this
      // level.
      return;
  }
  if (CostTxt) CostTxt->text = CostShow(Cost);
  if (TitleTxt) TitleTxt->text = "Upgrade";
}

void HayFactoryManager::ShowStore() { scene_objects::ShowFirst(availableHayObjs, availHay); }

// --- buying and upgrading at the zone ----------------------------------------------------------

void HayFactoryManager::BuyingAttempt() {
  const bool buying = !owned();
  if (!buying && level() >= kTopLevel) return;
  if (buying) Log::Info(Str("HayFactoryManager: a balance of ", Profile().Score, " for the hay factory"));
  if (!wallet::CanAfford(Cost)) {
    Show(NotEnoughCoins, true);
    return;
  }
  // The record changes only after the charge succeeds, so a refused payment leaves ownership and
  // level as they were.
  if (!wallet::Charge(Cost, buying ? CoinSource::Purchase : CoinSource::Upgrade)) return;
  PlayerData& record = Profile();
  if (buying) {
    record.HayFactory1Purchased = true;
    record.UnlockedFactories = scene_objects::SaturatingAdd(record.UnlockedFactories, 1);
  } else {
    record.F1UpgradeTurn = level() + 1;
  }
  PlayerDataManager::SaveData();
  RefreshOwnedState();
  ClosePurchase();
}

void HayFactoryManager::ClosePurchase() {
  Show(Canvas, false);
  if (BuyZone* buyZone = zone()) buyZone->SetZoneOn(false);
  // Reads the level after the purchase was recorded: buying and the first upgrade bring the sign
  // back, the second upgrade does not.
  if (level() < kTopLevel) signReturn_.Start();
}

void HayFactoryManager::SignReturn() {
  Show(Canvas, true);
  if (BuyZone* buyZone = zone()) {
    buyZone->EmptyRing();
    buyZone->SetZoneOn(true);
  }
}

// --- the store --------------------------------------------------------------------------------

void HayFactoryManager::StoreHay() {
  if (!owned()) {
    Log::Info("HayFactoryManager: hay brought to a factory not owned is not stored");
    return;
  }
  if (availHay < totalCapacity) {
    PlayerData& record = Profile();
    // With a capacity of 10, a store of 9 becomes 10, not 11.
    record.availableHay = std::min(availHay + kHayPerStep, totalCapacity);  // never past the capacity
    PlayerDataManager::SaveData();
    availHay = record.availableHay;
    ShowStore();
  }
  // The truck is called even when the store was already full and took nothing, so a full store
  // still prompts a sale.
  if (DeliveryVehicle* truck = DeliveryVehicle::instance.get())
    truck->CheckForDelivery();
  else
    Log::Info("HayFactoryManager: no DeliveryVehicle in the scene; the hay is not sold");
}

void HayFactoryManager::SellHay(int quantity) {
  if (!owned()) {
    Log::Info("HayFactoryManager: no hay is sold from a factory not owned");
    return;
  }
  if (quantity > 0 && availHay >= quantity) {
    PlayerData& record = Profile();
    record.availableHay = availHay - quantity;
    PlayerDataManager::SaveData();
    availHay = record.availableHay;
    // One income per call, whatever the quantity; the reduced stock has been saved before it is
    // paid.
    wallet::Pay(FactoryIncom, CoinSource::HaySale);
  } else {
    Log::Info(Str("HayFactoryManager: a load of ", quantity, " hay is not taken from a store of ", availHay));
  }
  ShowStore();
}

// --- the panel's vehicle upgrades -------------------------------------------------------------

void HayFactoryManager::UpgradeTractor() { UpgradeVehicle(kTractorUpgradePrice, &PlayerData::TractorUpgrade, "tractor"); }

void HayFactoryManager::UpgradeCombine() { UpgradeVehicle(kCombineUpgradePrice, &PlayerData::CombineUpgrade, "combine"); }

// `bought` picks which profile flag guards the sale, while both upgrades add to the one speed
// field that combine and tractor share: a stored 0 becomes 3 after one upgrade and 6 after both.
void HayFactoryManager::UpgradeVehicle(int price, int PlayerData::*bought, const char* what) {
  PlayerData& record = Profile();
  if (!owned() || record.*bought == 1) {
    Log::Info(Str("HayFactoryManager: the ", what, " upgrade is not for sale (",
                  owned() ? "already bought" : "the hay factory is not owned", ")"));
    return;
  }
  if (!wallet::CanAfford(price)) {
    wallet::ShowNotEnoughCash();
    return;
  }
  if (!wallet::Charge(price, CoinSource::Upgrade)) return;
  record.HarvestingVehicleSpeed = scene_objects::SaturatingAdd(record.HarvestingVehicleSpeed, kSpeedPerVehicleUpgrade);
  record.*bought = 1;
  PlayerDataManager::SaveData();
  if (FactoriesManagerUI* panel = FactoriesManagerUI::instance.get()) panel->UpgradeBought();
}

void HayFactoryManager::IndicationCamOn() { indication_.Start(IndicationCam.get()); }

}  // namespace kf
