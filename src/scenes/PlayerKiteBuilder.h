#pragma once
// The player's kite: the art kit's kite on its line from the character's hand, its flight, its
// line and fight, and the wiring of the hold-to-act kite controls. One struct holds every value
// that decides how flying and fighting feel.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/World.h"
#include "scenes/PlayerCharacterBuilder.h"

namespace kf {

class HelicopterController;
class HoldButton;
class PlayerHealth;
class PlayerRope;
class Slider;

/// How the player's kite flies and fights. The engine's swept line test is checked for swoops of
/// up to 90 degrees a second on lines of up to 30 units: every value here stays inside that.
struct PlayerKiteValues {
  /// Swoop, degrees a second (a circle in 8 s, slow enough to aim across an opponent's line); also
  /// the pull-in speed in units a second and the picture's rate of change. Pull-in swoops as well,
  /// so the line sweeps at up to twice this: 90, the fastest the line test is checked for.
  float speed = 45.0f;
  /// Let-out speed, units a second: the whole line out in under five seconds.
  float dheelSpeed = 6.0f;
  /// Shortest and longest line in the x-y plane: the label reads 20 to 300 MT.
  float minRopeDistance = 2.0f;
  float MaxRopeDistance = 30.0f;
  /// Sway speed range, degrees a second, on both sides of 325 so both pivots are used.
  float MinTurnForce = 280.0f;
  float MaxTurnForce = 370.0f;
  /// The hand end of the line, from the character's feet (chest height, a little forward).
  glm::vec3 hand{0.25f, 1.3f, 0.35f};
  /// Where the launch leaves the kite, from the hand: straight up, in the plane it flies in.
  glm::vec3 start{0.0f, 12.0f, 0.0f};
  /// The launch: the kite leaves the hand from just above it and climbs to `start`, slowing as
  /// the line takes it, over the gameplay manager's two seconds of launch.
  glm::vec3 launchFrom{0.0f, 0.5f, 0.1f};
  float launchSeconds = 2.0f;
  /// The sway pivots in the kite's frame: either side and a little above its middle, so the idle
  /// kite turns on a small circle instead of drifting.
  glm::vec3 rightPivot{0.3f, 0.15f, 0.0f};
  glm::vec3 leftPivot{-0.3f, 0.15f, 0.0f};
  /// Where the line is tied on the kite, in the kite's frame.
  glm::vec3 bridle{0.0f, -0.35f, 0.0f};
  /// Width and depth of the line's segments: thick enough to see at 30 units.
  float lineRadius = 0.05f;
  /// Thread colours by the profile's ThreadTexture (the shop's threads).
  std::vector<glm::vec4> threadColours{{0.95f, 0.95f, 0.92f, 1.0f}, {0.85f, 0.15f, 0.15f, 1.0f},
                                       {0.15f, 0.35f, 0.85f, 1.0f}, {0.95f, 0.75f, 0.1f, 1.0f},
                                       {0.2f, 0.7f, 0.3f, 1.0f},    {0.1f, 0.1f, 0.1f, 1.0f}};
  /// The kite model's scale under its picture point: the picture point's own scale runs from 0.3
  /// to 0.55 while flying, so the kite shows at about one and a half units across: big enough to read at the end of a long line.
  float modelScale = 3.0f;
  /// The kite body that the ground's trigger sees, units.
  glm::vec3 bodySize{0.9f, 1.1f, 0.2f};
};

/// The parts of the built kite the scene wires to its panels.
struct PlayerKite {
  GameObject* holder = nullptr;  // the kite's parent, with the launch animator (off until a launch)
  GameObject* kite = nullptr;
  GameObject* ropePoint = nullptr;
  GameObject* playerPoint = nullptr;
  HelicopterController* flight = nullptr;
  PlayerRope* line = nullptr;
};

/// Builds the kite on the character's hand and wires the flight and the line together.
PlayerKite BuildPlayerKite(World& world, const PlayerCharacter& player, const PlayerKiteValues& values = {});

/// The strength of the line, shown on `bar`, tied to the line. It lives on `host` (the bar's own
/// object when null): a bar that is hidden between fights needs a host that is always up.
PlayerHealth* AddStrengthBar(PlayerKite& kite, Slider& bar, GameObject* host = nullptr);

/// The hold-to-act controls: each reports its press and release to the flight.
void ConnectKiteControls(HelicopterController& flight, HoldButton* moveCheck, HoldButton* dheel, HoldButton* kheench);

}  // namespace kf
