#pragma once
// The farm with its factories as the gameplay scene builds them: the forest and the log truck of
// FarmWorld, the kite factory with its kite truck, the hay farm with its factory, crops and
// vehicles, and the factories panel the gameplay manager opens. The test sets the profile, then
// calls Build.
#include "FarmWorld.h"
#include "economy/DeliveryVehicle.h"
#include "economy/FactoriesManagerUI.h"
#include "economy/HarvestingVehicle.h"
#include "economy/HayFactoryManager.h"
#include "economy/HayLoadingTractor.h"
#include "economy/KiteFactoryManager.h"
#include "economy/KitesDeliveryVehicle.h"
#include "economy/hayController.h"
#include "scenes/FactoriesPanelBuilder.h"
#include "scenes/HayFarmBuilder.h"
#include "scenes/KiteFactoryBuilder.h"

namespace kf::test {

class FactoriesWorld : public FarmWorld {
 protected:
  /// The kite factory owned (with the forest it needs) as its first purchase left it.
  void OwnKiteFactory() {
    profile().ForestPurchased = true;
    profile().KiteFactoryPurchased = true;
  }
  void OwnHayFactory(int level = 0) {
    profile().HayFactory1Purchased = true;
    profile().F1UpgradeTurn = level;
  }
  /// Opens the factories panel as the HUD's farm button does.
  void OpenPanel() {
    manager->OpenFactoriesManagerUI();
    Frames(1);
  }
  /// A row's buy button, a button's price.
  Button* RowButton(int upgrade) {
    GameObject* row = panel->KiteMakingFacotyUpgrades[static_cast<size_t>(upgrade)].get();
    return row->transform().GetChild(FactoriesManagerUI::kRowButtonChild)->gameObject().GetComponent<Button>();
  }
  static Text* PriceOf(Button* button) {
    return button->transform().GetChild(FactoriesManagerUI::kButtonPriceChild)->gameObject().GetComponent<Text>();
  }
  int ShownHay() const {
    int shown = 0;
    for (const Ref<GameObject>& bale : hayFactory->availableHayObjs) shown += bale->activeSelf() ? 1 : 0;
    return shown;
  }

  KiteFactoryManager* kiteFactory = nullptr;
  KitesDeliveryVehicle* kiteTruck = nullptr;
  HayFactoryManager* hayFactory = nullptr;
  HayFarm hayFarm;
  FactoriesManagerUI* panel = nullptr;

 protected:
  void BuildMore(World& w, Canvas& signs) override {
    const KiteFactory built = BuildKiteFactory(w, signs, values.kiteFactory, values.kiteTruck);
    kiteFactory = built.manager;
    kiteTruck = built.kiteTruck;
    hayFarm = BuildHayFarm(w, signs, values.hayFactory, values.hayField);
    hayFactory = hayFarm.manager;
    panel = BuildFactoriesPanel(w, *manager, values.panel);
  }
};

}  // namespace kf::test
