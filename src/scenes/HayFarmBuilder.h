#pragma once
// The hay farm of the gameplay scene: the hay factory on its plot with its buy zone and sign
// before the door, the boarded door while it is for sale, the hay store by the tractor's
// unloading point; the field with its crop patches along the combine's cutting run and standing
// crop elsewhere; the combine, the tractor with its trailer and the hay truck, each on its route
// and shown once the factory is owned - wired to the HayFactoryManager that carries the zone.
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "scenes/EconomyValues.h"

namespace kf {

class DeliveryVehicle;
class HarvestingVehicle;
class HayFactoryManager;
class HayLoadingTractor;

struct HayFarm {
  HayFactoryManager* manager = nullptr;
  HarvestingVehicle* combine = nullptr;
  HayLoadingTractor* tractor = nullptr;
  GameObject* trailer = nullptr;
  DeliveryVehicle* hayTruck = nullptr;
};

HayFarm BuildHayFarm(World& world, Canvas& signs, const HayFactoryValues& factory, const HayFieldValues& field);

}  // namespace kf
