/*
 * Carries logs from the forest to the factory. CheckForDelivery copies the pile's count and the
 * load size and starts the base route; StartAction takes a load at home, and EndAction passes it
 * to the factory's stock and the kite truck. The copied count is the guard and is not refreshed
 * during a route, so it is StartAction that ends the route when the pile runs short.
 */
#include "economy/LogDeliveryVehicle.h"

#include "core/PlayerDataManager.h"
#include "economy/ForestCutting.h"
#include "economy/KiteFactoryManager.h"
#include "economy/KitesDeliveryVehicle.h"
#include "engine/scene/Log.h"

namespace kf {

InstanceRef<LogDeliveryVehicle> LogDeliveryVehicle::instance;

void LogDeliveryVehicle::Start() {
  instance = this;
  PlayerData& record = PlayerDataManager::Record();
  if (record.LogDeliveryCapacty == 0) {
    record.LogDeliveryCapacty = kDefaultCapacity;
    PlayerDataManager::SaveData();
  }
  ShowLoad(false);
  firstCheck_.Wait(kFirstCheckSeconds).Then([this] { CheckForDelivery(); });
  firstCheck_.Start();
}

void LogDeliveryVehicle::CheckForDelivery() {
  const PlayerData& record = PlayerDataManager::Record();
  if (!record.KiteFactoryPurchased) return;
  // A loaded truck on its way must not see the pile it just emptied: it would stop mid-route.
  if (running()) return;
  ForestCutting* forest = ForestCutting::instance.get();
  if (!forest) {
    Log::Info("LogDeliveryVehicle: no ForestCutting in the scene; there are no logs to fetch");
    return;
  }
  availableLogs = forest->AvailableLogs;
  DeliveryCapacty = record.LogDeliveryCapacty;
  if (availableLogs >= DeliveryCapacty) StartRoute();
}

bool LogDeliveryVehicle::StartAction() {
  ForestCutting* forest = ForestCutting::instance.get();
  // The live pile is read here, not the copy. With 7 logs, loads of 3 and no new logs, two trips
  // run and the third home stop finds 1 left and ends the route.
  if (!forest || DeliveryCapacty <= 0 || forest->AvailableLogs < DeliveryCapacty) return false;
  forest->SellLogs(DeliveryCapacty);
  ++loadsTaken_;
  ShowLoad(true);
  return true;
}

void LogDeliveryVehicle::EndAction() {
  ShowLoad(false);
  HandOverKites();
}

void LogDeliveryVehicle::HandOverKites() {
  // The logs go into the factory's stock, and the kites they make to the kite truck.
  if (KiteFactoryManager* factory = KiteFactoryManager::instance.get()) factory->StoreLogs();
  KitesDeliveryVehicle* kiteTruck = KitesDeliveryVehicle::instance.get();
  if (!kiteTruck) {
    Log::Info(Str("LogDeliveryVehicle: no KitesDeliveryVehicle in the scene; the load's ", kKitesPerLoad,
                  " kites are not handed over"));
    return;
  }
  // The number of kites is fixed, whether the load was 3 logs or 5 and whether or not the
  // factory's stock had room.
  kiteTruck->ReceiveKites(kKitesPerLoad);
}

}  // namespace kf
