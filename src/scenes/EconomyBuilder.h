#pragma once
// The farm economy of the gameplay scene: the canvas of the world-space signs, the forest, the
// log truck and the kite factory's log stop it drives to, the kite factory with its kite truck,
// the hay farm with its vehicles, the villagers pacing the pavements, and the markers that show
// the player how far the places are.
#include "engine/scene/World.h"
#include "engine/ui/UI.h"
#include "scenes/EconomyValues.h"
#include "scenes/HayFarmBuilder.h"
#include "scenes/KiteFactoryBuilder.h"

namespace kf {

class ForestCutting;
class LogDeliveryVehicle;

struct Economy {
  Canvas* signs = nullptr;
  ForestCutting* forest = nullptr;
  LogDeliveryVehicle* logTruck = nullptr;
  KiteFactory kiteFactory;
  HayFarm hayFarm;
  /// The place markers' group (nullptr without a player).
  GameObject* markers = nullptr;
};

/// Builds the economy into the scene being built; the markers go on `player`.
Economy BuildEconomy(World& world, const EconomyValues& values, GameObject* player);

/// The log truck parked at the home end of its route, facing the way out.
LogDeliveryVehicle* BuildLogTruck(World& world, const LogTruckValues& values);

}  // namespace kf
