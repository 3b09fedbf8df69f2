// The level select (pages of twenty level buttons, page turning, the way back) and the loading
// screen shown while a chosen level's scene loads.
#include <memory>

#include "engine/ui/Tween.h"
#include "engine/ui/WidgetClip.h"
#include "render/Palette.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/UiBuilder.h"

namespace kf::menu_scene {
namespace {

/// One page: a card of level buttons in rows, numbered from 1 for level 0.
Panel* BuildLevelPage(Widget& levels, MainMenu& menu, const MenuSceneValues& values, int page) {
  Panel* card =
      ui::MakePanel(levels, Str("LevelWindows[", page, "]"), kCentre, {0, 60}, values.levelCard, palette::kUiPanel);
  card->cornerRadius = 28;
  const glm::vec2 cell = values.levelButton, gap = values.levelGap;
  // The division drops any remainder, so the column count should divide the page size evenly: 20
  // levels in 5 columns make 4 rows, while 6 columns would count 3 and leave the last two buttons
  // outside the centred grid.
  const int columns = values.levelColumns, rows = MainMenu::kLevelsPerPage / columns;
  const glm::vec2 grid{cell.x * static_cast<float>(columns) + gap.x * static_cast<float>(columns - 1),
                       cell.y * static_cast<float>(rows) + gap.y * static_cast<float>(rows - 1)};
  // Half of the space left over becomes the margin: a card 1000 wide with a grid 830 wide starts
  // its first column at 85.
  const glm::vec2 origin = (values.levelCard - grid) * 0.5f;
  for (int i = 0; i < MainMenu::kLevelsPerPage; ++i) {
    // Levels count on across pages: with 20 to a page, the button at i = 3 on page 1 stands for
    // level 23 and shows 24.
    const int level = page * MainMenu::kLevelsPerPage + i;
    const glm::vec2 at = origin + glm::vec2(static_cast<float>(i % columns) * (cell.x + gap.x),
                                            static_cast<float>(i / columns) * (cell.y + gap.y));
    Button* button = MenuButton(*card, Str("SelectLevel(", level, ")"), "", kTopLeft, at, cell, colors::kGreen,
                                [&menu, level] { menu.SelectLevel(level); });
    button->label = std::to_string(level + 1);
    button->fontSize = 40;
    button->interactable = false;  // the menu's start unlocks the levels the player has reached
    // Pages are built in ascending order and buttons within a page likewise, so the list runs in
    // level order; building pages in another order would break that.
    menu.LevelButtons.push_back(button);
  }
  return card;
}

}  // namespace

void BuildLevelSelect(Widget& canvas, MainMenu& menu, const MenuSceneValues& values) {
  Panel* levels = ui::MakeFullPanel(canvas, "LevelsMenu", glm::vec4(glm::vec3(palette::kUiText), 0.35f));
  menu.LevelsMenu = &levels->gameObject();
  const float top = values.edge + values.stripHeight + 12;
  MenuButton(*levels, "MainMenuPress", "Back", kTopLeft, {values.edge, top}, {200, 72}, palette::kUiAccent, [&menu] {
    menu.MainMenuPress();
  })->label.insert(0, "\u2190 ");
  Label(*levels, "LevelsTitle", "SelectLevel", kTop, {0, top}, {560, 72}, 54, colors::kWhite);
  for (int page = 0; page < values.levelPages; ++page)
    menu.LevelWindows.push_back(&BuildLevelPage(*levels, menu, values, page)->gameObject());

  // The arrows are 100 wide, so a centre 70 beyond the card's edge leaves 20 between them. They
  // share the card's vertical offset of 60, which keeps them level with it.
  const float arrowX = values.levelCard.x * 0.5f + 70;
  menu.previousPageButton = MenuButton(*levels, "PreviousLevelPage", "", kCentre, {-arrowX, 60}, {100, 140},
                                       palette::kUiAccent, [&menu] { menu.PreviousLevelPage(); });
  menu.nextPageButton = MenuButton(*levels, "NextLevelPage", "", kCentre, {arrowX, 60}, {100, 140}, palette::kUiAccent,
                                   [&menu] { menu.NextLevelPage(); });
  menu.previousPageButton->label = "\u2190";
  menu.nextPageButton->label = "\u2192";
  menu.previousPageButton->fontSize = menu.nextPageButton->fontSize = 48;
  menu.levelPageText = Label(*levels, "LevelPageText", "", kBottom, {0, -14}, {400, 44}, 32, colors::kWhite);
  // Hidden last, once its children are in place; the menu reaches the page through the pointer
  // stored above.
  levels->gameObject().SetActive(false);
}

void BuildLoadingScreen(Widget& canvas, MainMenu& menu) {
  Panel* screen = ui::MakeFullPanel(canvas, "loadingScreen", palette::kSkyTop);
  menu.loadingScreen = &screen->gameObject();
  Image* kite = ui::MakeImage(*screen, "LoadingKite", "kite7", kCentre, {0, -70}, {190, 190});
  // Real time: the kite breathes on even while the game stands still.
  Tween& pulse = Tween::Of(kite->gameObject());
  pulse.realTime = true;
  pulse.Play(WidgetClip::Pulse("LoadingPulse", "", 0.1f, 0.9f));
  Label(*screen, "LoadingTitle", "Loading", kCentre, {0, 90}, {700, 90}, 72, colors::kWhite);
  Label(*screen, "LoadingTip", "LoadingTip", kCentre, {0, 170}, {1000, 44}, 30, colors::kWhite);
  // The screen is built in advance and kept hidden, so showing it later takes no more than
  // activating the object the menu already points to.
  screen->gameObject().SetActive(false);
}

}  // namespace kf::menu_scene
