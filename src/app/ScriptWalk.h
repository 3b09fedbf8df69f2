#pragma once
// Walks the walking character to an object the way a player would: by holding the joystick axes
// toward the next corner of a navigation path, planned afresh every frame from where the
// character stands, until it is within reach of the path's end, or until the target is taken away
// as the character walks into it (a cut kite, a pickup).
#include <string>

#include "engine/scene/World.h"

namespace kf {

class ScriptWalk {
 public:
  /// How close to the end of the path counts as arrived, metres (along the ground): a character's
  /// width, so a small thing on the ground is walked into rather than stopped short of.
  static constexpr float kReach = 0.3f;
  /// A target taken away while the character is this near it was reached (a pickup), metres.
  static constexpr float kTakenWithin = 2.0f;
  /// A goal the path ends farther than this from cannot be reached, metres.
  static constexpr float kGoalTolerance = 1.0f;
  /// Frames without getting closer before the walk gives up.
  static constexpr long kPatienceFrames = 180;

  enum class State { Walking, Arrived, Failed };

  /// Starts a walk to `target`; empty when it started, otherwise why it cannot.
  std::string Start(World& world, GameObject& target);
  /// One frame, before the frame runs: sets the axes toward the next corner, or reports arrival
  /// or failure (with `why`), when the axes are centred again.
  State Step(World& world, std::string& why);
  /// Centres the axes (the walk ends or is abandoned).
  void Stop();

 private:
  /// The path from the character to the target; empty with `why` set when there is none.
  bool Plan(World& world, std::vector<glm::vec3>& corners, std::string& why) const;

  Ref<GameObject> target_;
  std::string targetName_;
  float best_ = 0;
  float near_ = 0;  // the character's distance from the target at the last frame
  long stalled_ = 0;
};

}  // namespace kf
