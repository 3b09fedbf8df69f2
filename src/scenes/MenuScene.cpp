/*
 * Assembles the menu scene: backdrop, canvas, services and the menu controller, then the pages and
 * pop-ups, which are built onto the one canvas. Each builder creates widgets, stores the ones the
 * controller needs in its fields and lists, and gives buttons closures that call back into it.
 * Creation order matters twice over, since later widgets draw over earlier ones and several
 * builders append to the same lists. The shared label, button and avatar row helpers and the
 * information strip are defined here as well.
 */
#include "scenes/MenuScene.h"

#include "core/SetScore.h"
#include "menus/MenuTexts.h"
#include "render/Palette.h"
#include "scenes/Backdrop.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/PlayTimeRewardBuilder.h"
#include "scenes/MenuSettings.h"
#include "scenes/UiBuilder.h"
#include "services/GameServices.h"
#include "settings/Localization.h"

namespace kf {

void BuildMenuScene(World& world) {
  // Lives only while the scene is being built. A click handler must copy what it needs from it, as
  // the avatar buttons do with their index, and not keep a reference.
  const MenuSceneValues values;
  BuildVillageBackdrop(world, values.backdrop);
  Canvas* canvas = ui::MakeCanvas(world, "MenuCanvas");
  // Before the menu, so the player is signed in when the menu reports the balance.
  world.CreateObject("GameServices")->AddComponent<GameServices>();
  auto* menu = world.CreateObject("MainMenu")->AddComponent<MainMenu>();
  menu->addresses = values.addresses;
  // Has to be filled before any avatar row is built, because AvatarRow indexes this list with the
  // same count. The entries are "avatar0", "avatar1" and so on.
  for (int i = 0; i < values.avatarCount; ++i) menu->AvatarSprite.push_back("avatar" + std::to_string(i));

  // Back to front: the pages, the strip over them, the loading screen over both, then the pop-ups.
  menu_scene::BuildMainPage(*canvas, *menu, values);
  menu_scene::BuildLevelSelect(*canvas, *menu, values);
  menu_scene::BuildShop(*canvas, *menu, values);
  // Comes before the pop-ups for its list entries as well as for drawing: its avatar picture and
  // name text must be the first in the menu's lists, with the profile card's second.
  menu_scene::BuildInfoStrip(*canvas, *menu, values);
  menu_scene::BuildLoadingScreen(*canvas, *menu);
  menu_scene::BuildMenuPopUps(*canvas, *menu, values);
  menu_scene::BuildShopPopUps(*canvas, *menu);
  menu_scene::BuildSpinWheel(*canvas, *menu, values);
  menu_scene::BuildGemExchange(*canvas, *menu);
  menu_scene::BuildLoginAndMessages(*canvas, *menu, values);
  // The play-time reward last: its card and the exit panel's offer lie over the pages.
  BuildPlayTimeReward(*canvas, *menu);
  // The settings screen over everything but the pop-ups that may open from it; the strip's button opens it.
  menu->settingsPanel = AddMenuSettings(world, *canvas);
}

namespace menu_scene {

// An empty key gives an empty text without a table lookup. Callers use that for texts whose
// content is set later, such as the player's name or a balance.
Text* Label(Widget& parent, const std::string& name, const std::string& key, glm::vec2 anchor, glm::vec2 offset,
            glm::vec2 size, float fontSize, glm::vec4 color) {
  Text* label = ui::MakeText(parent, name, key.empty() ? "" : MenuText(key), anchor, offset, size, fontSize);
  label->color = color;
  label->bold = true;
  return label;
}

// As with Label, an empty key skips the table, so a caller can set a sign such as "+" on the
// returned button. The face colour replaces whatever the button was made with.
Button* MenuButton(Widget& parent, const std::string& name, const std::string& key, glm::vec2 anchor, glm::vec2 offset,
                   glm::vec2 size, glm::vec4 face, std::function<void()> onClick) {
  Button* button =
      ui::MakeButton(parent, name, key.empty() ? "" : MenuText(key), anchor, offset, size, std::move(onClick));
  button->color = face;
  return button;
}

void AvatarRow(Widget& parent, MainMenu& menu, const MenuSceneValues& values, glm::vec2 anchor, glm::vec2 offset) {
  const float gap = 14, side = values.avatarButton;
  // Total width of the row, with one gap fewer than there are buttons. With five avatars, a side
  // of 84 and a gap of 14 it is 476, so the first centre is -238 + 42 = -196, each next one is 98
  // further right, and the last is at 196.
  const float width = side * static_cast<float>(values.avatarCount) + gap * static_cast<float>(values.avatarCount - 1);
  for (int i = 0; i < values.avatarCount; ++i) {
    const glm::vec2 at = offset + glm::vec2(-width * 0.5f + side * 0.5f + (side + gap) * static_cast<float>(i), 0);
    Button* choice = MenuButton(parent, Str("SelectPlayerAvatar(", i, ")"), "", anchor, at, {side, side},
                                palette::kUiPanel, [&menu, i] { menu.SelectPlayerAvatar(i); });
    choice->icon = menu.AvatarSprite[static_cast<size_t>(i)];
    choice->cornerRadius = side * 0.5f;
    // Appended, not replaced: the row is built once for the profile and once for the login, and
    // both sets stay in the list.
    menu.AvatarButtons.push_back(choice);
  }
}

// Positions are chained by hand. With an edge of 20 the profile covers x 20 to 320, the coins 336
// to 600 and the gems 616 to 880. Exit and settings are placed from the right, and on a 1280 wide
// screen settings starts at 898, just 18 past the gems. Widening one box means moving its
// neighbours.
void BuildInfoStrip(Widget& canvas, MainMenu& menu, const MenuSceneValues& values) {
  Panel* strip = ui::MakeGroup(canvas, "MenuInfo");
  menu.MenuInfo = &strip->gameObject();
  const float h = values.stripHeight, e = values.edge;

  Button* profile = MenuButton(*strip, "OpenUserProfile", "", kTopLeft, {e, e}, {300, h}, palette::kUiPanel,
                               [&menu] { menu.OpenUserProfile(); });
  Image* avatar = ui::MakeImage(*profile, "PlayerAvatarImg[0]", "", kLeft, {10, 0}, {66, 66});
  menu.PlayerAvatarImg.push_back(avatar);
  Text* name = Label(*profile, "PlayerNameText[0]", "", kLeft, {88, 0}, {196, 56}, 32, palette::kUiText);
  name->align = TextAlign::Left;
  menu.PlayerNameText.push_back(name);

  Panel* coins = ui::MakePanel(*strip, "CoinStrip", kTopLeft, {e + 316, e}, {264, h}, palette::kUiPanel);
  coins->raycastTarget = false;
  ui::MakeImage(*coins, "CoinIcon", "coin", kLeft, {12, 0}, {58, 58});
  Text* balance = Label(*coins, "bestScoreLabel", "", kLeft, {78, 0}, {112, 56}, 40, palette::kUiText);
  balance->text = "0";
  balance->align = TextAlign::Right;
  // The coin balance is handed to a SetScore component on its own box, and the "0" stands until
  // something writes to it. The gem count goes to the menu controller instead.
  coins->gameObject().AddComponent<SetScore>()->bestScoreLabel = balance;
  MenuButton(*coins, "ShowCoinsRewardedAd", "", kRight, {-10, 0}, {60, 60}, colors::kGreen, [&menu] {
    menu.ShowCoinsRewardedAd();
  })->label = "+";

  Panel* gems = ui::MakePanel(*strip, "GemStrip", kTopLeft, {e + 596, e}, {264, h}, palette::kUiPanel);
  gems->raycastTarget = false;
  ui::MakeImage(*gems, "GemIcon", "gem", kLeft, {12, 0}, {58, 58});
  Text* gemCount = Label(*gems, "MainMenu.GemsText", "", kLeft, {78, 0}, {112, 56}, 40, palette::kUiText);
  gemCount->align = TextAlign::Right;
  menu.GemsText = gemCount;
  MenuButton(*gems, "OpenGemExchange", "", kRight, {-10, 0}, {60, 60}, colors::kGreen, [&menu] {
    menu.OpenGemExchange();
  })->label = "+";

  MenuButton(*strip, "OpenExitPanel", "Exit", kTopRight, {-e, e}, {150, h}, colors::kRed,
             [&menu] { menu.OpenExitPanel(); });
  // The settings screen does not exist yet when this button is made. The closure goes through the
  // controller, which receives the panel at the end of BuildMenuScene.
  MenuButton(*strip, "OpenSettings", "Settings", kTopRight, {-e - 162, e}, {200, h}, colors::kBlue,
             [&menu] { menu.OpenSettings(); });
}

}  // namespace menu_scene
}  // namespace kf
