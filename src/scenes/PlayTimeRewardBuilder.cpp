#include "scenes/PlayTimeRewardBuilder.h"

#include <string>

#include "core/PlayerDataManager.h"
#include "engine/animation/Animator.h"
#include "engine/scene/Log.h"
#include "engine/ui/WidgetClip.h"
#include "economy/GamePlayReward.h"
#include "menus/MainMenu.h"
#include "menus/MenuTexts.h"
#include "render/Palette.h"
#include "scenes/UiBuilder.h"

namespace kf {
namespace {

constexpr glm::vec2 kTop{0.5f, 0}, kTopRight{1, 0}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 1};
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
  Panel* card = PopUpCard(canvas, "RewardAvailPanel", MenuText("PlayTimeReward"), v);
  Label(*card, "RewardAvailText", "Thanks for playing. Here is a gift!", kTop, {0, 96}, {v.cardSize.x - 60, 44}, 34);
  // Drawn in this order, the gem prize covers the coin prize whenever both are shown.
  reward.CoinGlow = Prize(*card, "CoinGlow", "coin", "500", glm::vec4(1.0f, 0.86f, 0.4f, 0.55f));
  reward.GemGlow = Prize(*card, "GemGlow", "gem", "5", glm::vec4(0.55f, 0.8f, 1.0f, 1.0f));
  reward.GemGlow->SetActive(false);
  reward.CoinGlow->SetActive(false);

  const float gap = 24, y = -26;
  Button* collect = ui::MakeButton(*card, Str("CollectReward(", v.collectValue, ")"), MenuText("Collect"), kBottom,
                                   {-(v.buttonSize.x + gap) * 0.5f, y}, v.buttonSize,
                                   [r = Ref<GamePlayReward>(&reward), value = v.collectValue] {
                                     if (r) r->CollectReward(value);
                                   });
  Button* twice = ui::MakeButton(*card, "GamePlayRewardAd", MenuText("CollectTwice"), kBottom, {(v.buttonSize.x + gap) * 0.5f, y},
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
  Button* close = ui::MakeButton(*card, "CloseBtn", MenuText("Close"), kTopRight, {-18, 18}, {170, 80},
                                 [screen = Ref<Panel>(screen)] {
                                   if (screen) screen->gameObject().SetActive(false);
                                 });
  reward.CloseBtn = &close->gameObject();
  reward.RewardAvailPanel = &screen->gameObject();
}

/// The menu's quit confirmation offers the reward still to come: its countdown under the card's
/// words, and a button that keeps the player in the game for it above the card's own buttons.
void OfferOnExitPanel(MainMenu& menu, GamePlayReward& reward, const PlayTimeRewardValues& v) {
  Transform* card = menu.ExitPanel && menu.ExitPanel->transform().childCount() > 0
                        ? menu.ExitPanel->transform().GetChild(0)
                        : nullptr;
  Panel* cardPanel = card ? card->gameObject().GetComponent<Panel>() : nullptr;
  if (!cardPanel) {
    Log::Warning("PlayTimeRewardBuilder: the menu has no exit panel; the play-time reward is not offered on leaving");
    return;
  }
  cardPanel->size.y += v.exitOfferHeight;
  reward.ExitPanelTimerText = Label(*cardPanel, "ExitPanelTimerText", "", kTop, {0, 196}, {cardPanel->size.x - 80, 44}, 30);
  Button* stay = ui::MakeButton(*cardPanel, "ExitRewardBtn", MenuText("StayForIt"), kBottom, {0, -136}, v.buttonSize,
                                [screen = Ref<GameObject>(menu.ExitPanel.get())] {
                                  if (screen) screen->SetActive(false);
                                });
  stay->icon = "gift";
  reward.ExitRewardBtn = &stay->gameObject();
}

}  // namespace

GamePlayReward* BuildPlayTimeReward(Canvas& canvas, MainMenu& menu, const PlayTimeRewardValues& v) {
  World& world = canvas.world();
  auto* reward = world.CreateObject("GamePlayReward")->AddComponent<GamePlayReward>();

  // On the main page, so the page's pop-ups and the other pages cover it as they cover the page.
  Widget* page = menu.mainMenu ? menu.mainMenu->GetComponent<Widget>() : nullptr;
  Panel* strip =
      ui::MakePanel(page ? *page : static_cast<Widget&>(canvas), "PlayTimeStrip", kBottom, {0, v.stripAboveBottom},
                    v.stripSize, kStrip);
  strip->raycastTarget = false;
  strip->cornerRadius = v.stripSize.y * 0.5f;
  reward->TimerText = Label(*strip, "TimerText", "Play Time: 00m : 00s", kCentre, {0, 0},
                            {v.stripSize.x - 30, v.stripSize.y - 16}, 34, palette::kUiPanel);

  // The gems it pays show in the menu's own gem count.
  reward->GemsText = menu.GemsText;

  RewardPanel(canvas, menu, *reward, v);
  OfferOnExitPanel(menu, *reward, v);
  return reward;
}

}  // namespace kf
