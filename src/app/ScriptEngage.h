#pragma once
// Flies the player's kite into a ground opponent's line the way a player would: only by holding
// the on-screen swoop, let-out and pull-in controls with a finger. Each frame it finds the point of
// the opponent's line nearest the player's hand, lets out or pulls in until the line reaches a
// little past it, and swoops round, until a fight with that opponent's line begins.
#include <string>

#include "app/ScriptFinger.h"
#include "engine/scene/World.h"

namespace kf {

class ScriptEngage {
 public:
  /// Game time the bot has to touch the line, seconds.
  static constexpr double kPatienceSeconds = 60.0;
  /// Let out or pull in while the line is off the wanted length by more than this, units.
  static constexpr float kLengthSlack = 1.5f;

  enum class State { Flying, Touched, Failed };

  /// Starts flying toward the line of the kite `opponent` flies, holding the controls with
  /// `finger` (the script's own, so a window's screen is touched); empty when it started,
  /// otherwise why it cannot.
  std::string Start(World& world, GameObject& opponent, ScriptFinger& finger);
  /// One frame, before the frame runs: holds the control this frame needs, or reports the touch or
  /// the failure (with `why`) once the finger is lifted.
  State Step(World& world, std::string& why);
  /// Lifts the finger (the engagement ends or is abandoned).
  void Stop();

 private:
  /// The control to hold now: "Dheel", "Kheench" or "MoveCheck", or "" for none.
  std::string ControlFor(World& world);
  void Hold(World& world, const std::string& control);
  State Finish(State state, std::string& why, std::string text);

  Ref<GameObject> opponent_;
  std::string opponentName_;
  ScriptFinger* finger_ = nullptr;
  long long held_ = 0;
  std::string heldName_;
  double startedAt_ = 0;
  float lastHeight_ = 0;  // the kite above the hand last frame, in its plane
  int resting_ = 0;       // frames left with the finger lifted
};

}  // namespace kf
