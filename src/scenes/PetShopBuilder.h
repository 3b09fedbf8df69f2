#pragma once
// The pet shop's panel and its component: the shop's zone in the world carries the PetShop, whose
// panel (on a canvas of its own, over the play controls and under the pause screens) shows the four
// dogs with their pictures, the lock and level progress of those not unlocked yet, the
// advertisement that unlocks one now, and which one walks with the player.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/World.h"

namespace kf {

class PetShop;
class SPGameManager;

struct PetShopValues {
  /// The unlocked level at which each pet unlocks (pet 0 is always there).
  std::vector<int> unlockAtLevel{0, 5, 10, 20};
  glm::vec2 card{1100, 590};
  glm::vec2 tile{236, 300};
  float gap = 24;
  /// Over the play controls (10), under the pause and message screens (20).
  int canvasOrder = 15;
};

/// Builds the panel and puts the shop on `zone`, wired to the gameplay manager and its pets.
PetShop* BuildPetShop(World& world, GameObject& zone, SPGameManager& manager, const PetShopValues& values = {});

}  // namespace kf
