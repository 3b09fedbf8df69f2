#include "scenes/GamePlayHud.h"

#include "ads/AdsManager.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/scene/ShowWith.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/WidgetClip.h"
#include "kite/WinResults.h"
#include "render/Palette.h"
#include "scenes/SettingPanelBuilder.h"
#include "scenes/GamePlayKiteShop.h"
#include "scenes/UiBuilder.h"
#include "settings/Localization.h"

namespace kf {

std::vector<int> GamePlayHudValues::DefaultLevelTargets() {
  std::vector<int> targets;
  for (int level = 0; level < 100; ++level) targets.push_back(1 + level / 4);
  return targets;
}

namespace {
constexpr glm::vec2 kTopLeft{0, 0}, kTop{0.5f, 0}, kTopRight{1, 0}, kLeft{0, 0.5f}, kCentre{0.5f, 0.5f},
    kRight{1, 0.5f}, kBottomLeft{0, 1}, kBottom{0.5f, 1}, kBottomRight{1, 1};
const glm::vec4 kClear{0.0f};
const glm::vec4 kStripColor = glm::vec4(glm::vec3(palette::kUiText), 0.78f);

/// A see-through group that takes no touches itself.
Panel* Group(Widget& parent, const std::string& name) {
  Panel* group = ui::MakeFullPanel(parent, name, kClear);
  group->raycastTarget = false;
  return group;
}

Text* Label(Widget& parent, const std::string& name, const std::string& text, glm::vec2 anchor, glm::vec2 offset,
            glm::vec2 size, float fontSize, glm::vec4 color = palette::kUiText) {
  Text* label = ui::MakeText(parent, name, text, anchor, offset, size, fontSize);
  label->color = color;
  label->bold = true;
  return label;
}

/// A dark strip that reads over the bright sky and lawn.
Panel* Strip(Widget& parent, const std::string& name, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
  Panel* strip = ui::MakePanel(parent, name, anchor, offset, size, kStripColor);
  strip->raycastTarget = false;
  strip->cornerRadius = size.y * 0.5f;
  return strip;
}

/// A pop-up screen: the scene dimmed behind a card with a title. Hidden until shown.
Panel* Screen(Widget& parent, const std::string& name, const std::string& title, glm::vec2 cardSize) {
  Panel* screen = ui::MakeFullPanel(parent, name, kClear, /*dim=*/true);
  Panel* card = ui::MakePanel(*screen, name + "Card", kCentre, {0, 0}, cardSize, palette::kUiPanel);
  Label(*card, name + "Title", title, kTop, {0, 28}, {cardSize.x - 60, 76}, 56, palette::kUiAccent);
  screen->gameObject().SetActive(false);
  return card;
}

/// The buttons of a card in a row along its bottom.
void ButtonRow(Panel& card, const GamePlayHudValues& values,
               std::vector<std::pair<std::string, std::function<void()>>> buttons) {
  const float gap = 24;
  const float width = std::min(values.bigButton.x, (card.size.x - gap * static_cast<float>(buttons.size() + 1)) /
                                                       static_cast<float>(buttons.size()));
  const float rowWidth = width * static_cast<float>(buttons.size()) + gap * static_cast<float>(buttons.size() - 1);
  float x = -rowWidth * 0.5f + width * 0.5f;
  for (auto& [name, click] : buttons) {
    Button* button = ui::MakeButton(card, name, "", kBottom, {x, -28}, {width, values.bigButton.y - 20}, click);
    button->pivot = {0.5f, 1.0f};
    x += width + gap;
  }
}

void SetLabels(Panel& card, const std::vector<std::pair<std::string, std::string>>& labels) {
  for (const auto& [name, label] : labels)
    if (Transform* t = card.transform().Find(name))
      if (auto* button = t->gameObject().GetComponent<Button>()) button->label = label;
}

/// A message with a close button named after the call that closes it.
Panel* Message(Widget& parent, SPGameManager* manager, const std::string& name, const std::string& title,
               const std::string& body, const GamePlayHudValues& values) {
  Panel* card = Screen(parent, name, title, {680, 380});
  Label(*card, name + "Text", body, kCentre, {0, -10}, {600, 90}, 36);
  GameObject* screen = &card->transform().parent()->gameObject();
  ButtonRow(*card, values, {{"chatBox(" + name + ")", [manager, screen] { manager->chatBox(screen); }}});
  SetLabels(*card, {{"chatBox(" + name + ")", Tr("common.ok")}});
  return card;
}

GameObject* ScreenOf(Panel* card) { return &card->transform().parent()->gameObject(); }

/// The screen's phrase, played each time the screen comes up. `overSilence`: heard although the
/// scene has fallen silent (the game over switches the listener off).
void ScreenSound(GameObject& screen, const std::string& clip, bool overSilence) {
  auto* sound = screen.AddComponent<AudioSource>();
  sound->clip = Synth::Clip(clip);
  sound->playOnAwake = true;
  sound->heardWhenSilenced = overSilence;
}

/// The coin strip: the box pulses and the "+N" rises out of the label and fades.
void BuildCoins(Widget& hud, SPGameManager* manager, const GamePlayHudValues& values) {
  Panel* box = ui::MakePanel(hud, "CoinBox", kTopLeft, {values.edge, values.edge}, {300, 84}, kClear);
  box->raycastTarget = false;
  Panel* strip = Strip(*box, "CoinStrip", kCentre, {0, 0}, {300, 84});
  strip->anchor = strip->pivot = kCentre;
  ui::MakeImage(*strip, "CoinIcon", "coin", kLeft, {12, 0}, {60, 60});
  Text* label = Label(*strip, "scoreLabel", "0", kRight, {-24, 0}, {200, 60}, 46, palette::kUiPanel);
  label->align = TextAlign::Right;
  // The "+N" rises beside the strip, in the open top bar: it never crosses the balance or the
  // buttons under the strip.
  Text* popUp = Label(*label, "CoinPopUp", "", kRight, {40, 24}, {170, 50}, 40, palette::kCombineYellow);
  popUp->pivot = kLeft;
  popUp->align = TextAlign::Left;
  popUp->fit = TextFit::Ellipsis;
  const std::string popUpPath = "CoinStrip/scoreLabel/CoinPopUp";
  auto rise = AnimationClip::Combine(
      "CoinAddAnim", {WidgetClip::Move("CoinRise", popUpPath, {40, 24}, {40, -16}, 1.0f, Ease::Out),
                      WidgetClip::Fade("CoinFade", popUpPath, 1.0f, 0.0f, 1.0f, Ease::In),
                      WidgetClip::Pulse("CoinPulse", "CoinStrip", 0.12f, 0.4f, /*loop=*/false)},
      /*loop=*/false);
  auto idle = WidgetClip::Fade("CoinIdle", popUpPath, 0.0f, 0.0f, 0.1f, Ease::Linear, /*loop=*/true);
  auto controller = std::make_shared<AnimatorController>();
  controller->AddState("Idle", idle).AddState("CoinAddAnim", rise);
  box->gameObject().AddComponent<Animator>(controller);
  manager->scoreLabel = label;
}

void BuildTopBar(Widget& hud, SPGameManager* manager, const GamePlayHudValues& values) {
  BuildCoins(hud, manager, values);
  Panel* counter = Strip(hud, "KiteCounter", kTop, {0, values.edge}, {240, 84});
  ui::MakeImage(*counter, "KiteCounterIcon", "kite3", kLeft, {14, 0}, {60, 60});
  Text* left = Label(*counter, "KiteLeftText", "0/0", kRight, {-20, 0}, {140, 60}, 46, palette::kUiPanel);
  left->align = TextAlign::Right;
  manager->KiteLeftText = left;

  const float right = values.edge;
  ui::MakeButton(hud, "PausePress", Tr("hud.pause"), kTopRight, {-right, values.edge}, {180, 96},
                 [manager] { manager->PausePress(); });
  ui::MakeButton(hud, "ShowSettingPanel", Tr("hud.settings"), kTopRight, {-right - 196, values.edge}, {220, 96},
                 [manager] { manager->ShowSettingPanel(); });
  // The farm and the shop, under the coins: what the coins are for.
  ui::MakeButton(hud, "OpenFactoriesManagerUI", Tr("hud.farm"), kTopLeft, {values.edge, values.edge + 100},
                 values.smallButton, [manager] { manager->OpenFactoriesManagerUI(); });
  Button* shop = ui::MakeButton(hud, "ShopButton", Tr("hud.kites"), kTopLeft, {values.edge, values.edge + 212},
                                values.smallButton, [manager] { manager->kiteShopBtnPress(); });
  shop->icon = "kite1";
  // Offered while the player stands in the kite shop's zone.
  shop->gameObject().SetActive(false);
  manager->ShopButton = &shop->gameObject();
}

void BuildWalkingControls(Widget& hud, SPGameManager* manager, const GamePlayHudValues& values, GamePlayHud& out) {
  Button* fly = ui::MakeButton(hud, "StartFlyingPress", Tr("hud.fly"), kBottomRight, {-values.edge, -values.edge},
                               values.bigButton, [manager] { manager->StartFlyingPress(); });
  fly->icon = "kite1";
  Panel* place = ui::MakePanel(hud, "PlayerControllsAry[1]", kBottomLeft, {values.edge, -values.edge},
                               values.joystick, kClear);
  place->raycastTarget = false;
  // The same axes the keys and the gamepad stick drive; the character reads nothing else.
  GameObject* stickObject = hud.world().CreateObject("Joystick", &place->transform());
  auto* stick = stickObject->AddComponent<Joystick>();
  stick->stretchX = stick->stretchY = true;
  manager->PlayerControllsAry = {&fly->gameObject(), &place->gameObject()};
  out.joystickPlace = place;
  out.joystick = stick;
}

void BuildKiteControls(Widget& hud, SPGameManager* manager, const GamePlayHudValues& values, GamePlayHud& out) {
  Panel* panel = Group(hud, "KiteControllsAry[0]");
  Button* camera = ui::MakeButton(*panel, "CameraToggle", "", kTopRight, {-values.edge, values.edge + 208},
                                  values.smallButton,
                                  [manager] { manager->CameraToggle(); });
  Text* near = Label(*camera, "KiteControllsAry[3]", Tr("hud.near_view"), kCentre, {0, 0}, {180, 60}, 30);
  Text* far = Label(*camera, "KiteControllsAry[4]", Tr("hud.far_view"), kCentre, {0, 0}, {180, 60}, 30);

  // Up from the launch on: the line length with the kite badge beside it, pulsing while the kite
  // is out, and the way back to walking.
  Panel* flying = Group(hud, "KiteControllsAry[2]");
  Image* badge = ui::MakeImage(*flying, "KiteBadge", "kite1", kTopRight, {-values.edge - 236, values.edge + 112},
                               {64, 64});
  auto pulse = std::make_shared<AnimatorController>();
  pulse->AddState("LaunchPulse", WidgetClip::Pulse("LaunchPulse", "", 0.08f, 0.6f));
  badge->gameObject().AddComponent<Animator>(pulse);
  Panel* distance = Strip(*flying, "DistanceStrip", kTopRight, {-values.edge, values.edge + 112}, {220, 64});
  Text* distanceText = Label(*distance, "DistanceText", "0 MT", kCentre, {0, 0}, {190, 50}, 36, palette::kUiPanel);
  // Beside the camera button, under the line length: the bottom middle is where the character
  // stands in every flying view, and the corners are the line controls'.
  Button* walk = ui::MakeButton(*flying, "PlayerMoveBtn", Tr("hud.walk"), kTopRight,
                                {-values.edge - values.smallButton.x - 16, values.edge + 208}, values.smallButton,
                                [manager] { manager->StartMovingPress(); });

  // KiteControllsAry[1], the launch with its animator, is the kite itself: the scene puts it in.
  manager->KiteControllsAry = {&panel->gameObject(), nullptr, &flying->gameObject(), &near->gameObject(),
                               &far->gameObject()};
  out.kiteControlPanel = panel;
  out.PlayerMoveBtn = walk;
  out.DistanceText = distanceText;
}

void BuildFightControls(Widget& hud, const GamePlayHudValues& values, GamePlayHud& out) {
  Panel* fight = Group(hud, "FightControls");
  Button* cut = ui::MakeButton(*fight, "PeachButton", Tr("hud.cut"), kBottomRight, {-values.edge, -values.edge},
                               {values.bigButton.x, values.bigButton.y + 30});
  cut->icon = "cut";
  Panel* back = Strip(*fight, "StrengthBar", kTop, {0, 130}, {520, 44});
  Image* bar = ui::MakeImage(*back, "playerHealth", "", kCentre, {0, 0}, {500, 28});
  bar->anchor = bar->pivot = kCentre;
  bar->color = palette::kFactoryBrick;
  bar->fillMethod = FillMethod::Horizontal;
  bar->cornerRadius = 14;
  // The line's strength is shown while the fight's button is: only during a fight.
  cut->gameObject().AddComponent<ShowWith>()->followers = {&back->gameObject()};
  back->gameObject().SetActive(false);
  fight->gameObject().SetActive(false);
  out.fightControls = fight;
  out.PeachButton = cut;
  out.playerHealth = bar;
}

void BuildPlayMessages(Widget& hud, SPGameManager* manager, const GamePlayHudValues& values) {
  // Right of the middle: clear of the joystick and the line controls on the left, and of the
  // camera button above and the swoop, fly and cut buttons below on the right.
  // With no ad manager there is no advertisement to show, and the no-ad message says so.
  Ref<SPGameManager> gm(manager);
  Button* chase = ui::MakeButton(hud, "DogChaseBtn", Tr("hud.send_dog"), kRight, {-values.edge, 55}, {300, 110}, [gm] {
    if (AdsManager* ads = AdsManager::Find("the dog-chase advertisement"))
      ads->DogChaseRewardedAd();
    else if (gm)
      gm->ShowNoAdPopup();
  });
  chase->gameObject().SetActive(false);
  manager->DogChaseBtn = &chase->gameObject();

  Text* cutting = Label(hud, "CuttingText", Tr("hud.cut_the_line"), kTop, {0, 200}, {600, 70}, 52, palette::kUiAccent);
  manager->CuttingText = cutting;

  Panel* collected = Strip(hud, "KiteCollectedPanel", kTop, {0, 220}, {520, 84});
  Label(*collected, "KiteCollectedText", Tr("hud.kite_collected"), kCentre, {0, 0}, {480, 60}, 44, palette::kUiPanel);
  collected->gameObject().SetActive(false);
  manager->KiteCollectedPanel = &collected->gameObject();

  // In the sky under the top bar, away from the character and the thumbs' controls. It greets a
  // walking player: taking off answers it, so it never lies under the flying controls.
  Panel* offline = Strip(hud, "OfflineScorePanel", kTop, {0, values.edge + 100}, {560, 84});
  Label(*offline, "OfflineScoreText", Tr("hud.welcome_back"), kLeft, {30, 0}, {360, 60}, 40, palette::kUiPanel)->align =
      TextAlign::Left;
  GameObject* offlineObject = &offline->gameObject();
  Button* close = ui::MakeButton(*offline, "chatBox(OfflineScorePanel)", Tr("common.ok"), kRight, {-12, 0}, {130, 68},
                                 [manager, offlineObject] { manager->chatBox(offlineObject); });
  close->cornerRadius = 34;
  offline->raycastTarget = true;
  manager->OfflineScorePanel = offlineObject;
  if (Transform* flyNode = hud.transform().Find("StartFlyingPress"))
    if (auto* fly = flyNode->gameObject().GetComponent<Button>())
      fly->AddListener([offlineObject] { offlineObject->SetActive(false); });
}

void BuildEndScreens(Widget& top, SPGameManager* manager, const GamePlayHudValues& values) {
  Panel* pause = Screen(top, "PauseMenu", Tr("pause.title"), {900, 360});
  ButtonRow(*pause, values, {{"ResumePress", [manager] { manager->ResumePress(); }},
                             {"RetryPress", [manager] { manager->RetryPress(); }},
                             {"MenuPress", [manager] { manager->MenuPress(); }}});
  SetLabels(*pause, {{"ResumePress", Tr("pause.resume")}, {"RetryPress", Tr("common.retry")}, {"MenuPress", Tr("common.menu")}});
  manager->PauseMenu = ScreenOf(pause);

  // A cut line and a kite flown into the ground both end here.
  Panel* over = Screen(top, "GameOverMenu", Tr("gameover.title"), {900, 380});
  Label(*over, "GameOverText", Tr("gameover.text"), kCentre, {0, -20}, {800, 70}, 40);
  ButtonRow(*over, values, {{"RetryPress", [manager] { manager->RetryPress(); }},
                            {"MenuPress", [manager] { manager->MenuPress(); }}});
  SetLabels(*over, {{"RetryPress", Tr("common.retry")}, {"MenuPress", Tr("common.menu")}});
  manager->GameOverMenu = ScreenOf(over);
  ScreenSound(*manager->GameOverMenu, "game_over", /*overSilence=*/true);

  Panel* done = Screen(top, "GameCompleteMenu", Tr("complete.title"), {980, 600});
  Panel* coins = Strip(*done, "GameCompltCoins", kTop, {0, 116}, {300, 76});
  ui::MakeImage(*coins, "GameCompltCoinIcon", "coin", kLeft, {12, 0}, {56, 56});
  Text* balance = Label(*coins, "GameCompltScoreLabel", "0", kRight, {-24, 0}, {200, 56}, 44, palette::kUiPanel);
  balance->align = TextAlign::Right;
  manager->GameCompltScoreLabel = balance;
  auto* results = done->gameObject().AddComponent<WinResults>();
  results->manager = manager;
  results->playerImg = ui::MakeImage(*done, "playerImg", "avatar0", kLeft, {60, 30}, {150, 150});
  results->PlayerName = Label(*done, "PlayerName", "", kLeft, {230, -10}, {300, 60}, 40);
  results->PlayerName->align = TextAlign::Left;
  results->PlayerWinImg = &Label(*done, "PlayerWinImg", Tr("complete.you_win"), kRight, {-60, 20}, {380, 80}, 50,
                                 palette::kTractorGreen)->gameObject();
  results->OpponenWinImg = &Label(*done, "OpponenWinImg", Tr("complete.opponent_wins"), kRight, {-60, 20}, {380, 80}, 50,
                                  palette::kFactoryBrick)->gameObject();
  results->MatchTieText = &Label(*done, "MatchTieText", Tr("complete.tie"), kRight, {-60, 20}, {380, 80}, 50)->gameObject();
  for (const auto& outcome : {results->PlayerWinImg, results->OpponenWinImg, results->MatchTieText})
    outcome->SetActive(false);
  ButtonRow(*done, values, {{"NextPress", [manager] { manager->NextPress(); }},
                            {"ReMatch", [results] { results->ReMatch(); }},
                            {"MainMenu", [results] { results->MainMenu(); }}});
  SetLabels(*done, {{"NextPress", Tr("complete.next")}, {"ReMatch", Tr("complete.rematch")}, {"MainMenu", Tr("complete.main_menu")}});
  manager->GameCompleteMenu = ScreenOf(done);
  ScreenSound(*manager->GameCompleteMenu, "level_complete", /*overSilence=*/false);

  Panel* result = Screen(top, "PlayResultPanel", Tr("result.title"), {900, 380});
  ButtonRow(*result, values, {{"DoubleCoinsAd", [manager] { manager->DoubleCoinsAd(); }},
                              {"DoubleCoins", [manager] { manager->DoubleCoins(); }}});
  SetLabels(*result, {{"DoubleCoinsAd", Tr("result.double")}, {"DoubleCoins", Tr("result.no_thanks")}});
  manager->PlayResultPanel = ScreenOf(result);
}

void BuildSidePanels(Widget& top, SPGameManager* manager, const GamePlayHudValues& values, GamePlayHud& out) {
  Panel* settings = Screen(top, "SettingPanel", Tr("settings.title"), SettingPanelValues::kCardSize);
  GameObject* settingsObject = ScreenOf(settings);
  ButtonRow(*settings, values,
            {{"ShowTutorialPanel", [manager] { manager->ShowTutorialPanel(); }},
             {"NightDayAd", [manager] { manager->NightDayAd(); }},
             {"chatBox(SettingPanel)", [manager, settingsObject] {
                manager->chatBox(settingsObject);
                manager->ResumePress();
              }}});
  SetLabels(*settings, {{"ShowTutorialPanel", Tr("settings.help")}, {"NightDayAd", Tr("settings.day_night")}, {"chatBox(SettingPanel)", Tr("common.close")}});
  BuildSettingControls(*settings);
  manager->SettingPanel = settingsObject;

  Panel* help = Screen(top, "TutorialInfoPanel", Tr("help.title"), {980, 520});
  Text* helpText = Label(*help, "TutorialInfoText",
                         Tr("help.text"),
                         kCentre, {0, -20}, {880, 220}, 34);
  helpText->bold = false;
  ButtonRow(*help, values, {{"CloseInfoPanel", [manager] { manager->CloseInfoPanel(); }}});
  SetLabels(*help, {{"CloseInfoPanel", Tr("help.got_it")}});
  manager->TutorialInfoPanel = ScreenOf(help);

  // The factories panel is the farm's own (FactoriesPanelBuilder).

  out.kiteShop = BuildGamePlayKiteShop(top, *manager, ShopValues{});

  manager->NoAdPopUpMessage = ScreenOf(
      Message(top, manager, "NoAdPopUpMessage", Tr("noad.title"), Tr("noad.text"), values));
  manager->NotEnoughCashMenu = ScreenOf(
      Message(top, manager, "NotEnoughCashMenu", Tr("cash.title"), Tr("cash.text"), values));

  Panel* wait = ui::MakeFullPanel(top, "AdsShowWaitPanel", kClear, /*dim=*/true);
  Label(*wait, "AdsShowWaitText", Tr("ads.wait"), kCentre, {0, 0}, {600, 80}, 50, palette::kUiPanel);
  wait->gameObject().SetActive(false);
  manager->AdsShowWaitPanel = &wait->gameObject();
}
}  // namespace

GamePlayHud BuildGamePlayHud(World& world, const GamePlayHudValues& values) {
  GamePlayHud out;
  SPGameManager* manager = world.CreateObject("SPGameManager")->AddComponent<SPGameManager>();
  manager->LevelEnemys = values.levelTargets;
  manager->OpScore = values.opponentScore;
  manager->AvatarSprite = values.avatarSprites;
  out.manager = manager;

  Canvas* canvas = ui::MakeCanvas(world, "GamePlayHud", /*sortingOrder=*/10);
  Panel* hud = Group(*canvas, "Controls");
  BuildTopBar(*hud, manager, values);
  BuildWalkingControls(*hud, manager, values, out);
  BuildKiteControls(*hud, manager, values, out);
  BuildPlayMessages(*hud, manager, values);
  // Drawn over the messages: a fight matters more than a greeting.
  BuildFightControls(*hud, values, out);
  // Screens go on a canvas above the controls, so a screen covers every control.
  Canvas* screens = ui::MakeCanvas(world, "GamePlayScreens", /*sortingOrder=*/20);
  BuildEndScreens(*screens, manager, values);
  BuildSidePanels(*screens, manager, values, out);
  return out;
}

}  // namespace kf
