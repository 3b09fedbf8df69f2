/*
 * Carries kites from the factory to the far end of the route. ReceiveKites adds to the stock and
 * starts the route once a full load is there; the base route then calls StartAction at home and
 * EndAction at the far end. The stock is also the route's guard, so delivering the last kites ends
 * the route.
 */
#include "economy/KitesDeliveryVehicle.h"

#include <algorithm>

#include "core/PlayerDataManager.h"
#include "economy/KiteFactoryManager.h"
#include "economy/SceneObjects.h"
#include "engine/scene/Log.h"

namespace kf {

InstanceRef<KitesDeliveryVehicle> KitesDeliveryVehicle::instance;

void KitesDeliveryVehicle::Start() {
  instance = this;
  ShowLoad(false);
  firstCheck_.Wait(kFirstCheckSeconds).Then([this] { CheckForDelivery(); });
  firstCheck_.Start();
}

void KitesDeliveryVehicle::CheckForDelivery() {
  if (!PlayerDataManager::Record().KiteFactoryPurchased) return;
  if (availableKites >= DeliveryCapacty) StartRoute();
}

void KitesDeliveryVehicle::ReceiveKites(int kites) {
  if (kites <= 0) return;
  availableKites = scene_objects::SaturatingAdd(availableKites, kites);
  CheckForDelivery();
}

bool KitesDeliveryVehicle::StartAction() {
  // With 150 kites, 50 remain after a delivery and keep the guard positive, so the truck drives
  // home and its route ends here.
  if (availableKites < DeliveryCapacty) return false;
  ShowLoad(true);
  // The logs in the factory's stock leave as these kites.
  if (KiteFactoryManager* factory = KiteFactoryManager::instance.get()) factory->SellLogs();
  return true;
}

void KitesDeliveryVehicle::EndAction() {
  if (KiteFactoryManager* factory = KiteFactoryManager::instance.get())
    factory->AddKites();
  else
    Log::Info("KitesDeliveryVehicle: no KiteFactoryManager in the scene; the kites are delivered unpaid");
  // Kites on board stay counted until now, since a guard of 0 on the way out would end the route
  // before delivery.
  availableKites = std::max(availableKites - DeliveryCapacty, 0);
  ShowLoad(false);
}

}  // namespace kf
