#pragma once
// Walks the walking character to an object the way a player would: by holding the joystick axes
// toward the next corner of a navigation path, planned afresh every frame from where the
// character stands, until it is within reach of the path's end.
#include <string>

#include "engine/scene/World.h"

namespace kf {

class ScriptWalk {
 public:
  /// How close to the end of the path counts as arrived, metres (along the ground).
  static constexpr float kReach = 1.0f;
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
  long stalled_ = 0;
};

}  // namespace kf
