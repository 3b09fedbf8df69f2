#include "scenes/PlayTimeRewardBuilder.h"

#include <string>

#include "core/PlayerDataManager.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Log.h"
#include "engine/ui/WidgetClip.h"
#include "economy/GamePlayReward.h"
#include "menus/MainMenu.h"
#include "render/Palette.h"
#include "scenes/UiBuilder.h"

namespace kf {
namespace {

constexpr glm::vec2 kTop{0.5f, 0}, kTopRight{1, 0}, kCentre{0.5f, 0.5f}, kBottomLeft{0, 1},
    kBottom{0.5f, 1}, kBottomRight{1, 1};
const glm::vec4 kStrip = glm::vec4(glm::vec3(palette::kUiText), 0.78f);

Text* Label(Widget& parent, const std::string& name, const std::string& text, glm::vec2 anchor, glm::vec2 offset,
            glm::vec2 size, float fontSize, glm::vec4 color = palette::kUiText) {
  Text* label = ui::MakeText(parent, name, text, anchor, offset, size, fontSize);
  label->color = color;
  label->bold = true;
  return label;
}

/// A dimmed pop-up with a card and its title, hidden until shown.
Panel* PopUpCard(Widget& parent, const std::string& name, const std::string& title, const PlayTimeRewardValues& v) {
  Panel* screen = ui::MakeFullPanel(parent, name, glm::vec4(0.0f), /*dim=*/true);
  Panel* card = ui::MakePanel(*screen, name + "Card", kCentre, {0, 0}, v.cardSize, palette::kUiPanel);
  Label(*card, name + "Title", title, kTop, {0, 26}, {v.cardSize.x - 60, 72}, 54, palette::kUiAccent);
  screen->gameObject().SetActive(false);
  return card;
}

/// A prize on the reward card: a glow behind an icon and the amount a collect unit pays.
GameObject* Prize(Widget& card, const std::string& name, const std::string& icon, const std::string& amount,
                  glm::vec4 glow) {
  Image* halo = ui::MakeImage(card, name, "", kCentre, {0, 8}, {176, 176});
  halo->cornerRadius = 88;
  halo->color = glow;
  ui::MakeImage(*halo, name + "Icon", icon, kCentre, {0, -14}, {100, 100});
  Label(*halo, name + "Amount", amount, kBottom, {0, 4}, {176, 52}, 44);
  return &halo->gameObject();
}

void RewardPanel(Canvas& canvas, MainMenu& menu, GamePlayReward& reward, const PlayTimeRewardValues& v) {
  Panel* card = PopUpCard(canvas, "RewardAvailPanel", "Play-time reward!", v);
  Label(*card, "RewardAvailText", "Thanks for playing. Here is a gift!", kTop, {0, 96}, {v.cardSize.x - 60, 44}, 34);
  // Drawn in this order, the gem prize covers the coin prize whenever both are shown.
  reward.CoinGlow = Prize(*card, "CoinGlow", "coin", "500", glm::vec4(1.0f, 0.86f, 0.4f, 0.55f));
  reward.GemGlow = Prize(*card, "GemGlow", "gem", "5", glm::vec4(0.55f, 0.8f, 1.0f, 1.0f));
  reward.GemGlow->SetActive(false);
  reward.CoinGlow->SetActive(false);

  const float gap = 24, y = -26;
  Button* collect = ui::MakeButton(*card, Str("CollectReward(", v.collectValue, ")"), "Collect", kBottom,
                                   {-(v.buttonSize.x + gap) * 0.5f, y}, v.buttonSize,
                                   [r = Ref<GamePlayReward>(&reward), value = v.collectValue] {
                                     if (r) r->CollectReward(value);
                                   });
  Button* twice = ui::MakeButton(*card, "GamePlayRewardAd", "Collect x2", kBottom, {(v.buttonSize.x + gap) * 0.5f, y},
                                 v.buttonSize, [m = Ref<MainMenu>(&menu)] {
                                   if (m) m->GamePlayRewardAd();
                                 });
  twice->icon = "gift";
  // The first collect button swells to draw the eye; the reward switches it on when it offers.
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Attention", WidgetClip::Pulse("CollectPulse", "", v.attentionPulse, v.attentionSeconds));
  auto* attention = collect->gameObject().AddComponent<Animator>(controller);
  attention->SetEnabled(false);
  reward.RewardButtons = {&collect->gameObject(), &twice->gameObject()};

  Panel* screen = card->transform().parent()->gameObject().GetComponent<Panel>();
  Button* close = ui::MakeButton(*card, "CloseBtn", "Close", kTopRight, {-18, 18}, {170, 80},
                                 [screen = Ref<Panel>(screen)] {
                                   if (screen) screen->gameObject().SetActive(false);
                                 });
  reward.CloseBtn = &close->gameObject();
  reward.RewardAvailPanel = &screen->gameObject();
}

void ExitPanel(Canvas& canvas, MainMenu& menu, GamePlayReward& reward, const PlayTimeRewardValues& v) {
  Panel* card = PopUpCard(canvas, "ExitPanel", "Leaving already?", v);
  Text* countdown = Label(*card, "ExitPanelTimerText", "", kTop, {0, 120}, {v.cardSize.x - 80, 110}, 36);
  GameObject* screen = &card->transform().parent()->gameObject();
  const float gap = 24, y = -26;
  Button* stay = ui::MakeButton(*card, "ExitRewardBtn", "Stay for it", kBottom, {-(v.buttonSize.x + gap) * 0.5f, y},
                                v.buttonSize, [screen = Ref<GameObject>(screen)] {
                                  if (screen) screen->SetActive(false);
                                });
  stay->icon = "gift";
  ui::MakeButton(*card, "exitPress", "Quit", kBottom, {(v.buttonSize.x + gap) * 0.5f, y}, v.buttonSize,
                                [m = Ref<MainMenu>(&menu)] {
                                  if (m) m->exitPress();
                                });
  reward.ExitPanelTimerText = countdown;
  reward.ExitRewardBtn = &stay->gameObject();
  menu.ExitPanel = screen;
}

}  // namespace

GamePlayReward* BuildPlayTimeReward(Canvas& canvas, MainMenu& menu, const PlayTimeRewardValues& v) {
  World& world = canvas.world();
  auto* reward = world.CreateObject("GamePlayReward")->AddComponent<GamePlayReward>();

  Panel* strip = ui::MakePanel(canvas, "PlayTimeStrip", kBottomRight, {-24, -24}, v.stripSize, kStrip);
  strip->raycastTarget = false;
  strip->cornerRadius = v.stripSize.y * 0.5f;
  reward->TimerText = Label(*strip, "TimerText", "Play Time: 00m : 00s", kCentre, {0, 0},
                            {v.stripSize.x - 30, v.stripSize.y - 16}, 34, palette::kUiPanel);

  Panel* gems = ui::MakePanel(canvas, "GemsStrip", kBottomRight, {-24, -40 - v.stripSize.y}, v.gemStripSize,
                               palette::kUiPanel);
  ui::MakeImage(*gems, "GemIcon", "gem", {0.0f, 0.5f}, {14, 0}, {60, 60});
  Text* gemCount = ui::MakeText(*gems, "GemsText", std::to_string(PlayerDataManager::Record().Gems), {1.0f, 0.5f},
                                {-20, 0}, {200, 60}, 44);
  gemCount->align = TextAlign::Right;
  reward->GemsText = gemCount;

  ui::MakeButton(canvas, "OpenExitPanel", "Exit", kBottomLeft, {24, -24}, {170, 84}, [m = Ref<MainMenu>(&menu)] {
    if (m) m->OpenExitPanel();
  });

  RewardPanel(canvas, menu, *reward, v);
  ExitPanel(canvas, menu, *reward, v);
  return reward;
}

}  // namespace kf
