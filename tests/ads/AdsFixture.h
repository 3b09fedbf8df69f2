#pragma once
// The ad manager and the second network on the local networks, headless, in the menu scene or the
// gameplay scene's screens. The reward owners this build does not have yet are stood in for by
// FakeOwners, which registers under their operations' names and counts the calls.
#include <map>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "ads/AdOperations.h"
#include "ads/AdsManager.h"
#include "ads/LocalAds.h"
#include "ads/SecondaryAdsController.h"
#include "core/SceneNames.h"
#include "scenes/GamePlayHud.h"
#include "scenes/MenuScene.h"

namespace kf::test {

class FakeOwners : public Component {
 public:
  /// Registers `operation` and counts its calls with their arguments.
  void Own(const std::string& operation) {
    AdOperations::Register(*this, operation, [this, operation](int argument) { calls[operation].push_back(argument); });
  }
  size_t Count(const std::string& operation) const {
    auto it = calls.find(operation);
    return it == calls.end() ? 0 : it->second.size();
  }
  std::vector<int> Arguments(const std::string& operation) const {
    auto it = calls.find(operation);
    return it == calls.end() ? std::vector<int>{} : it->second;
  }
  std::map<std::string, std::vector<int>> calls;
};

class AdsTest : public GameTest {
 protected:
  /// Seconds a card plays before it closes by itself, and a little more.
  static constexpr double kWatch = 5.1;
  /// The load latency, and a little more.
  static constexpr double kLoad = 0.6;

  AdsTest() {
    world().RegisterScene(kMenuScene, kMenuBuildIndex, BuildMenuScene);
    world().RegisterScene(kGamePlayScene, kGamePlayBuildIndex, [](World& w) { BuildGamePlayHud(w, GamePlayHudValues{}); });
  }
  /// Opens `scene` with the ad manager, after `before` (a script of commands that take no frame:
  /// `net off`, `ad ...`), and lets the first loads answer.
  void Open(const char* scene, const std::string& before = "") {
    ASSERT_EQ(RunScript(before), "");
    Enter(scene);
    Seconds(kLoad * 2);  // the second network starts, then loads
  }
  /// Loads `scene` (the ad manager survives), with fresh stand-in owners in it.
  void Enter(const char* scene) {
    world().LoadSceneNow(scene);
    if (!AdsManager::Instance) AdsManager::Create(world());
    Frames(1);
    owners = world().CreateObject("FakeOwners")->AddComponent<FakeOwners>();
  }
  AdsManager& ads() { return *AdsManager::Instance; }
  SecondaryAdsController& secondary() { return *ads().GetComponent<SecondaryAdsController>(); }
  SPGameManager& manager() { return *SPGameManager::instance; }
  bool CardUp() { return world().Find("AdCard") != nullptr; }
  bool Shown(const char* name) {
    auto found = world().FindAll(name, /*includeInactive=*/true);
    return !found.empty() && found.front()->activeInHierarchy();
  }
  void Hide(const char* name) {
    for (GameObject* o : world().FindAll(name, /*includeInactive=*/true)) o->SetActive(false);
  }
  PlayerData& record() { return PlayerDataManager::Record(); }

  FakeOwners* owners = nullptr;
};

}  // namespace kf::test
