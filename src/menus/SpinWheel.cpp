#include "menus/SpinWheel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/PlayerDataManager.h"
#include "core/SetScore.h"
#include "engine/scene/Log.h"
#include "engine/scene/Random.h"
#include "menus/MenuPanels.h"
#include "menus/MenuTexts.h"
#include "menus/ShopCatalogue.h"
#include "services/GameServices.h"

namespace kf {

namespace {
PlayerData& Record() { return PlayerDataManager::Record(); }

/// "20%", or "12.5%" for a chance that is not a whole percent.
std::string Percent(double chance) {
  const double percent = chance * 100.0;
  const double whole = std::round(percent);
  if (std::abs(percent - whole) < 0.05) return Str(static_cast<long>(whole), "%");
  return Str(std::round(percent * 10.0) / 10.0, "%");
}
}  // namespace

const std::array<SpinWheel::Prize, SpinWheel::kSegments>& SpinWheel::Prizes() {
  static const std::array<Prize, kSegments> prizes = {{{PrizeKind::Coins, 100, "CoinsAmount"},
                                                       {PrizeKind::ExtraSpin, 0, "PrizeSpin"},
                                                       {PrizeKind::Nothing, 0, "PrizeNothing"},
                                                       {PrizeKind::Coins, 500, "CoinsAmount"},
                                                       {PrizeKind::Coins, 300, "CoinsAmount"},
                                                       {PrizeKind::Kite, 0, "PrizeKite"},
                                                       {PrizeKind::Coins, 1000, "CoinsAmount"},
                                                       {PrizeKind::Thread, 0, "PrizeThread"}}};
  return prizes;
}

float SpinWheel::WaitAfterStep(int step, int steps) {
  // The thresholds are rounded to the nearest whole step, halves to the even one (10.5 gives 10).
  const float half = std::nearbyint(static_cast<float>(steps) * 0.5f);
  const float most = std::nearbyint(static_cast<float>(steps) * 0.85f);
  const auto at = static_cast<float>(step);
  if (at > most) return kSlowestWait;
  if (at > half) return kSlowWait;
  return kFastWait;
}

float SpinWheel::SpinSeconds(int steps) {
  float seconds = 0.0f;
  for (int step = 0; step < steps; ++step) seconds += WaitAfterStep(step, steps);
  return seconds;
}

int SpinWheel::StopAfter(int rest, int steps) {
  const int stop = (rest + steps) % kSegments;
  return stop < 0 ? stop + kSegments : stop;
}

int SpinWheel::DrawSteps() { return Random::Range(kFewestSteps, kMostSteps + 1); }

std::array<double, SpinWheel::kSegments> SpinWheel::StopChances(int rest) {
  std::array<double, kSegments> chances{};
  constexpr int kOutcomes = kMostSteps - kFewestSteps + 1;
  for (int steps = kFewestSteps; steps <= kMostSteps; ++steps)
    chances[static_cast<size_t>(StopAfter(rest, steps))] += 1.0 / kOutcomes;
  return chances;
}

// --- showing the spin count ---

void SpinWheel::OnEnable() {
  RefreshSpinCount();
  if (spinButton) spinButton->interactable = SpinLeft != 0;
}

void SpinWheel::Start() {
  // The wheel starts idle (spinAllowed is true from the start): a spin asked for in the very frame
  // the wheel first opened is not cut off here.
  RefreshSpinCount();
  if (spinning()) return;
  restIndex = StopAfter(restIndex, 0);  // a rest set anywhere round the wheel reads as its segment
  if (wheel) wheel->rotation = static_cast<float>(restIndex * kStepDegrees);
  finalAngle = restIndex * kStepDegrees;
}

void SpinWheel::LateUpdate() {
  RefreshSpinCount();
  // Spins that arrive from elsewhere (an advertisement, the gem exchange) wake the button; this
  // never greys it.
  if (SpinLeft > 0 && spinButton) spinButton->interactable = true;
}

void SpinWheel::RefreshSpinCount() {
  SpinLeft = Record().Spin;
  if (SpinLeftText) SpinLeftText->text = std::to_string(SpinLeft);
}

void SpinWheel::GiveSpinWheels(int Spins) {
  PlayerData& record = Record();
  record.Spin = static_cast<int>(static_cast<uint32_t>(record.Spin) + static_cast<uint32_t>(Spins));
  PlayerDataManager::SaveData();
  RefreshSpinCount();
  if (spinButton) spinButton->interactable = true;
}

// --- a spin ---

void SpinWheel::StartSpin() {
  RefreshSpinCount();
  if (SpinLeft <= 0 || !spinAllowed) return;
  Spin(DrawSteps());
}

void SpinWheel::Spin(int steps) {
  RefreshSpinCount();
  if (SpinLeft <= 0 || !spinAllowed) return;
  // The spin is spent and saved before the wheel moves.
  spinAllowed = false;
  SpinLeft -= 1;
  Record().Spin = SpinLeft;
  PlayerDataManager::SaveData();
  if (SpinLeft == 0 && spinButton) spinButton->interactable = false;
  if (SpinLeftText) SpinLeftText->text = std::to_string(SpinLeft);

  randomvalue = steps;
  timeInterval = kFastWait;
  // The chances are those of the next spin, from where this one stops: not shown while it turns.
  HideOdds();
  if (oddsButton) oddsButton->interactable = false;
  ShowWin(MenuText("WheelTurning"), "spin");
  audioSource = GetComponent<AudioSource>();
  if (audioSource && !spinWheelSounds.empty()) {
    audioSource->clip = spinWheelSounds[kTurningSound];
    audioSource->loop = true;
    audioSource->Play();
  }
  if (randomvalue <= 0) {
    Stop();
    return;
  }
  StepFrom(0);
}

void SpinWheel::StepFrom(int step) {
  step_ = step;
  TurnOneStep();
  timeInterval = WaitAfterStep(step, randomvalue);
  StartRoutine(timeInterval, [this] {
    if (step_ + 1 < randomvalue)
      StepFrom(step_ + 1);
    else
      Stop();
  });
}

void SpinWheel::TurnOneStep() {
  restIndex = StopAfter(restIndex, 1);
  if (wheel) wheel->rotation = static_cast<float>(restIndex * kStepDegrees);
}

void SpinWheel::OnDisable() {
  // Hiding the wheel drops its timed steps: a spin under way jumps to where it would have stopped
  // and pays, instead of keeping the spent spin and leaving the wheel stuck. Leaving the scene
  // (destruction) loses it, as the spin was saved as spent before the wheel moved.
  if (spinAllowed || destroyPending()) return;
  StopAllRoutines();
  restIndex = StopAfter(restIndex, randomvalue - (step_ + 1));
  if (wheel) wheel->rotation = static_cast<float>(restIndex * kStepDegrees);
  Stop();
}

void SpinWheel::Stop() {
  restIndex = StopAfter(restIndex, 0);
  finalAngle = restIndex * kStepDegrees;
  Log::Info(Str("SpinWheel: finalAngle ", finalAngle));
  if (audioSource) audioSource->loop = false;  // the turning sound plays out
  PayPrize();
}

// --- the prize ---

void SpinWheel::PayPrize() {
  const Prize& prize = Prizes()[static_cast<size_t>(restIndex)];
  switch (prize.kind) {
    case PrizeKind::Nothing:
      // The spin is used up and counts for nothing.
      ShowWin(MenuText("WonNothing"), "spin");
      EndSpin();
      return;
    case PrizeKind::Coins:
      PlaySound(kCoinSound);
      PayCoins(prize.coins);
      break;
    case PrizeKind::ExtraSpin:
      PlaySound(kItemSound);
      GiveSpinWheels(1);
      ShowWin(MenuText("WonSpin"), "spin");
      break;
    case PrizeKind::Kite:
    case PrizeKind::Thread:
      // An item prize when every item is owned plays its sound, gives nothing and still counts.
      PlaySound(kItemSound);
      PayItem(prize.kind);
      break;
  }
  PlayerData& record = Record();
  record.SpinWheelCollected += 1;
  PlayerDataManager::SaveData();
  if (GameServices* services = GameServices::Instance.get()) services->CheckForUnlock();
  EndSpin();
}

void SpinWheel::EndSpin() {
  spinAllowed = true;
  RefreshOdds();
  if (oddsButton) oddsButton->interactable = true;
}

void SpinWheel::PayCoins(int coins) {
  if (wallet)
    wallet->GiveCoins(coins);
  else
    Log::Warning(Str("SpinWheel: no wallet wired; the prize of ", coins, " coins is not paid"));
  ShowWin(MenuTextWith("WonCoins", std::to_string(coins)), "coin");
}

void SpinWheel::PayItem(PrizeKind kind) {
  const bool kite = kind == PrizeKind::Kite;
  const shop::KeyOf key = kite ? &shop::KiteKey : &shop::ThreadKey;
  const size_t count = static_cast<size_t>(std::max(0, kite ? kiteCount : threadCount));
  const int item = shop::FirstNotOwned(count, key);
  if (item < 0 || !shop::Grant(count, key, item, kite ? "kite" : "thread")) {
    ShowWin(MenuText(kite ? "OwnEveryKite" : "OwnEveryThread"), kite ? "kite7" : "spool");
    return;
  }
  Log::Info(Str("SpinWheel: ", kite ? "kite " : "thread ", item, " won"));
  ShowWin(MenuText(kite ? "WonKite" : "WonThread"), Str(kite ? "kite" : "thread", item));
}

void SpinWheel::PlaySound(size_t sound) {
  // A spin finished by closing the wheel pays in silence.
  if (!audioSource || !audioSource->isActiveAndEnabled() || sound >= spinWheelSounds.size()) return;
  audioSource->clip = spinWheelSounds[sound];
  audioSource->loop = false;
  audioSource->Play();
}

void SpinWheel::ShowWin(const std::string& text, const std::string& picture) {
  if (prizeText) prizeText->text = text;
  if (!prizeImage) return;
  prizeImage->sprite = picture;
  prizeImage->gameObject().SetActive(!picture.empty());
}

// --- the chances ---

void SpinWheel::ShowOdds() {
  RefreshOdds();
  ShowPanel(oddsPanel, true);
}

void SpinWheel::HideOdds() { ShowPanel(oddsPanel, false); }

void SpinWheel::RefreshOdds() {
  const std::array<double, kSegments> chances = StopChances(restIndex);
  for (size_t segment = 0; segment < oddsTexts.size() && segment < chances.size(); ++segment)
    if (Text* text = oddsTexts[segment].get()) text->text = Percent(chances[segment]);
}

}  // namespace kf
