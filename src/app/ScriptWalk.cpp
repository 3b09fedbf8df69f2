/*
 * Steers the walking character by writing joystick axis values, one step per frame. Start records
 * the target, resets the progress counters and makes a trial plan, so an impossible walk is
 * refused at once. Step then replans, measures progress and sets the axes; both share Plan, which
 * reports its reason through the caller's string. Every outcome of Step other than Walking centres
 * the axes first.
 */
#include "app/ScriptWalk.h"

#include <limits>

#include "engine/input/Input.h"
#include "engine/navigation/Navigation.h"
#include "engine/scene/Log.h"
#include "engine/scene/WalkingCharacter.h"

namespace kf {
namespace {
// Corners closer than this to the character are behind it already.
constexpr float kCornerPassed = 0.1f;
// Getting closer by less than this is no headway.
constexpr float kHeadway = 0.05f;

// Height is ignored: (0, 0, 0) and (3, 5, 4) are 5 m apart.
float GroundDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

GameObject* Character(World& world) {
  auto* walking = world.FindSystem<WalkingCharacter>();
  return walking ? walking->character() : nullptr;
}

void SetAxes(glm::vec2 axes) {
  Input::SetAxisSource("Horizontal", "script", axes.x);
  Input::SetAxisSource("Vertical", "script", axes.y);
}
}  // namespace

bool ScriptWalk::Plan(World& world, std::vector<glm::vec3>& corners, std::string& why) const {
  why.clear();
  GameObject* character = Character(world);
  GameObject* target = target_.get();
  auto* nav = world.FindSystem<Navigation>();
  if (!character) why = "there is no walking character in this scene";
  else if (!target) why = Str("\"", targetName_, "\" is gone");
  else if (!nav || !nav->ready()) why = "this scene has no navigation mesh";
  if (!why.empty()) return false;

  const glm::vec3 from = character->transform().position(), to = target->transform().position();
  glm::vec3 goal;
  // The goal serves only the tolerance check below; the path itself is asked for with the target's
  // own position.
  if (!nav->SamplePosition(to, Navigation::kDestinationSearchHorizontal, goal)) {
    why = Str("no path to \"", targetName_, "\": it is far from any walkable ground");
    return false;
  }
  if (!nav->CalculatePath(from, to, corners)) {
    why = Str("no path from where the walking character stands to \"", targetName_, "\"");
    return false;
  }
  // An unreachable goal gives a path to the nearest point the character can reach.
  if (GroundDistance(corners.back(), goal) > kGoalTolerance) {
    why = Str("no path to \"", targetName_, "\": the nearest point the walking character can reach is ",
              GroundDistance(corners.back(), goal), " m from it");
    return false;
  }
  return true;
}

std::string ScriptWalk::Start(World& world, GameObject& target) {
  target_ = &target;
  targetName_ = target.name;
  // Infinity makes the first measured frame count as progress, and keeps a target that vanishes
  // before any measurement from counting as reached.
  best_ = std::numeric_limits<float>::infinity();
  near_ = std::numeric_limits<float>::infinity();
  stalled_ = 0;
  std::vector<glm::vec3> corners;
  std::string why;
  Plan(world, corners, why);
  return why;
}

ScriptWalk::State ScriptWalk::Step(World& world, std::string& why) {
  std::vector<glm::vec3> corners;
  // This must precede Plan, which would report the vanished target as a failure.
  if (!target_ && near_ <= kTakenWithin) {
    Stop();
    return State::Arrived;
  }
  if (!Plan(world, corners, why)) {
    Stop();
    return State::Failed;
  }
  const glm::vec3 at = Character(world)->transform().position();
  near_ = GroundDistance(at, target_->transform().position());
  // The path's first corner need not be exactly where the character stands, so that gap is added.
  const float left = Navigation::PathLength(corners) + GroundDistance(at, corners.front());
  if (GroundDistance(at, corners.back()) <= kReach) {
    Stop();
    return State::Arrived;
  }
  // The best distance moves only on real gain, so slow progress adds up: from 10.00 m, 9.97 counts
  // as stalled but 9.94 resets the count.
  if (left < best_ - kHeadway) {
    best_ = left;
    stalled_ = 0;
  } else if (++stalled_ > kPatienceFrames) {
    why = Str("the walking character made no headway for ", kPatienceFrames, " frames, ", left, " m from \"",
              targetName_, "\"");
    Stop();
    return State::Failed;
  }
  // Corner 0 is the path's start, so steering begins at the next one.
  size_t next = 1;
  while (next + 1 < corners.size() && GroundDistance(at, corners[next]) < kCornerPassed) ++next;
  const glm::vec3 toward = corners[std::min(next, corners.size() - 1)] - at;
  SetAxes(world.System<WalkingCharacter>().AxesToward({toward.x, 0.0f, toward.z}));
  return State::Walking;
}

void ScriptWalk::Stop() { SetAxes(glm::vec2(0.0f)); }

}  // namespace kf
