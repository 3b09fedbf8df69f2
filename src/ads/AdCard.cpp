/*
 * Builds a full-screen card that holds the game still while a countdown runs, then reports whether
 * the reward was earned. Open lays out the widgets, hands them to a component on the card's panel,
 * stops scaled time and claims the back press. Update then counts real seconds, fires the earned
 * handler at most once and may close the card by itself. The Close button, the back press and the
 * automatic end all go through Close, which undoes what Open took before it tells the caller.
 */
#include "ads/AdCard.h"

#include <cmath>
#include <string>
#include <vector>

#include "ads/LocalAds.h"
#include "engine/input/Input.h"
#include "engine/scene/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "render/Palette.h"
#include "scenes/UiBuilder.h"

namespace kf {
namespace {
constexpr glm::vec2 kTopLeft{0, 0}, kTopRight{1, 0}, kCentre{0.5f, 0.5f}, kBottom{0.5f, 1};
/// Over every screen of every scene.
constexpr int kCardSortingOrder = 1000;
/// Kites of the catalogue the card shows, one after the other.
constexpr int kCardKites[] = {3, 7, 12, 18, 24, 30};
/// What the card tells about the game, one line a card.
const std::vector<std::string>& FeatureLines() {
  static const std::vector<std::string> lines = {
      "Cross a line and tap Cut! seven times to win the fight.",
      "Send your dog after a cut kite and it brings it home.",
      "Buy the kite factory: its truck delivers kites while you fly.",
      "The woodcutter fells a tree every three seconds for you.",
      "Switch day and night and fly your kite under the stars.",
      "Spin the wheel for coins, spins and new kites.",
  };
  return lines;
}

Text* CardText(Widget& parent, const std::string& name, const std::string& text, glm::vec2 anchor, glm::vec2 offset,
               glm::vec2 size, float fontSize, glm::vec4 color) {
  Text* label = ui::MakeText(parent, name, text, anchor, offset, size, fontSize);
  label->color = color;
  label->bold = true;
  return label;
}
}  // namespace

AdCard* AdCard::Open(World& world, int number, float countdownSeconds, std::optional<AdOutcome> closesBy,
                     Handlers handlers) {
  Canvas* canvas = ui::MakeCanvas(world, "AdCardCanvas", kCardSortingOrder);
  world.DontDestroyOnLoad(&canvas->gameObject());
  // Opaque and taking touches: nothing behind it is seen or reached.
  Panel* card = ui::MakeFullPanel(*canvas, "AdCard", palette::kSkyTop);
  Panel* ground = ui::MakePanel(*card, "AdCardGround", kBottom, {0, 0}, {0, 150}, palette::kGrass);
  ground->stretchX = true;
  ground->cornerRadius = 0;
  ground->raycastTarget = false;

  Panel* badge = ui::MakePanel(*card, "AdCardBadge", kTopLeft, {24, 24}, {96, 56}, palette::kUiText);
  badge->raycastTarget = false;
  CardText(*badge, "AdCardBadgeText", "Ad", kCentre, {0, 0}, {80, 44}, 34, palette::kUiPanel);

  const size_t kites = sizeof kCardKites / sizeof kCardKites[0];
  // A negative number counts as 0, and larger ones wrap round both lists: with six entries in
  // each, number 8 gives index 2, so kite12 and the third feature line.
  const size_t index = static_cast<size_t>(number < 0 ? 0 : number);
  ui::MakeImage(*card, "AdCardKite", "kite" + std::to_string(kCardKites[index % kites]), kCentre, {0, -120},
                {270, 270})
      ->preserveAspect = true;
  CardText(*card, "AdCardTitle", "kitefield", kCentre, {0, 70}, {900, 100}, 92, palette::Hex(0xffffff));
  const auto& lines = FeatureLines();
  CardText(*card, "AdCardFeature", lines[index % lines.size()], kCentre, {0, 150}, {1040, 60}, 40, palette::kUiText);

  Panel* track = ui::MakePanel(*ground, "AdCardProgressTrack", kCentre, {0, 0}, {720, 30},
                               glm::vec4(glm::vec3(palette::kUiText), 0.45f));
  track->raycastTarget = false;
  track->cornerRadius = 15;
  Image* bar = ui::MakeImage(*track, "AdCardProgress", "", kCentre, {0, 0}, {712, 22});
  bar->color = palette::kCoin;
  bar->cornerRadius = 11;
  bar->fillMethod = FillMethod::Horizontal;
  bar->fillAmount = 0.0f;

  Text* countdown = CardText(*card, "AdCardCountdown", "", kTopRight, {-230, 36}, {330, 56}, 40, palette::kUiText);
  countdown->align = TextAlign::Right;
  AdCard* self = card->gameObject().AddComponent<AdCard>();
  ui::MakeButton(*card, "AdCardClose", "Close", kTopRight, {-24, 24}, {180, 80}, [self] { self->Close(); });

  self->countdownSeconds = countdownSeconds;
  self->closesBy = closesBy;
  self->handlers = std::move(handlers);
  self->countdownText = countdown;
  self->progress = bar;
  // Saved before the zero below overwrites it, so that Close can bring back whatever speed the
  // game ran at.
  self->savedTimeScale_ = Time::timeScale();
  Time::setTimeScale(0.0f);
  Input::HoldBack(self);
  self->Refresh();
  return self;
}

void AdCard::Update() {
  if (closed_) return;
  if (Input::BackPressedFor(this)) {
    Close();
    return;
  }
  // Unscaled time, because Open set the time scale to 0 and a scaled delta would never move the
  // countdown.
  watched_ += Time::unscaledDeltaTime();
  // The small tolerance absorbs rounding in the summed frame times, which could otherwise cost one
  // more frame. A countdown of 0 is earned on the first update.
  if (!earned_ && watched_ + 1e-4f >= countdownSeconds) {
    earned_ = true;
    if (handlers.earned) handlers.earned();
  }
  Refresh();
  // An empty closesBy matches neither case, so the card waits for the player. Complete closes in
  // the same frame that earns the reward, after its handler has run.
  if (closesBy == AdOutcome::Skip || (closesBy == AdOutcome::Complete && earned_)) Close();
}

void AdCard::Refresh() {
  const float share = countdownSeconds > 0 ? std::min(1.0f, watched_ / countdownSeconds) : 1.0f;
  if (progress) progress->fillAmount = share;
  if (!countdownText) return;
  // Rounds up, so 2.3 seconds left reads 3. The tolerance keeps 3.00005 from showing as 4.
  const int left = static_cast<int>(std::ceil(std::max(0.0f, countdownSeconds - watched_) - 1e-4f));
  countdownText->text = earned_ ? "Reward earned!" : Str("Reward in ", left);
}

void AdCard::Close() {
  // A second call does nothing, so the closed handler runs once.
  if (closed_) return;
  closed_ = true;
  Time::setTimeScale(savedTimeScale_);
  Input::ReleaseBack(this);
  Log::Info(earned_ ? "advertisement card closed after its countdown" : "advertisement card closed early (skipped)");
  // Called after time and the back press are given back, so a card opened from this handler saves
  // the restored time scale, not 0.
  if (handlers.closed) handlers.closed(earned_);
  // The component sits on the panel below the canvas, so climb to the topmost object and destroy
  // the whole tree.
  Transform* root = &transform();
  while (root->parent()) root = root->parent();
  world().Destroy(&root->gameObject());
}

}  // namespace kf
