#pragma once
// The farm as the gameplay scene builds it - the forest with its zone, trees, pile and woodcutter,
// and the log truck on its route - with the gameplay manager paying and charging through the coin
// ledger, the manager's not-enough-coins message and factories panel, and a player to stand in
// zones. The test sets the profile, then calls Build.
#include "TestSupport.h"
#include "economy/CoinLedger.h"
#include "economy/EmployeeMovement.h"
#include "economy/ForestCutting.h"
#include "economy/ForestTree.h"
#include "economy/LogDeliveryVehicle.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "kite/SPGameManager.h"
#include "scenes/BuySignBuilder.h"
#include "scenes/EconomyBuilder.h"
#include "scenes/ForestBuilder.h"

namespace kf::test {

class FarmWorld : public GameTest {
 protected:
  PlayerData& profile() { return PlayerDataManager::Record(); }

  /// Builds the farm as a scene of its own and starts it; called again, starts it afresh (a new
  /// scene start on the same profile).
  void Build() {
    if (!world().HasScene("Farm")) world().RegisterScene("Farm", 0, [this](World& w) { BuildFarm(w); });
    world().LoadSceneNow("Farm");
    Frames(1);
  }

  /// The character as the zones know it: an object named "Player" with a body and a capsule.
  GameObject* AddPlayer(const glm::vec3& at) {
    GameObject* player = world().CreateObject("Player");
    player->transform().SetPosition(at);
    auto* body = player->AddComponent<Rigidbody>();
    body->isKinematic = true;
    body->useGravity = false;
    auto* capsule = player->AddComponent<CapsuleCollider>();
    capsule->radius = 0.3f;
    capsule->height = 1.8f;
    capsule->center = {0.0f, 0.9f, 0.0f};
    return player;
  }

  int Balance() { return profile().Score; }
  CoinLedger& ledger() { return CoinLedger::Current(); }
  EmployeeMovement* woodcutter() {
    GameObject* man = forest->woodcutter();
    return man ? man->GetComponent<EmployeeMovement>() : nullptr;
  }
  int ShownLogs() const {
    int shown = 0;
    for (const Ref<GameObject>& log : forest->DisplayLog) shown += log->activeSelf() ? 1 : 0;
    return shown;
  }
  int StandingTrees() const {
    int standing = 0;
    for (const Ref<GameObject>& tree : forest->treeLocations) standing += tree->GetComponent<MeshRenderer>()->enabled();
    return standing;
  }
  bool Shown(const Ref<GameObject>& object) const { return object && object->activeSelf(); }
  /// Runs frames until `done` holds or `seconds` of game time passed; whether it held.
  template <class Done>
  bool RunUntil(Done done, double seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  EconomyValues values;
  SPGameManager* manager = nullptr;
  GameObject* playerCamera = nullptr;
  ForestCutting* forest = nullptr;
  LogDeliveryVehicle* truck = nullptr;

 protected:
  /// What a fixture adds to the farm (the factories), after the forest and the log truck.
  virtual void BuildMore(World&, Canvas&) {}

 private:
  void BuildFarm(World& w) {
    manager = w.CreateObject("SPGameManager")->AddComponent<SPGameManager>();
    manager->NotEnoughCashMenu = Hidden(w, "NotEnoughCashMenu");
    manager->FactoriesManagerUIPanel = Hidden(w, "FactoriesManagerUIPanel");
    playerCamera = w.CreateObject("PlayerCamera");
    manager->PlayerCamera = playerCamera;
    Canvas* signs = BuildWorldSignCanvas(w, 5);
    forest = BuildForest(w, *signs, values.forest);
    truck = BuildLogTruck(w, values.logTruck);
    BuildMore(w, *signs);
  }
  static GameObject* Hidden(World& w, const char* name) {
    GameObject* object = w.CreateObject(name);
    object->SetActive(false);
    return object;
  }
};

}  // namespace kf::test
