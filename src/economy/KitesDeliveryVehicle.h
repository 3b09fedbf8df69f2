#pragma once
// The kite truck: whenever its stock holds 100 kites (each load of logs unloaded at the kite
// factory makes 100), it takes them from the factory (home, waypoint 0) to the kite shop at the
// far end of its route, where the delivery pays the kite factory's income. It keeps driving while
// kites are in stock; after its last 100 it waits at the far end until the next load calls it.
//
// Its stock is a live counter of the running scene, not saved: kites in the truck's stock at a
// scene change are lost with it.
#include "economy/OutAndBackRoute.h"
#include "engine/scene/InstanceRef.h"
#include "engine/scene/Sequence.h"

namespace kf {

class KitesDeliveryVehicle : public OutAndBackRoute {
 public:
  static constexpr int kCapacity = 100;
  static constexpr float kFirstCheckSeconds = 3.0f;

  /// The kite truck of the running scene; set when it starts.
  static InstanceRef<KitesDeliveryVehicle> instance;

  /// Kites waiting at the factory or on board (the scene sets the starting stock).
  int availableKites = 0;
  /// Kites in one delivery.
  int DeliveryCapacty = kCapacity;

  void Start() override;
  /// With the kite factory owned and a full load in stock: the route starts (a running route
  /// picks the kites up at its next home stop).
  void CheckForDelivery();
  /// A load of logs unloaded at the factory became `kites` kites.
  void ReceiveKites(int kites);

 protected:
  int Guard() const override { return availableKites; }
  bool StartAction() override;
  void EndAction() override;

 private:
  Sequence firstCheck_{*this};
};

}  // namespace kf
