#pragma once
// Builds one ground opponent at its post: a villager who flies an opponent kite, runs for it when
// it has been cut and has landed, carries it home and relaunches it; the whole of it is switched on
// only while the player is near. The values are in GroundOpponentValues, one place to tune them.
#include <string>

#include <glm/glm.hpp>

#include "scenes/CutKiteBuilder.h"
#include "scenes/OpponentKiteBuilder.h"

namespace kf {

class KitesSpawner;
class NavMeshAgent;
class OpponentActivator;
class OpponentController;

/// How a ground opponent stands, runs and shows. The player's line reaches at most 30 and an
/// opponent's kite strays at most about 78 from its owner (its outer radius 36 plus the distance it
/// flies before its next heading change and the turn back, see OpponentKiteValues), so a fight can
/// start with the player up to about 110 from the opponent; the opponent stays switched on to 140.
struct GroundOpponentValues {
  /// The opponent is switched on within this distance of the player (beyond the 110 a fight can
  /// reach, with room to walk back during the fight).
  float activatorDistance = 140.0f;
  /// Turning to face the kite: a share of 360 a second, so about a third of the way each second,
  /// a slow watchful turn that never snaps.
  float turnSpeed = 120.0f;
  /// Running for a cut kite, metres a second: as fast as the player's run, so the race is fair.
  float runSpeed = 4.2f;
  float acceleration = 10.0f;
  /// A person's shoulders: the solid capsule the cut kite and the player meet.
  float capsuleRadius = 0.3f;
  float height = 1.8f;
  /// PersonLook::Variant; the post's number is added, so neighbours dress differently.
  int look = 3;
  /// Where the kite starts, from the post: up in its height band, in front of the opponent.
  glm::vec3 kiteStart{0.0f, 24.0f, 20.0f};
  /// The looted kite carried home, as big as a kite held in the hand.
  float lootedKiteScale = 0.45f;
  /// The jog: leg swing, degrees either way, and a stride's seconds.
  float jogLegDegrees = 40.0f;
  float jogSeconds = 0.55f;
  /// The line arm raised toward the kite while the opponent stands and flies.
  float lineArmRaiseDegrees = 150.0f;
  OpponentKiteValues kite;
  CutKiteValues cutKite;
};

/// The parts of a built ground opponent that the scene wires further.
struct GroundOpponent {
  /// The object at the post that switches the opponent on and off.
  OpponentActivator* activator = nullptr;
  /// The opponent itself, named Opponent<N>.
  GameObject* opponent = nullptr;
  OpponentController* controller = nullptr;
  NavMeshAgent* agent = nullptr;
  KitesSpawner* spawner = nullptr;
  OpponentKite kite;
};

/// Builds `Opponent<number>` standing at `post` (on the ground), facing along `heading`, with its
/// kite `OpponentKite<number>`.
GroundOpponent BuildGroundOpponent(World& world, int number, const GroundOpponentValues& values, const glm::vec3& post,
                                   const glm::vec3& heading = glm::vec3(0, 0, 1));

}  // namespace kf
