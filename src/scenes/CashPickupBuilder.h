#pragma once
// The gameplay world's cash pickups: the four money bags and the tip box, each with its model,
// its zone, its sign or panel, and its component wired.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/World.h"
#include "scenes/GamePlayValues.h"

namespace kf {

class MoneyBagPickup;
class TipBox;

/// The scene values of the pickups the game leaves to the scene. What they pay and how long they
/// take (600 and 1000 by default, +250 and +100 a payout, 2.5 + 120 s and 20 s away, a coin every
/// half second) is the pickups' own; the spots are the play field's (GamePlaySceneValues).
struct CashPickupValues {
  // --- the money bags ---------------------------------------------------------------------------
  // The zone: a box round the spot, a few steps across, so walking up to the bag opens its panel
  // and walking past does not. The bag stands a step ahead of the spot and a little to the right,
  // turned to face it, so the character standing at the spot (`teleport` puts it there) has the
  // bag and its panel in view beside it rather than hidden behind its own back.
  glm::vec3 bagZoneSize{3.2f, 2.4f, 3.2f};
  glm::vec2 bagFromSpot{0.9f, 1.1f};  // metres right of and ahead of the spot's centre
  float bagScale = 1.5f;        // the art kit's bag is knee-high; this makes it hip-high
  float plinthRadius = 0.75f;   // the round wooden stand the bag sits on (stays while it is away)
  float plinthHeight = 0.22f;
  float blockHeight = 1.4f;     // the solid box round stand and bag: higher than a step
  float ringRadius = 1.45f;     // the gold ring on the ground that marks the zone
  float bagRockDegrees = 5.0f;  // the bag rocks gently while it waits
  float bagRockSeconds = 2.4f;
  float openHopHeight = 0.35f;  // when it opens it hops while the coins fly out
  float openHopSeconds = 0.5f;
  int effectCoins = 12;         // coins in the fountain of a payout
  float effectCoinScale = 0.45f;  // of the art kit's coin: a hand's width
  float effectSeconds = 1.1f;   // one coin's flight
  // The panel: over the bag, sized for a thumb at 800 x 480 from the walking camera's distance.
  float panelHeight = 1.75f;    // metres above the ground: just over the bag's top
  glm::vec2 panelSize{300, 210};
  float panelReferenceDistance = 6.0f;

  // --- the tip box ------------------------------------------------------------------------------
  glm::vec3 tipZoneSize{2.6f, 2.4f, 2.6f};
  float tipBoxAheadOfSpot = 1.0f;
  float tipBoxScale = 1.7f;
  // One coin pile for every 10 coins of a box of the default capacity: 100 piles, a heap that
  // grows from the foot of the box out over the ground in front of it (a box raised past 1000 by
  // its payouts keeps filling, its heap already whole).
  int coinPiles = 100;
  float heapRadius = 1.15f;     // the heap's reach in front of the box
  float pileRadius = 0.085f;
  float pileTallest = 0.26f;    // piles near the box stand tallest
  float pileShortest = 0.05f;
  float signHeight = 1.55f;     // metres above the ground: just over the box
  glm::vec2 signSize{240, 210};
};

/// What the builder made.
struct CashPickups {
  std::vector<GameObject*> bagRoots;          // tagged "MoneyBag", named MoneyBag, MoneyBag1 …
  std::vector<MoneyBagPickup*> bags;          // the component on each bag's panel
  TipBox* tipBox = nullptr;
};

/// Builds a bag on each of the field's money-bag spots (at most four: one for each reward context)
/// and the tip box on its spot.
CashPickups BuildCashPickups(World& world, const GamePlaySceneValues& field, const CashPickupValues& values = {});

}  // namespace kf
