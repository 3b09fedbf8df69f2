#pragma once
// The kite factory of the gameplay scene: the factory on its plot, its buy zone and sign before
// the door (with the zone's messages and the indication camera), the boarded door while it is for
// sale, the log stock by the log truck's stop, the manager who stands at the door once hired, and
// the kite truck on its route to the kite shop, wired to the KiteFactoryManager that carries the
// zone.
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "scenes/EconomyValues.h"

namespace kf {

class KiteFactoryManager;
class KitesDeliveryVehicle;

struct KiteFactory {
  KiteFactoryManager* manager = nullptr;
  KitesDeliveryVehicle* kiteTruck = nullptr;
};

KiteFactory BuildKiteFactory(World& world, Canvas& signs, const KiteFactoryValues& values, const KiteTruckValues& truck);

}  // namespace kf
