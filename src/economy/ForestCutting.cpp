/*
 * Runs the forest from purchase through felling and log sales to regrowth. The player record holds
 * the lasting state, and RefreshOwnedState rebuilds the scene from it after a start, a purchase or
 * a regrow. Each felled tree and each sold load passes through UpdateLogs, which settles the log
 * counter, checks for a regrow and redraws the pile. The stored counter is kept one above the
 * pile, so code that changes one must bring the other along.
 */
#include "economy/ForestCutting.h"

#include <algorithm>

#include "core/NumberFormat.h"
#include "core/PlayerDataManager.h"
#include "economy/BuyZone.h"
#include "economy/EmployeeMovement.h"
#include "economy/FactoriesManagerUI.h"
#include "economy/ForestTree.h"
#include "economy/Wallet.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "settings/Localization.h"

namespace kf {

InstanceRef<ForestCutting> ForestCutting::instance;

namespace {
void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}
void Show(const std::vector<Ref<GameObject>>& objects, bool shown) {
  for (const Ref<GameObject>& object : objects) Show(object, shown);
}
PlayerData& Profile() { return PlayerDataManager::Record(); }
}  // namespace

void ForestCutting::Start() {
  instance = this;
  if (auto* zone = GetComponent<BuyZone>())
    zone->Connect(image, {NotEnoughCoins, UnlockKiteFactoryMessage}, [this] { BuyingAttempt(); });
  else
    Log::Warning("ForestCutting: no BuyZone on the forest's object; the forest cannot be bought");
  RefreshOwnedState();
}

bool ForestCutting::owned() const { return Profile().ForestPurchased; }

bool ForestCutting::waitingToRegrow() const { return owned() && Profile().TotalCutTreesInForest >= kTreeCount; }

std::string ForestCutting::CostShow(int amount) { return AbbreviateNumber(amount); }

// --- buying ----------------------------------------------------------------------------------

void ForestCutting::BuyingAttempt() {
  if (owned()) return;
  if (!wallet::CanAfford(Cost)) {
    Show(NotEnoughCoins, true);
    return;
  }
  // Ownership is stored only after the charge has gone through; a refused charge leaves the forest
  // unowned.
  if (!wallet::Charge(Cost, CoinSource::Purchase)) return;
  Profile().ForestPurchased = true;
  PlayerDataManager::SaveData();
  CreateEmployee();
  RefreshOwnedState();
  Show(Canvas, false);
}

void ForestCutting::CreateEmployee() {
  // The purchase and each refresh both come here, so an existing woodcutter has to be kept or a
  // second would fell the same trees.
  if (employee) return;
  if (!employeeTemplate) {
    Log::Warning("ForestCutting: no woodcutter template; nobody fells the trees");
    return;
  }
  employee = world().Instantiate(employeeTemplate, EmployeeStartLocation.position, EmployeeStartLocation.rotation);
}

void ForestCutting::RefreshOwnedState() {
  if (!owned()) {
    Show(Canvas, true);
    Show(UnlockObjects, false);
    Show(LockObjects, true);
    Cost = kPrice;
    if (CostTxt) CostTxt->text = CostShow(Cost);
    if (TitleTxt) TitleTxt->text = Localization::Text("farm.forest", "Forest");
    return;
  }
  CreateEmployee();
  Show(Canvas, false);
  PlayerData& record = Profile();
  currentTreeIndex = record.TotalCutTreesInForest;
  // The stored counter stands one ahead of the pile: show that pile, and add no log for it.
  AvailableLogs = std::clamp(record.LogsGenrated - 1, 0, kMaxLogs);
  // A stored 0 gives an empty pile and is raised to 1; left at 0, the next log would make the
  // counter 1 and the pile still 0. A stored 6 means 5 logs and needs no change.
  if (record.LogsGenrated < AvailableLogs + 1) {
    record.LogsGenrated = AvailableLogs + 1;
    PlayerDataManager::SaveData();
  }
  CheckRegrow();
  ShowPile();
  Show(UnlockObjects, true);
  Show(LockObjects, false);
  // Read again here because CheckRegrow may have regrown the forest and set the count to 0. With 7
  // cut, trees 0 to 6 show as felled.
  const int felled = std::clamp(Profile().TotalCutTreesInForest, 0, static_cast<int>(treeLocations.size()));
  for (size_t i = 0; i < treeLocations.size(); ++i)
    if (GameObject* tree = treeLocations[i].get())
      if (auto* status = tree->GetComponent<ForestTree>()) status->TreeStatus(static_cast<int>(i) < felled);
}

// --- trees and logs ---------------------------------------------------------------------------

GameObject* ForestCutting::GetTree() {
  const int index = Profile().TotalCutTreesInForest;
  currentTreeIndex = index;
  if (index < 0 || static_cast<size_t>(index) >= treeLocations.size()) return nullptr;
  return treeLocations[static_cast<size_t>(index)].get();
}

void ForestCutting::UpdateLogs() {
  AddLog();
  CheckRegrow();
  ShowPile();
}

void ForestCutting::AddLog() {
  // A full pile returns before the counter moves, so 21 stays 21 for 20 logs. Below the cap,
  // counter 4 and pile 3 become 5 and 4.
  if (AvailableLogs > kMaxLogs - 1) {
    AvailableLogs = kMaxLogs;
    return;
  }
  PlayerData& record = Profile();
  record.LogsGenrated += 1;
  PlayerDataManager::SaveData();
  AvailableLogs = record.LogsGenrated - 1;
}

void ForestCutting::ShowPile() {
  const int shown = std::clamp(AvailableLogs, 0, static_cast<int>(DisplayLog.size()));
  for (size_t i = 0; i < DisplayLog.size(); ++i) Show(DisplayLog[i], static_cast<int>(i) < shown);
}

void ForestCutting::SellLogs(int quantity) {
  if (quantity <= 0 || AvailableLogs < quantity) {
    Log::Info(Str("ForestCutting: a load of ", quantity, " logs is not taken from a pile of ", AvailableLogs));
    return;
  }
  PlayerData& record = Profile();
  AvailableLogs -= quantity;
  // Stores the pile without its lead of one, because UpdateLogs below adds it back: selling 2 from
  // 5 leaves pile 3 and counter 3, then AddLog makes the counter 4 and keeps the pile at 3.
  // Without that call the next start would show one log too few.
  record.LogsGenrated = AvailableLogs;
  PlayerDataManager::SaveData();
  AvailableLogs = record.LogsGenrated;
  wallet::Pay(kLoadCoins, CoinSource::Load);
  UpdateLogs();
}

// --- regrowing --------------------------------------------------------------------------------

void ForestCutting::CheckRegrow() {
  if (!waitingToRegrow()) return;
  const bool managed = Profile().KiteFactoryManagerUnlocked;
  // Set before Regrow, which charges whatever regrowCost holds.
  regrowCost = managed ? kManagedRegrowCost : kRegrowCost;
  if (RegrowCostTxt) RegrowCostTxt->text = CostShow(regrowCost);
  if (managed && wallet::CanAfford(regrowCost)) {
    Regrow();
    return;
  }
  Show(ReGrowTreeIndicators, true);
}

void ForestCutting::Update() {
  if (!waitingToRegrow() || !Profile().KiteFactoryManagerUnlocked) return;
  // Spaces out the attempts: without it the check would run every frame until the coins suffice.
  if (Time::time() < nextRegrowTry_) return;
  nextRegrowTry_ = Time::time() + kRegrowRetrySeconds;
  CheckRegrow();
}

void ForestCutting::ReGrowTree() {
  if (!waitingToRegrow()) {
    Log::Info(Str("ForestCutting: the forest ", owned() ? "still has trees standing" : "is not owned",
                  "; there is nothing to regrow"));
    return;
  }
  regrowCost = Profile().KiteFactoryManagerUnlocked ? kManagedRegrowCost : kRegrowCost;
  if (!wallet::CanAfford(regrowCost)) {
    wallet::ShowNotEnoughCash();
    return;
  }
  Regrow();
}

void ForestCutting::Regrow() {
  if (!wallet::Charge(regrowCost, CoinSource::Regrow)) return;
  PlayerData& record = Profile();
  // Reset before StartCuttingAgain and RefreshOwnedState, which both read this count: at 0 the
  // woodcutter gets tree 0, the trees stand, and the nested CheckRegrow returns instead of
  // charging again.
  record.TotalCutTreesInForest = 0;
  PlayerDataManager::SaveData();
  currentTreeIndex = 0;
  if (auto* woodcutter = employee ? employee->GetComponent<EmployeeMovement>() : nullptr)
    woodcutter->StartCuttingAgain();
  Show(ReGrowTreeIndicators, false);
  if (!record.KiteFactoryManagerUnlocked) DisableRegrowButton();
  RefreshOwnedState();
}

void ForestCutting::DisableRegrowButton() {
  FactoriesManagerUI* panel = FactoriesManagerUI::instance.get();
  if (Button* button = panel ? panel->ReGrowTreesButton.get() : nullptr) button->interactable = false;
}

void ForestCutting::IndicationCamOn() { indication_.Start(IndicationCam.get()); }

}  // namespace kf
