#pragma once
// The menu's prize wheel: eight segments of 45 degrees. A spin costs one of the player's spins,
// saved before the wheel moves; the wheel then turns 20 to 29 steps of 45 degrees, fast at first
// and slower towards the end, and pays the prize of the segment it stops on: coins, an extra spin,
// the next kite or thread the player does not own yet, or nothing. It is not reset between spins:
// each spin starts where the last one stopped.
//
// The wheel keeps where it rests as a whole segment number (0 to 7), and the picture's turn is set
// from it exactly at every step, so no reading back of an angle can land between two prizes. A spin
// cut short by closing the wheel finishes at once and pays. The prize's ownership keys are written
// here, whether or not any shop is showing.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/ui/UI.h"

namespace kf {

class SetScore;

class SpinWheel : public Component {
 public:
  static constexpr int kSegments = 8;
  static constexpr int kStepDegrees = 360 / kSegments;
  /// A spin turns a uniformly drawn number of steps from this range, both ends included.
  static constexpr int kFewestSteps = 20, kMostSteps = 29;
  /// The pause after each step: the first half of the steps, up to 85 %, and the last ones.
  static constexpr float kFastWait = 0.1f, kSlowWait = 0.4f, kSlowestWait = 0.8f;
  /// Sounds of `spinWheelSounds`.
  static constexpr size_t kTurningSound = 0, kItemSound = 1, kCoinSound = 2;

  enum class PrizeKind { Coins, ExtraSpin, Nothing, Kite, Thread };
  struct Prize {
    PrizeKind kind;
    int coins;
    /// The menu text that names it.
    const char* textKey;
  };
  /// The prize of each segment, index = the wheel's rest position (its angle / 45).
  static const std::array<Prize, kSegments>& Prizes();

  /// The pause after step `step` (from 0) of a spin of `steps` steps.
  static float WaitAfterStep(int step, int steps);
  /// How long a spin of `steps` steps takes from its first step to its prize.
  static float SpinSeconds(int steps);
  /// Where a spin of `steps` steps stops from rest position `rest`.
  static int StopAfter(int rest, int steps);
  /// A spin's number of steps, drawn from the game's random sequence.
  static int DrawSteps();
  /// The chance of stopping on each segment from rest position `rest`: the draw's range counted
  /// through StopAfter, the very rule a spin follows.
  static std::array<double, kSegments> StopChances(int rest);

  // --- the wheel's state ---
  /// Steps of the current spin.
  int randomvalue = 0;
  /// The pause after the current step, seconds.
  float timeInterval = kFastWait;
  /// True while no spin is running.
  bool spinAllowed = true;
  /// The wheel's angle where the last spin stopped, degrees (0 to 315).
  int finalAngle = 0;
  /// The spin count shown.
  int SpinLeft = 0;
  /// 0: turning (looped while the wheel turns), 1: an item prize, 2: a coin prize.
  std::vector<std::shared_ptr<const AudioClip>> spinWheelSounds;
  /// The wheel's own sound, taken when a spin starts.
  Ref<AudioSource> audioSource;
  Ref<Text> SpinLeftText;

  // --- the rest of this game's wheel ---
  /// The button that spins: greyed out while there is no spin to spend.
  Ref<Button> spinButton;
  /// The picture that turns (the prizes drawn on it turn with it).
  Ref<Widget> wheel;
  /// Where the wheel rests in the scene, a segment number.
  int restIndex = 0;
  /// The wallet that pays coin prizes and shows the balance.
  Ref<SetScore> wallet;
  /// How many kites and threads the shop sells: the kite and thread prizes unlock the first of
  /// them not owned yet.
  int kiteCount = 0, threadCount = 0;
  /// Says what the last spin won, with its picture.
  Ref<Text> prizeText;
  Ref<Image> prizeImage;
  /// The chances panel: one text per segment, index = segment; its button rests while a spin turns.
  Ref<GameObject> oddsPanel;
  Ref<Button> oddsButton;
  std::vector<Ref<Text>> oddsTexts;

  void OnEnable() override;
  void Start() override;
  void LateUpdate() override;
  /// A spin cut short by the wheel being hidden finishes at once and pays.
  void OnDisable() override;

  /// The spin button: spends a spin and turns the wheel, when there is a spin and none running.
  void StartSpin();
  /// Adds spins to the player's stock (the extra-spin prize, the gem exchange), saved.
  void GiveSpinWheels(int Spins);
  /// Shows the chances of each segment from where the wheel rests now.
  void ShowOdds();
  void HideOdds();

  /// Spends a spin and turns `steps` steps, when there is a spin and none running (StartSpin
  /// draws the steps).
  void Spin(int steps);
  bool spinning() const { return !spinAllowed; }

 private:
  void RefreshSpinCount();
  void StepFrom(int step);
  void TurnOneStep();
  void Stop();
  void PayPrize();
  /// The wheel is idle again: the next spin may start and the chances are those from here.
  void EndSpin();
  void PayCoins(int coins);
  /// Unlocks the first kite or thread not owned, if there is one.
  void PayItem(PrizeKind kind);
  void PlaySound(size_t sound);
  void ShowWin(const std::string& text, const std::string& picture);
  void RefreshOdds();

  int step_ = 0;
};

}  // namespace kf
