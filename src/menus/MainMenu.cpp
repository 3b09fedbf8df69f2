#include "menus/MainMenu.h"

#include <limits>

#include "core/PlayerDataManager.h"
#include "core/SetScore.h"
#include "engine/os/Device.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace kf {

InstanceRef<MainMenu> MainMenu::instance;

namespace {
void Show(const Ref<GameObject>& panel, bool shown) {
  if (panel) panel->SetActive(shown);
}
}  // namespace

void MainMenu::Start() {
  instance = this;
  Time::setTimeScale(1.0f);  // the gameplay scene may have left the game paused
  if (!gameServices) gameServices = GameServices::Instance;
  if (gameServices) gameServices->AddScoreToLeaderboard();
  Show(loadingScreen, false);
  Show(shopMenu, false);
  CountRatePrompt();
  // A coins reward brings the menu back to its main panel.
  if (auto* wallet = world().FindObjectOfType<SetScore>())
    wallet->coinsAddedListeners.push_back([menu = Ref<MainMenu>(this)] {
      if (menu) menu->MainMenuPress();
    });
}

void MainMenu::CountRatePrompt() {
  PlayerData& record = PlayerDataManager::Record();
  // A player who has rated is never prompted again, so the count goes on for ever: it stops at the
  // largest integer instead of overflowing.
  if (record.RateUsTurn < std::numeric_limits<int>::max()) record.RateUsTurn += 1;
  PlayerDataManager::SaveData();
  if (record.RateUsTurn >= 10 && record.RateUs != 1) {
    Show(RateUsPanel, true);
    record.RateUsTurn = 0;
    PlayerDataManager::SaveData();
  }
}

void MainMenu::MainMenuPress() {
  Show(LevelsMenu, false);
  Show(shopMenu, false);
  Show(mainMenu, true);
}

void MainMenu::ShowLearderBoard() {
  if (gameServices)
    gameServices->ShowLeaderboard();
  else
    Log::Info("MainMenu: no GameServices running; the leaderboard is not shown");
}

void MainMenu::ShowAchievements() {
  if (gameServices)
    gameServices->ShowAchievements();
  else
    Log::Info("MainMenu: no GameServices running; the achievements are not shown");
}

void MainMenu::OpenExitPanel() { Show(ExitPanel, true); }

void MainMenu::exitPress() { Device::Quit(); }

void MainMenu::GamePlayRewardAd() {
  Log::Info("MainMenu: no AdsManager running; the play-time reward advertisement is not requested");
}

}  // namespace kf
