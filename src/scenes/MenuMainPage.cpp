// The menu's main page over the village: title, the two ways to play, the gift and the timed
// reward on the right, the bottom row and the collapsible side panel on the left.
#include <functional>
#include <memory>

#include "core/SetScore.h"
#include "engine/animation/Animator.h"
#include "engine/ui/WidgetClip.h"
#include "menus/GiftReward.h"
#include "menus/TimeReward.h"
#include "render/Palette.h"
#include "scenes/MenuSceneParts.h"
#include "scenes/UiBuilder.h"

namespace kf::menu_scene {
namespace {

/// A looping swell on the object, enabled while its reward is ready.
void AddAttentionPulse(GameObject& object, const MenuSceneValues& values) {
  auto pulse = std::make_shared<AnimatorController>();
  // Each call makes its own controller with one state, so the two rewards pulse independently. The
  // Animator is left as created here; the reward's own component is what turns it on and off.
  pulse->AddState("Attention", WidgetClip::Pulse("Attention", "", values.giftPulse, values.giftPulseSeconds));
  object.AddComponent<Animator>(pulse);
}

void BuildTitle(Widget& page) {
  Label(page, "MenuTitle", "Title", kTop, {0, 108}, {700, 104}, 88, palette::kUiAccent);
  Label(page, "MenuTagline", "Tagline", kTop, {0, 210}, {600, 40}, 30, palette::kUiText);
}

void BuildModeButtons(Widget& page, MainMenu& menu, const MenuSceneValues& values) {
  // The two buttons' offsets are 132 apart (-40 and 92), so a mode button taller than that would
  // run into its neighbour.
  Button* levels = MenuButton(page, "GamePlayPress", "LevelMode", kCentre, {0, -40}, values.modeButton, colors::kGreen,
                              [&menu] { menu.GamePlayPress(); });
  levels->icon = "star";
  Button* free = MenuButton(page, "PlayFreeModeGame", "FreeMode", kCentre, {0, 92}, values.modeButton,
                            palette::kUiAccent, [&menu] { menu.PlayFreeModeGame(); });
  free->icon = "kite1";
  levels->fontSize = free->fontSize = 44;
}

/// The gift button (opens the gift panel while ready) and, under it, the advertisement that makes
/// a waiting gift ready now.
void BuildGift(Widget& page, MainMenu& menu, const MenuSceneValues& values) {
  const glm::vec2 size = values.rewardButton;
  Button* button = MenuButton(page, "GiftReward.RewardButton", "", kRight, {-values.edge, -136}, size,
                              palette::kUiPanel, [&menu] { menu.OpenGiftPanel(); });
  // The first child carries the attention pulse.
  Image* icon = ui::MakeImage(*button, "GiftIcon", "gift", kTop, {0, 10}, {86, 86});
  AddAttentionPulse(icon->gameObject(), values);
  Label(*button, "GiftTitle", "DailyGift", kTop, {0, 100}, {size.x - 20, 32}, 28, palette::kUiText);
  Panel* timerBack = ui::MakePanel(*button, "GiftTimerBack", kBottom, {0, -8}, {size.x - 16, 34}, colors::kShade);
  // The strip lies on top of the button, so it must let clicks through; otherwise the lower part
  // of the button would not respond.
  timerBack->raycastTarget = false;
  timerBack->cornerRadius = 17;
  Text* timer = Label(*timerBack, "GiftReward.RewardTimerText", "FreeReward", kCentre, {0, 0}, {size.x - 28, 30}, 24,
                      colors::kWhite);
  // Takes the same place and size as the countdown strip, so the two read as one label with two
  // states. Move or resize them together.
  Panel* ready = ui::MakePanel(*button, "RewardAvailImg", kBottom, {0, -8}, {size.x - 16, 34}, colors::kGreen);
  ready->raycastTarget = false;
  ready->cornerRadius = 17;
  Label(*ready, "RewardAvailText", "OpenGift", kCentre, {0, 0}, {size.x - 28, 30}, 24, colors::kWhite);

  // A sibling of the gift button and not its child, so it can be shown or hidden by itself and its
  // clicks do not land on the gift.
  Button* ad = MenuButton(page, "rewardedAdButton", "OpenNow", kRight, {-values.edge, -6}, {size.x, 60},
                          colors::kPurple, [&menu] { menu.ShowFreeDailyRewardRewardedAd(); });
  ad->fontSize = 26;
  ad->icon = "gift";

  // Lives on the gift button's own object and is given the timer, the ready strip and the
  // advertisement button, so those have to be built before this point.
  auto* gift = button->gameObject().AddComponent<GiftReward>();
  gift->msToWait = values.giftWaitMs;
  gift->RewardTimerText = timer;
  gift->RewardAvailImg = &ready->gameObject();
  gift->rewardedAdButton = &ad->gameObject();
  menu.giftButton = gift;
}

/// The timed reward: free coins every 50 minutes, a countdown over it meanwhile.
void BuildTimedReward(Widget& page, const MenuSceneValues& values) {
  const glm::vec2 size{values.rewardButton.x, values.rewardButton.y - 20};
  // Created without a click action, because the action needs the TimeReward component, and that
  // can only be added once the button exists.
  Button* button =
      MenuButton(page, "TimeReward.RewardButton", "", kRight, {-values.edge, 118}, size, palette::kUiPanel, nullptr);
  auto* reward = button->gameObject().AddComponent<TimeReward>();
  // The coin amount is copied into the listener, since the settings are only borrowed while the
  // page is built. The reward pointer is to a component on this same button, so the two live
  // equally long.
  button->AddListener([reward, coins = values.timedRewardCoins] {
    if (SetScore* wallet = SetScore::instance.get()) wallet->GiveCoins(coins);
    reward->RewardBtnClick();
  });
  // Here the whole button pulses, unlike the gift, where only the icon does.
  AddAttentionPulse(button->gameObject(), values);
  ui::MakeImage(*button, "TimeRewardIcon", "coin", kTop, {0, 14}, {80, 80});
  // The amount is appended to the finished text, not made part of the key: 50 coins add " +50" to
  // the title.
  Label(*button, "TimeRewardTitle", "FreeCoins", kBottom, {0, -14}, {size.x - 20, 34}, 28, palette::kUiText)->text +=
      Str(" +", values.timedRewardCoins);
  // Over the picture while it waits; the reward's name stays readable under it.
  Panel* wait = ui::MakePanel(*button, "TimeWaitPanel", kTop, {0, 8}, {size.x - 16, size.y - 62}, colors::kShade);
  wait->raycastTarget = false;
  Label(*wait, "TimeWaitTitle", "NextCoins", kCentre, {0, -19}, {size.x - 32, 32}, 24, colors::kWhite);
  reward->RewardTimerText =
      Label(*wait, "TimeReward.RewardTimerText", "", kCentre, {0, 19}, {size.x - 32, 36}, 30, colors::kWhite);
  reward->TimeWaitPanel = &wait->gameObject();
}

/// A square-ish button with its picture above its name, as the bottom row's are.
Button* Tile(Widget& parent, const std::string& name, const std::string& key, const std::string& icon, glm::vec2 offset,
             glm::vec2 size, glm::vec4 face, std::function<void()> onClick) {
  // The button gets no text of its own; the name goes in a separate label at the bottom to leave
  // room for the picture, which takes 54% of the tile's height, about 81 on a tile 150 high.
  Button* tile = MenuButton(parent, name, "", kBottom, offset, size, face, std::move(onClick));
  ui::MakeImage(*tile, name + "Icon", icon, kTop, {0, 8}, {size.y * 0.54f, size.y * 0.54f});
  Label(*tile, name + "Label", key, kBottom, {0, -12}, {size.x - 24, 34}, 28, colors::kWhite);
  return tile;
}

void BuildBottomRow(Widget& page, MainMenu& menu, const MenuSceneValues& values) {
  struct Entry {
    const char* name;
    const char* key;
    const char* icon;
    glm::vec4 face;
    // A pointer to a member function lets one loop serve all the entries, and also lets the loop
    // recognise the spin button by its action.
    void (MainMenu::*action)();
  };
  const Entry entries[] = {
      {"ShopPress", "Shop", "kite5", colors::kBlue, &MainMenu::ShopPress},
      {"OpenSpinWheel", "Spin", "spin", colors::kPurple, &MainMenu::OpenSpinWheel},
      {"ShowLearderBoard", "Leaderboard", "coin", palette::kUiAccent, &MainMenu::ShowLearderBoard},
      {"ShowAchievements", "Achievements", "star", palette::kUiAccent, &MainMenu::ShowAchievements}};
  const float gap = 14, w = values.bottomButton.x;
  // Centre of the first tile in a row centred on the page. With tiles 200 wide the row measures
  // 842, so the centres fall at -321, -107, 107 and 321. The 4 and 3 are written out and must
  // change along with the table.
  float x = -(w * 4 + gap * 3) * 0.5f + w * 0.5f;
  Button* spin = nullptr;
  for (const Entry& e : entries) {
    Button* b = Tile(page, e.name, e.key, e.icon, {x, -values.edge}, values.bottomButton, e.face,
                     [&menu, action = e.action] { (menu.*action)(); });
    // The badge is attached to this button after the loop without a null check, so the table must
    // keep its OpenSpinWheel entry.
    if (e.action == &MainMenu::OpenSpinWheel) spin = b;
    x += w + gap;
  }
  // The spin badge on the spin button's corner.
  Panel* badge = ui::MakePanel(*spin, "spinTextImg", kTopRight, {10, -12}, {52, 52}, colors::kRed);
  badge->cornerRadius = 26;
  badge->raycastTarget = false;
  Label(*badge, "SpinRemainsText", "", kCentre, {0, 0}, {44, 40}, 30, colors::kWhite)->text = "0";
  menu.spinTextImg = &badge->gameObject();
}

/// The side panel's two states: sliding out to its place, and back until only its tab shows.
std::shared_ptr<const AnimatorController> SidePanelStates(const MenuSceneValues& values) {
  const glm::vec2 open{values.edge, 0}, closed{values.sidePanelHidden, 0};
  auto states = std::make_shared<AnimatorController>();
  // The state names come from the menu's own constants, so both sides use the same spelling. The
  // two clips run between the same two positions in opposite directions, so one ends where the
  // other begins.
  states->AddState(MainMenu::kSidePanelOpen,
                   WidgetClip::Move(MainMenu::kSidePanelOpen, "", closed, open, values.sidePanelSlide, Ease::Out));
  states->AddState(MainMenu::kSidePanelClosed,
                   WidgetClip::Move(MainMenu::kSidePanelClosed, "", open, closed, values.sidePanelSlide, Ease::InOut));
  return states;
}

void BuildSidePanel(Widget& page, MainMenu& menu, const MenuSceneValues& values) {
  Panel* side = ui::MakePanel(page, "SidePanel", kLeft, {values.edge, 20}, values.sidePanel, palette::kUiPanel);
  side->gameObject().AddComponent<Animator>(SidePanelStates(values));
  menu.SidePanel = &side->gameObject();
  const float w = values.sidePanel.x - 36;
  Label(*side, "SidePanelTitle", "More", kTop, {0, 14}, {w, 40}, 32, palette::kUiAccent);
  const std::pair<const char*, void (MainMenu::*)()> links[] = {
      {"RateUS", &MainMenu::RateUS}, {"MoreGames", &MainMenu::MoreGames}, {"Fb", &MainMenu::Fb}};
  // Running height down the panel: the links take 62, 126 and 190, and leave y at 254 for the
  // heading and tiles below, so another link pushes them down by 64.
  float y = 62;
  for (const auto& [name, action] : links) {
    // The action is copied under its own name because a structured binding cannot be captured
    // directly in C++17, and the click comes long after this loop has ended.
    MenuButton(*side, name, name, kTop, {0, y}, {w, 56}, colors::kBlue, [&menu, action = action] {
      (menu.*action)();
    })->fontSize = 26;
    y += 64;
  }
  Label(*side, "OurGamesTitle", "OurGames", kTop, {0, y + 4}, {w, 32}, 26, palette::kUiText);
  // Matched by index with the names below and with the kite numbers in the settings, so the three
  // lists must keep the same order and hold at least five entries.
  void (MainMenu::*games[])() = {&MainMenu::QuorinGames, &MainMenu::Ad1, &MainMenu::Ad2, &MainMenu::Ad3,
                                 &MainMenu::Ad4};
  const char* names[] = {"QuorinGames", "Ad1", "Ad2", "Ad3", "Ad4"};
  for (int i = 0; i < 5; ++i) {
    // Three tiles in the first row at x = -74, 0 and 74, then two centred under them at -37 and
    // 37. Tiles are 64 wide, which leaves 10 between them; the second row is 72 lower.
    const glm::vec2 at{(static_cast<float>(i % 3) - (i < 3 ? 1.0f : 0.5f)) * 74.0f,
                       y + 44 + static_cast<float>(i / 3) * 72};
    Button* game = MenuButton(*side, names[i], "", kTop, at, {64, 64}, palette::kUiPanel,
                              [&menu, action = games[i]] { (menu.*action)(); });
    game->icon = Str("kite", values.otherGameKites[static_cast<size_t>(i)]);
    game->cornerRadius = 16;
  }
  // The tab: one button while open, the other while closed.
  Button* close = MenuButton(*side, "sidePanelButton(1)", "", kRight, {76, 0}, {76, 100}, palette::kUiAccent,
                             [&menu] { menu.sidePanelButton(1); });
  close->label = "\u2190";
  close->fontSize = 40;
  Button* open = MenuButton(*side, "sidePanelButton(0)", "", kRight, {76, 0}, {76, 100}, palette::kUiAccent,
                            [&menu] { menu.sidePanelButton(0); });
  open->label = "\u2192";
  open->fontSize = 40;
  // Both tab buttons sit in the same spot beyond the panel's right edge and slide with it as its
  // children. The menu gets both objects so that it can show one and hide the other.
  menu.sidePanelCloseButton = &close->gameObject();
  menu.sidePanelOpenButton = &open->gameObject();
}

}  // namespace

void BuildMainPage(Widget& canvas, MainMenu& menu, const MenuSceneValues& values) {
  // See-through: the village shows behind the main page.
  Panel* page = ui::MakeGroup(canvas, "mainMenu");
  menu.mainMenu = &page->gameObject();
  BuildTitle(*page);
  BuildModeButtons(*page, menu, values);
  BuildGift(*page, menu, values);
  // Takes no menu, unlike the calls around it: the timed reward works through its own component
  // and the wallet.
  BuildTimedReward(*page, values);
  BuildBottomRow(*page, menu, values);
  BuildSidePanel(*page, menu, values);
}

}  // namespace kf::menu_scene
