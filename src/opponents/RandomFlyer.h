#pragma once
// A scenery flyer (the village's birds): it roams around a target the way an opponent's kite does,
// the same steering step for step, and takes no part in anything else. Three things differ: the
// pace also goes to its animation as the "flySpeed" parameter (0 when idle), its random headings
// stay almost level, and it calls out, on every step of a final approach to its base that does not
// park it, and on one in 399 of the steps that put it back inside its height band. Its call is the
// clip of the audio source on its object.
//
// Its random draws come from dice of its own: scenery never moves the game's seeded sequence, so
// what the opponents do for a seed is the same with or without birds in the sky.
#include "engine/scene/Random.h"
#include "opponents/OpponentKiteController.h"

namespace kf {

class RandomFlyer : public OpponentKiteController {
 public:
  /// Random headings climb or sink at most this much, radians (3.75 degrees).
  static constexpr float kLevelPitch = 0.06544985f;
  /// A clamped step draws an integer from [1, 400); this one makes the flyer call.
  static constexpr int kCallDraw = 155;

  /// Every draw of this flyer; the scene seeds each flyer differently.
  RandomStream dice{Random::kStartSeed};

 protected:
  void ShowPace(float pace) override;
  float RandomPitchLimit() const override { return kLevelPitch; }
  void ApproachingBase() override;
  void HeightClamped() override;
  float Uniform(float min, float max) override { return dice.Range(min, max); }

 private:
  /// Plays the call from its start, also when it is already sounding.
  void Call();
};

}  // namespace kf
