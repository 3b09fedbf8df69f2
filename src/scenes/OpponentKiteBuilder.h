#pragma once
// Builds one opponent kite: the art kit's kite flown nose first, with a random face and tail, its
// pilot, its line to the opponent's hand and its flutter. The values that decide how opponent kites
// fly are in OpponentKiteValues, one place to tune them.
#include <string>

#include <glm/glm.hpp>

#include "engine/graphics/Graphics.h"
#include "engine/scene/World.h"

namespace kf {

class EnemyRope;
class OpponentKiteController;
class RandomKites;

/// How opponent kites fly. A player stands about 10 to 25 units from the opponent they fight and
/// flies on a line of up to 30, so the player's kite sweeps the space in front of them up to that
/// far. The opponent's kite wanders in a shell of 18 to 36 around its owner at 8 to 40 high (out to
/// about 30 to the side at mid-height), and its heading changes every 1.5 to 3 seconds, so its line
/// swings through the space between the two players for several seconds of every minute.
struct OpponentKiteValues {
  /// Drifting speed at idle pace, units a second (slow enough to watch, fast enough to keep moving).
  float idleSpeed = 3.0f;
  /// Turn and bank rate, degrees a second: a loop of about 10 units across at full speed.
  float turnSpeed = 80.0f;
  /// Seconds over which the kite speeds up or slows down after a pace change.
  float switchSeconds = 1.5f;
  /// Chance that a pace change picks idle: mostly the kite is on the move.
  float idleRatio = 0.15f;
  /// Pace range: the flutter's playback speed.
  glm::vec2 animSpeedMinMax{0.8f, 1.6f};
  /// Flying speed over the pace range, units a second.
  glm::vec2 moveSpeedMinMax{4.0f, 8.0f};
  /// Seconds between pace changes.
  glm::vec2 changeAnimEveryFromTo{3.0f, 6.0f};
  /// Seconds between heading changes: short, so a kite that strays past its outer radius soon
  /// turns back in and the line keeps sweeping.
  glm::vec2 changeTargetEveryFromTo{1.5f, 3.0f};
  /// Inner and outer radius around the opponent (distance in space, height included): the line stays
  /// long enough to reach over to a player nearby, and the kite close enough to be seen with its owner.
  glm::vec2 radiusMinMax{18.0f, 36.0f};
  /// Height band: above the roofs (the houses are about 6 high) and within the player's reach. The
  /// kite climbs within 10 of the floor and dives within 10 of the ceiling, so it flies freely
  /// between 18 and 30 and swoops up and down from there.
  glm::vec2 yMinMax{8.0f, 40.0f};
  /// Below 0: the kite sets off at idle speed as soon as it is in the air.
  float delayStart = -1.0f;
  /// The flutter of the tail, degrees either way, and its period at pace 1, seconds.
  float tailSwingDegrees = 12.0f;
  float tailSwingSeconds = 0.9f;
  /// Colour of the line: dark, so it stands out against the sky.
  glm::vec4 lineColor{0.16f, 0.15f, 0.2f, 1.0f};
  /// Where the line is tied on the kite, in the kite's frame (nose along +z, face down toward -y).
  glm::vec3 bridlePoint{0.0f, -0.25f, 0.05f};
};

/// What one opponent kite is tied to in its scene.
struct OpponentKiteLinks {
  /// The ground opponent that flies it.
  GameObject* flyingTarget = nullptr;
  /// The far end of its line: the opponent's hand.
  GameObject* hand = nullptr;
  /// Where the opponent relaunches it from.
  GameObject* ropePoint = nullptr;
  /// The falling kite a cut leaves.
  Template cutKite;
  /// The ground opponent's looted-kite display, or null.
  MeshRenderer* lootedKite = nullptr;
};

/// The parts of a built kite that the scene wires further.
struct OpponentKite {
  GameObject* kite = nullptr;
  OpponentKiteController* controller = nullptr;
  EnemyRope* rope = nullptr;
  RandomKites* face = nullptr;
};

/// Gives a pilot the settings of `values`, flying around `flyingTarget`.
void SetUpPilot(OpponentKiteController& pilot, const OpponentKiteValues& values, GameObject* flyingTarget);

/// Builds the kite `name` at `position`, facing `heading` (any non-zero vector).
OpponentKite BuildOpponentKite(World& world, const std::string& name, const OpponentKiteValues& values,
                               const OpponentKiteLinks& links, const glm::vec3& position, const glm::vec3& heading);

}  // namespace kf
