#pragma once
// The buy zone of a place and its sign, as every place the player buys has them (the forest, the
// kite factory and the hay factory with its upgrades): the object named after the
// place's manager, carrying the trigger volume and the BuyZone (the caller adds the manager
// itself), the world-space sign over it with the title, the abbreviated price and the fill ring,
// the two messages of the zone, the ring on the ground and the indication camera. The objects the
// manager's fields name are called `Manager.Field` ("ForestCutting.CostTxt"), since the places
// share their field names.
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "scenes/EconomyValues.h"

namespace kf {

class BuyZone;

struct BuySign {
  GameObject* zone = nullptr;  // named after the manager; the manager's component goes here
  BuyZone* buyZone = nullptr;
  GameObject* sign = nullptr;  // `Canvas`
  Text* title = nullptr;       // `TitleTxt`
  Text* cost = nullptr;        // `CostTxt`
  Image* ring = nullptr;       // `image`
  GameObject* notEnoughCoins = nullptr;
  GameObject* unlockFirst = nullptr;  // the zone's "unlock ... first" message, when it has one
  GameObject* groundRing = nullptr;   // where to stand; the caller shows it while the place is for sale
  GameObject* indicationCam = nullptr;
};

/// What differs between the places.
struct BuySignSite {
  std::string manager;            // "ForestCutting"
  Post place;                     // the zone's spot, facing the place
  std::string unlockField;        // "UnlockKiteFactoryMessage"; empty for a zone without one
  std::string unlockText;         // what that message says
};

/// The canvas the world-space signs of the farm are drawn on (under the HUD).
Canvas* BuildWorldSignCanvas(World& world, int sortingOrder);

/// A blank sign of `size` reference pixels standing on the world point `at`, scaled with its
/// distance as the zone's values say.
Panel* BuildWorldSign(Canvas& signs, const std::string& name, glm::vec2 size, const glm::vec3& at,
                      const BuyZoneValues& values);

BuySign BuildBuySign(World& world, Canvas& signs, const BuySignSite& site, const BuyZoneValues& values);

/// Hands a place's manager the parts of its sign that its fields of the same names take.
template <class Manager>
void ConnectSign(Manager& manager, const BuySign& sign) {
  manager.Canvas = sign.sign;
  manager.TitleTxt = sign.title;
  manager.CostTxt = sign.cost;
  manager.image = sign.ring;
  manager.NotEnoughCoins = sign.notEnoughCoins;
  manager.IndicationCam = sign.indicationCam;
}

}  // namespace kf
