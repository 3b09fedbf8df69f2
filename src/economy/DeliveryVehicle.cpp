/*
 * Sends the vehicle off when the hay factory holds a full load, and takes that load from its
 * store. CheckForDelivery() decides whether to start the route; StartAction() tests the factory's
 * current stock again before selling.
 */
#include "economy/DeliveryVehicle.h"

#include "economy/HayFactoryManager.h"
#include "engine/scene/Log.h"

namespace kf {

InstanceRef<DeliveryVehicle> DeliveryVehicle::instance;

void DeliveryVehicle::Start() {
  instance = this;
  ShowLoad(false);
  firstCheck_.Wait(kFirstCheckSeconds).Then([this] { CheckForDelivery(); });
  firstCheck_.Start();
}

void DeliveryVehicle::CheckForDelivery() {
  // A vehicle already on its route is left alone.
  if (running()) return;
  HayFactoryManager* factory = HayFactoryManager::instance.get();
  if (!factory) {
    Log::Info("DeliveryVehicle: no HayFactoryManager in the scene; there is no hay to sell");
    return;
  }
  availableHay = factory->availHay;
  DeliveryCapacty = kCapacity;
  // Equality is enough: a store holding exactly one load is emptied to 0.
  if (availableHay >= DeliveryCapacty) StartRoute();
}

bool DeliveryVehicle::StartAction() {
  HayFactoryManager* factory = HayFactoryManager::instance.get();
  // Only a whole load leaves: the store never goes below empty.
  if (!factory || !factory->owned() || factory->availHay < DeliveryCapacty) return false;
  factory->SellHay(DeliveryCapacty);
  ShowLoad(true);
  return true;
}

}  // namespace kf
