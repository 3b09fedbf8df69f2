#pragma once
// Flies the player's kite into a ground opponent's line the way a player would: only by holding
// the on-screen swoop, let-out and pull-in controls with a finger. It aims.
//
// How the kite answers its controls decides the aim. A swoop turns the kite about an axis through
// the hand along the kite's own forward direction, so the line sweeps a cone (a disc at best)
// whose axis is the forward direction at the moment the swoop is pressed. While no swoop is held
// the idle sway (also while letting out) spins the kite about its right axis, so the forward
// direction runs round that axis about once a second: pressing at the right moment chooses the
// cone. Every frame the bot simulates the swoops it could start (each phase of the sway, each line
// length worth letting out or pulling in to) against the lines as they fly, the opponent's kite
// carried on by its velocity, and picks the quickest that crosses the named opponent's line before
// any other line and keeps the kite clear of the ground. It then lets out or pulls in, waits for
// the phase and swoops, and while it swoops it checks the crossing is still ahead, letting go the
// moment it is not. With nothing in reach it lets out to the longest line; while the launch or a
// cool-down runs, or the opponent's kite is down, it holds nothing. A fight already running with
// that line is the touch it was after.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "app/ScriptFinger.h"
#include "engine/scene/World.h"

namespace kf {

class ScriptEngage {
 public:
  /// Game time the bot has to touch the line, seconds.
  static constexpr double kPatienceSeconds = 60.0;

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

  /// An opponent's line as the bot sees it: from the hand (still) to the kite (moving).
  struct Line {
    glm::vec3 hand{0.0f};
    glm::vec3 kite{0.0f};
    glm::vec3 velocity{0.0f};
    bool target = false;
  };
  /// The player's kite as the bot sees it, world units, seconds and degrees.
  struct Kite {
    glm::vec3 hand{0.0f};    // where the line is held: the swoop's centre
    glm::vec3 centre{0.0f};  // the kite's body
    glm::vec3 bridle{0.0f};  // where the line is tied on
    glm::vec3 forward{0.0f, 0.0f, 1.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    float swoopSpeed = 0.0f;     // degrees a second
    float swaySpeed = 0.0f;      // degrees a second, signed: about +right or about -right
    float letOutSpeed = 0.0f;    // units a second
    float pullInSpeed = 0.0f;    // units a second
    float longestLine = 0.0f;    // the let-out stop, in the flat measure the flight uses
    float step = 0.02f;          // the physics step, seconds
    float ground = 0.0f;         // the height of the ground the player stands on
  };
  /// What to do now.
  struct Plan {
    enum Control { None, Swoop, LetOut, PullIn } control = None;
    /// Seconds until the line is expected to cross the opponent's; < 0 when no plan crosses it.
    float seconds = -1.0f;
    float lineLength = 0.0f;  // the length the plan swoops with
  };
  /// The plan for a kite among these lines: swoop now, let out or pull in toward a better length,
  /// or wait for the sway's phase. Pure geometry, so tests can check the aim on its own.
  static Plan Aim(const Kite& kite, const std::vector<Line>& lines);
  /// Whether a swoop held from now crosses the target line before any other and clear of the
  /// ground; `seconds` is then when.
  static bool SwoopCrosses(const Kite& kite, const std::vector<Line>& lines, float& seconds);

 private:
  void Hold(World& world, const std::string& control);
  State Finish(State state, std::string& why, std::string text);
  /// Whether the running fight is with the named opponent's line; `other` names the line's kite
  /// when it is not.
  bool FightingTarget(std::string& other) const;

  Ref<GameObject> opponent_;
  std::string opponentName_;
  ScriptFinger* finger_ = nullptr;
  long long held_ = 0;
  std::string heldName_;
  double startedAt_ = 0;
};

}  // namespace kf
