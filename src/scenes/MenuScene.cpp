#include "scenes/MenuScene.h"

#include "core/SceneNames.h"
#include "core/SetScore.h"
#include "menus/MainMenu.h"
#include "render/Palette.h"
#include "scenes/Backdrop.h"
#include "scenes/PlayTimeRewardBuilder.h"
#include "scenes/UiBuilder.h"
#include "services/GameServices.h"

namespace kf {
namespace {
struct MenuSceneValues {
  glm::vec2 coinStripSize{300, 84};    // the coin balance strip, top left
  glm::vec2 playButtonSize{420, 130};  // the big play button
  glm::vec2 servicesButtonSize{300, 100};  // leaderboard and achievements, side by side under it
  float titleFontSize = 96;
};
}  // namespace

void BuildMenuScene(World& world) {
  const MenuSceneValues values;
  BuildVillageBackdrop(world, BackdropValues{});
  Canvas* canvas = ui::MakeCanvas(world, "MenuCanvas");
  // Before the menu, so the player is signed in when the menu reports the balance.
  world.CreateObject("GameServices")->AddComponent<GameServices>();
  auto* menu = world.CreateObject("MainMenu")->AddComponent<MainMenu>();

  // See-through: the village shows behind the main page.
  Panel* mainMenu = ui::MakeFullPanel(*canvas, "mainMenu", glm::vec4(0.0f));
  mainMenu->raycastTarget = false;
  Text* title = ui::MakeText(*mainMenu, "MenuTitle", "kitefield", {0.5f, 0.2f}, {0, 0}, {900, 120},
                             values.titleFontSize);
  title->bold = true;
  title->color = palette::kUiAccent;
  ui::MakeButton(*mainMenu, "PlayFreeModeGame", "Play", {0.5f, 0.6f}, {0, 0}, values.playButtonSize,
                 [&world] { world.LoadScene(kGamePlayScene); })
      ->icon = "kite1";
  const float servicesX = values.servicesButtonSize.x * 0.5f + 12;
  ui::MakeButton(*mainMenu, "ShowLearderBoard", "Leaderboard", {0.5f, 0.6f}, {-servicesX, 150},
                 values.servicesButtonSize, [menu] { menu->ShowLearderBoard(); })
      ->icon = "coin";
  ui::MakeButton(*mainMenu, "ShowAchievements", "Achievements", {0.5f, 0.6f}, {servicesX, 150},
                 values.servicesButtonSize, [menu] { menu->ShowAchievements(); })
      ->icon = "star";

  Panel* info = ui::MakePanel(*canvas, "MenuInfo", {0.0f, 0.0f}, {24, 24}, values.coinStripSize, palette::kUiPanel);
  ui::MakeImage(*info, "CoinIcon", "coin", {0.0f, 0.5f}, {14, 0}, {60, 60});
  Text* coins = ui::MakeText(*info, "bestScoreLabel", "0", {1.0f, 0.5f}, {-20, 0}, {200, 60}, 44);
  coins->align = TextAlign::Right;
  auto* setScore = info->gameObject().AddComponent<SetScore>();
  setScore->bestScoreLabel = coins;

  Panel* rate = ui::MakeFullPanel(*canvas, "RateUsPanel", palette::kUiPanel, /*dim=*/true);
  ui::MakeText(*rate, "RateUsText", "Enjoying kitefield? Rate us!", {0.5f, 0.4f}, {0, 0}, {900, 80}, 48);
  ui::MakeButton(*rate, "RateUsLater", "Later", {0.5f, 0.6f}, {0, 0}, {300, 110},
                 [rate] { rate->gameObject().SetActive(false); });
  rate->gameObject().SetActive(false);

  menu->mainMenu = &mainMenu->gameObject();
  menu->RateUsPanel = &rate->gameObject();
  BuildPlayTimeReward(*canvas, *menu);
}

}  // namespace kf
