/*
 * Builds the menu's settings screen and the statistics screen that opens from it, both hidden at
 * first. It also adds the scene's music holder, sound object, back key and graphics quality. Each
 * screen is a dimmed full panel with a titled card inside; contents go on the card, while showing
 * and hiding act on the panel around it. The caller gets the settings screen back and decides when
 * to show it.
 */
#include "scenes/MenuSettings.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "behaviours/ProfileUpdater.h"
#include "core/SceneNames.h"
#include "render/Palette.h"
#include "scenes/SceneBasics.h"
#include "scenes/SettingPanelBuilder.h"
#include "scenes/UiBuilder.h"
#include "settings/Localization.h"

namespace kf {
namespace {
// Anchors are fractions of the parent, with y running downwards: 0 is the top and 1 the bottom.
// That is why offsets from the bottom are negative.
constexpr glm::vec2 kTopLeft{0, 0}, kTop{0.5f, 0}, kTopRight{1, 0}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 1},
    kBottomLeft{0, 1};

struct MenuSettingsValues {
  glm::vec2 bottomButton{260, 100};         // the buttons along a card's bottom
  glm::vec2 profileCard{820, 520};
  float titleFontSize = 56;
  float statFontSize = 36;
};

/// A hidden pop-up screen: the menu dimmed behind a card with a title.
Panel* Screen(Widget& parent, const std::string& name, const char* titleKey, glm::vec2 cardSize,
              const MenuSettingsValues& v) {
  Panel* screen = ui::MakeFullPanel(parent, name, glm::vec4(0.0f), /*dim=*/true);
  Panel* card = ui::MakePanel(*screen, name + "Card", kCentre, {0, 0}, cardSize, palette::kUiPanel);
  Text* title = ui::MakeText(*card, name + "Title", Tr(titleKey), kTop, {0, 28}, {cardSize.x - 60, 76}, v.titleFontSize);
  title->bold = true;
  title->color = palette::kUiAccent;
  // Hidden only as a whole, so the card and all that is later added to it appear together when the
  // screen is activated.
  screen->gameObject().SetActive(false);
  return card;
}

// Centres the row on the card. Three buttons of 260 with gaps of 24 take 828, so their centres
// fall at -284, 0 and 284. The list is taken by value, which lets each handler be moved out of it.
void ButtonRow(Panel& card, const MenuSettingsValues& v, std::vector<std::tuple<std::string, const char*, std::function<void()>>> buttons) {
  const float gap = 24;
  const float count = static_cast<float>(buttons.size());
  float x = -(v.bottomButton.x * count + gap * (count - 1)) * 0.5f + v.bottomButton.x * 0.5f;
  for (auto& [name, key, click] : buttons) {
    ui::MakeButton(card, name, Tr(key), kBottom, {x, -28}, v.bottomButton, std::move(click));
    x += v.bottomButton.x + gap;
  }
}

// Relies on the card being a direct child of its screen, as Screen builds it. Putting a widget
// between them would make this return the wrong object.
GameObject* ScreenOf(Panel& card) { return &card.transform().parent()->gameObject(); }

/// The player's statistics, read each time the screen is shown.
GameObject* BuildProfilePanel(Widget& parent, const MenuSettingsValues& v) {
  Panel* card = Screen(parent, "ProfilePanel", "profile.title", v.profileCard, v);
  GameObject* screen = ScreenOf(*card);
  auto* stats = screen->AddComponent<ProfileUpdater>();
  // Pairs each caption with the address of the component field that will hold its value text; the
  // loop fills the fields through these pointers. The names below must keep the same order, and
  // the loop's count of 4 must match both arrays.
  const std::pair<const char*, Ref<Text>*> rows[] = {{"profile.kites_cut", &stats->TotalKiteCutTxt},
                                                     {"profile.managers", &stats->UnlockedManagersTxt},
                                                     {"profile.factories", &stats->UnlockedFactoriesTxt},
                                                     {"profile.net_worth", &stats->NetWorthTxt}};
  const char* names[] = {"TotalKiteCutTxt", "UnlockedManagersTxt", "UnlockedFactoriesTxt", "NetWorthTxt"};
  float y = 130;
  for (size_t i = 0; i < 4; ++i) {
    Text* label = ui::MakeText(*card, std::string(names[i]) + "Label", Tr(rows[i].first), kTopLeft, {60, y},
                               {480, 60}, v.statFontSize);
    label->align = TextAlign::Left;
    label->color = palette::kUiText;
    Text* value = ui::MakeText(*card, names[i], "0", kTopRight, {-60, y}, {220, 60}, v.statFontSize);
    value->align = TextAlign::Right;
    value->bold = true;
    value->color = palette::kUiAccent;
    *rows[i].second = value;
    // The rows start at 130, 196, 262 and 328, so the last ends at 388. The buttons begin at 520 -
    // 28 - 100 = 392, so a fifth row needs a taller card.
    y += 66;
  }
  ButtonRow(*card, v, {{"chatBox(ProfilePanel)", "common.close", [screen] { screen->SetActive(false); }}});
  return screen;
}
}  // namespace

GameObject* AddMenuSettings(World& world, Widget& canvas) {
  const MenuSettingsValues v;
  AddMusicHolder(world);
  AddSoundObject(world);
  AddBackKey(world, "Quit");
  AddGraphicsQuality(world);

  Panel* card = Screen(canvas, "SettingPanel", "settings.title", SettingPanelValues::kCardSize, v);
  GameObject* settings = ScreenOf(*card);
  BuildSettingControls(*card);
  // Built after the settings card so that it draws over it, and before the button row, whose
  // profile handler captures the pointer. Opening it leaves the settings screen active underneath,
  // so closing it returns there.
  GameObject* profile = BuildProfilePanel(canvas, v);
  ButtonRow(*card, v,
            {{"PlayIntro", "settings.intro", [&world] { world.LoadScene(kIntroScene); }},
             {"ShowProfilePanel", "settings.profile", [profile] { profile->SetActive(true); }},
             {"chatBox(SettingPanel)", "common.close", [settings] { settings->SetActive(false); }}});
  return settings;
}

}  // namespace kf
