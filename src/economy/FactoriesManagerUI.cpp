/*
 * Turns button presses on the factories panel into tab switches, purchases and refreshed labels.
 * Progress lives in the shared player record: handlers change it through a reference, save it, and
 * redraw from it. A purchase runs in a fixed order: check that the row is next, read its price
 * from the row's own text, charge, apply the effect, raise the count, save, refresh. Rows, labels
 * and factories may be absent from the scene, so lookups are tested before use.
 */
#include "economy/FactoriesManagerUI.h"

#include <charconv>

#include "core/PlayerDataManager.h"
#include "economy/ForestCutting.h"
#include "economy/HayFactoryManager.h"
#include "economy/KiteFactoryManager.h"
#include "economy/SceneObjects.h"
#include "economy/Wallet.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Log.h"
#include "kite/SPGameManager.h"

namespace kf {

InstanceRef<FactoriesManagerUI> FactoriesManagerUI::instance;

namespace {
using scene_objects::Show;
PlayerData& Profile() { return PlayerDataManager::Record(); }

GameObject* Child(const Transform& parent, int index) {
  Transform* child = parent.GetChild(index);
  return child ? &child->gameObject() : nullptr;
}

Text* TextOf(GameObject* object) { return object ? object->GetComponent<Text>() : nullptr; }

void SetText(const Ref<Text>& label, const std::string& text) {
  if (Text* shown = label.get()) shown->text = text;
}

void SetInteractable(GameObject* object, bool interactable) {
  if (auto* button = object ? object->GetComponent<Button>() : nullptr) button->interactable = interactable;
}

/// Hides the panel the gameplay manager shows, so a place's indication view can be seen.
void HidePanel() {
  SPGameManager* manager = SPGameManager::instance.get();
  Show(manager ? manager->FactoriesManagerUIPanel : Ref<GameObject>(), false);
}
}  // namespace

// Leaves price untouched on failure. "500" gives 500; "1,000" fails at the comma, "-5" at the
// sign, "0" at the test for a positive value, and "2147483648" passes the digit check but is out
// of range for a 32-bit int, which from_chars reports as an error.
bool FactoriesManagerUI::ParsePrice(const std::string& text, int& price) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value <= 0) return false;
  price = value;
  return true;
}

void FactoriesManagerUI::OnEnable() {
  instance = this;
  CheckForUpdate();
  KiteFactoryButton();
}

// --- tabs -------------------------------------------------------------------------------------

void FactoriesManagerUI::ShowTab(const Ref<GameObject>& tab) {
  for (const Ref<GameObject>* each : {&KiteMakingFactoryDetailsPanel, &ForestDetailsPanel, &HayFactoryDetailsPanel})
    Show(*each, each->get() == tab.get());
}

void FactoriesManagerUI::KiteFactoryButton() {
  ShowTab(KiteMakingFactoryDetailsPanel);
  PlayerData& record = Profile();
  // Zero is taken as not yet set: the first opening stores 100 and saves it, and later openings
  // find it non-zero.
  if (record.TotalKitesMaking == 0) {
    record.TotalKitesMaking = kFirstKitesMaking;
    PlayerDataManager::SaveData();
  }
  TotalKitesMaking = record.TotalKitesMaking;
  FillKiteTexts();
}

// The kite figure comes from the member copy, not the record, so callers refresh TotalKitesMaking
// before calling this.
void FactoriesManagerUI::FillKiteTexts() {
  const PlayerData& record = Profile();
  const KiteFactoryManager* factory = KiteFactoryManager::instance.get();
  SetText(ProcessingLogsText, Str("Processing Logs: ", record.LogDeliveryCapacty));
  SetText(KiteFactoryTotalIncomText, Str("Factory Incom: ", factory ? factory->FactoryIncom : 0));
  SetText(MakingTotalKitesText, Str("Making kite: ", TotalKitesMaking));
  SetText(LogStorageCapacityText, Str("Logs Storage Capacity: ", record.LogsStorageCapacty));
}

void FactoriesManagerUI::ForesstButtonPress() {
  if (Profile().ForestPurchased) {
    ShowTab(ForestDetailsPanel);
    RefreshRegrowButton();  // trees may have fallen since the panel opened
    return;
  }
  ForestCutting* forest = ForestCutting::instance.get();
  // Tested before the panel is hidden: the indication view is what brings the panel back, so
  // hiding it without a forest would leave the player with no panel.
  if (!forest) {
    Log::Info("FactoriesManagerUI: no ForestCutting in the scene; there is no forest to show");
    return;
  }
  HidePanel();
  forest->IndicationCamOn();
}

void FactoriesManagerUI::HayFactoryButtonPress() {
  HayFactoryManager* factory = HayFactoryManager::instance.get();
  if (Profile().HayFactory1Purchased) {
    ShowTab(HayFactoryDetailsPanel);
    FillHayTexts();
    CheckForUpdate();
    return;
  }
  if (!factory) {
    Log::Info("FactoriesManagerUI: no HayFactoryManager in the scene; there is no hay factory to show");
    return;
  }
  HidePanel();
  factory->IndicationCamOn();
}

void FactoriesManagerUI::FillHayTexts() {
  const HayFactoryManager* factory = HayFactoryManager::instance.get();
  const int income = factory ? factory->FactoryIncom : 0;
  const int capacity = factory ? factory->totalCapacity : 0;
  SetText(HayFactoryIncomeText, Str("FactoryIncome: ", income));
  SetText(HayDeliveryCapacityText, Str("Delivery Capacity: ", capacity));
  SetText(ProcessingHayText, Str("Processing hay: ", capacity));
}

// --- upgrades ---------------------------------------------------------------------------------

GameObject* FactoriesManagerUI::RowChild(int upgrade, int child) const {
  if (upgrade < 0 || static_cast<size_t>(upgrade) >= KiteMakingFacotyUpgrades.size()) return nullptr;
  GameObject* row = KiteMakingFacotyUpgrades[static_cast<size_t>(upgrade)].get();
  return row ? Child(row->transform(), child) : nullptr;
}

Button* FactoriesManagerUI::RowButton(int upgrade) const {
  GameObject* button = RowChild(upgrade, kRowButtonChild);
  return button ? button->GetComponent<Button>() : nullptr;
}

Text* FactoriesManagerUI::RowPrice(int upgrade) const {
  GameObject* button = RowChild(upgrade, kRowButtonChild);
  return button ? TextOf(Child(button->transform(), kButtonPriceChild)) : nullptr;
}

void FactoriesManagerUI::UpgradeKiteMakingFactory(int upgrade) {
  PlayerData& record = Profile();
  // The row must equal the number already bought: with 3 bought, rows 0 to 2 are done and only row
  // 3 passes. A second press on the same row is refused because the count has moved on. With 7
  // bought, row 7 matches the count but fails the upper bound.
  if (!record.KiteFactoryPurchased || upgrade < 0 || upgrade >= kUpgradeCount || upgrade != record.KiteFactoryUpgrades) {
    Log::Info(Str("FactoriesManagerUI: kite factory upgrade ", upgrade, " is not for sale (",
                  record.KiteFactoryPurchased ? "the next is " : "the factory is not owned",
                  record.KiteFactoryPurchased ? Str(record.KiteFactoryUpgrades) : std::string(), ")"));
    return;
  }
  const Text* priceText = RowPrice(upgrade);
  int price = 0;
  if (!priceText || !ParsePrice(priceText->text, price)) {
    Log::Warning(Str("FactoriesManagerUI: kite factory upgrade ", upgrade, " has no price that reads as one (\"",
                     priceText ? priceText->text : std::string(), "\"); it is not sold"));
    return;
  }
  // A shortfall is tested first so the player gets the message; Charge below can still refuse, and
  // no upgrade has been applied by then.
  if (!wallet::CanAfford(price)) {
    wallet::ShowNotEnoughCash();
    return;
  }
  if (!wallet::Charge(price, CoinSource::Upgrade)) return;
  ApplyUpgrade(upgrade);
  // Raised before saving, so the effect and the new count are stored together; stored apart, an
  // interruption could leave the upgrade applied but still for sale.
  record.KiteFactoryUpgrades += 1;
  PlayerDataManager::SaveData();
  // The income counts the upgrade just bought, and the tab shows it at once.
  if (KiteFactoryManager* factory = KiteFactoryManager::instance.get()) factory->CheckFactoryPurchased();
  TotalKitesMaking = record.TotalKitesMaking;
  FillKiteTexts();
  UpgradeBought();
}

// Changes the record only; the caller raises the upgrade count and saves. Starting from 100 kites,
// upgrades 0 to 4 lead to 110, 120, 130, 140 and 150, while upgrade 5 sets the truck's load to 5
// outright, whatever it was before.
void FactoriesManagerUI::ApplyUpgrade(int upgrade) {
  PlayerData& record = Profile();
  if (upgrade <= kLastProductionUpgrade) {
    record.TotalKitesMaking = scene_objects::SaturatingAdd(record.TotalKitesMaking, kKitesPerUpgrade);
    record.KiteFactoryIncom = scene_objects::SaturatingAdd(record.KiteFactoryIncom, kIncomePerUpgrade);
  } else if (upgrade == kTruckUpgrade) {
    record.LogDeliveryCapacty = kUpgradedTruckLoad;
  } else if (upgrade == kManagerUpgrade) {
    record.UnlockedManagers = scene_objects::SaturatingAdd(record.UnlockedManagers, 1);
    record.KiteFactoryManagerUnlocked = true;
  }
}

void FactoriesManagerUI::UpgradeBought() {
  if (auto* sound = GetComponent<AudioSource>()) sound->Play();
  CheckForUpdate();
}

void FactoriesManagerUI::CheckForUpdate() {
  const PlayerData& record = Profile();
  for (int i = 0; i < static_cast<int>(KiteMakingFacotyUpgrades.size()); ++i) {
    // In an owned factory with 2 upgrades bought, rows 0 and 1 carry the bought mark, row 2 can be
    // pressed and rows 3 to 6 cannot. With 7 bought no row matches, so none can be pressed.
    if (Button* buy = RowButton(i)) buy->interactable = record.KiteFactoryPurchased && i == record.KiteFactoryUpgrades;
    if (GameObject* bought = RowChild(i, kRowBoughtChild)) bought->SetActive(i < record.KiteFactoryUpgrades);
  }
  RefreshRegrowButton();
  // The order has to match HayVehicleUpgradeBts: tractor first, then combine.
  const int bought[] = {record.TractorUpgrade, record.CombineUpgrade};
  for (size_t i = 0; i < HayVehicleUpgradeBts.size() && i < std::size(bought); ++i) {
    GameObject* button = HayVehicleUpgradeBts[i].get();
    // Only a stored value of 1 counts as bought; otherwise the button is left as it is, so this
    // loop disables but never enables one.
    if (!button || bought[i] != 1) continue;
    SetInteractable(button, false);
    // Its row marks it bought, as the factory's rows do.
    if (Transform* row = button->transform().parent())
      if (GameObject* mark = Child(*row, kRowBoughtChild)) mark->SetActive(true);
  }
}

void FactoriesManagerUI::RefreshRegrowButton() {
  Button* regrow = ReGrowTreesButton.get();
  if (!regrow) return;
  Transform* parent = regrow->transform().parent();
  Text* explanation = parent ? TextOf(Child(*parent, kRegrowExplanationChild)) : nullptr;
  Text* price = TextOf(Child(regrow->transform(), kRegrowPriceChild));
  auto labels = [&](const char* why, int cost) {
    if (explanation) explanation->text = why;
    if (price) price->text = Str(cost);
  };
  const PlayerData& record = Profile();
  const bool allDown = record.TotalCutTreesInForest >= ForestCutting::kTreeCount;
  // The order of the cases matters: a hired manager is tested before the fallen trees, so the
  // button stays disabled even with all 20 down, when the forest regrows by itself. With no
  // manager, 20 down enables the button and 12 down reaches the last case.
  if (!record.KiteFactoryPurchased) {
    regrow->interactable = false;
    if (explanation) explanation->text = "Unlock Kite Factory to sell Storage logs first";
  } else if (record.KiteFactoryManagerUnlocked) {
    regrow->interactable = false;
    labels("Trees regrowing now managed by Factory Manager", ForestCutting::kManagedRegrowCost);
  } else if (allDown) {
    regrow->interactable = true;
    labels("All the trees are down: plant them again", ForestCutting::kRegrowCost);
  } else {
    regrow->interactable = false;
    labels("Regrow once all 20 trees are down", ForestCutting::kRegrowCost);
  }
}

}  // namespace kf
