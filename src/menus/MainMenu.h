#pragma once
// Controller of the menu scene: the first screen, the rate-prompt counter and the return to the
// main page, and the player's way to the leaderboard and the achievements. (The level select,
// shops and gifts join it as they are built.)
#include "engine/scene/Component.h"
#include "engine/scene/InstanceRef.h"
#include "services/GameServices.h"

namespace kf {

class MainMenu : public Component {
 public:
  static InstanceRef<MainMenu> instance;

  Ref<GameObject> mainMenu;
  Ref<GameObject> loadingScreen;
  Ref<GameObject> shopMenu;
  Ref<GameObject> LevelsMenu;
  Ref<GameObject> RateUsPanel;
  /// The surviving game-services component, found at start-up.
  Ref<GameServices> gameServices;
  /// The quit confirmation.
  Ref<GameObject> ExitPanel;

  void Start() override;
  /// Returns the menu to its main page.
  void MainMenuPress();
  /// The game-services client's screens (nothing while the player is signed out).
  void ShowLearderBoard();
  void ShowAchievements();
  void OpenExitPanel();
  /// Quits the application.
  void exitPress();
  /// The play-time reward twice over through a rewarded advertisement; the ad manager calls
  /// GamePlayReward.CollectReward(2) when it is over.
  void GamePlayRewardAd();

 private:
  void CountRatePrompt();
};

}  // namespace kf
