#pragma once
// The hay truck: whenever the hay factory's store holds a load (2 hay), it sells the load at the
// factory (home, waypoint 0: the factory pays its income) and drives it away to the far end of its
// route and back, again and again while the store has hay; it ends its route at the factory when
// the store is short of a load.
//
// Its guard is the copy of the store taken when it was asked to check. While a route runs a check
// changes nothing: the running route looks at the store at its next home stop.
#include "economy/OutAndBackRoute.h"
#include "engine/scene/InstanceRef.h"
#include "engine/scene/Sequence.h"

namespace kf {

class DeliveryVehicle : public OutAndBackRoute {
 public:
  static constexpr int kCapacity = 2;
  static constexpr float kFirstCheckSeconds = 3.0f;

  /// The hay truck of the running scene; set when it starts.
  static InstanceRef<DeliveryVehicle> instance;

  /// The hay factory's store as the last check saw it.
  int availableHay = 0;
  /// Hay in one load.
  int DeliveryCapacty = kCapacity;

  void Start() override;
  /// With no route running: takes the store's count, and drives out when it holds a load.
  void CheckForDelivery();

 protected:
  int Guard() const override { return availableHay; }
  bool StartAction() override;
  void EndAction() override { ShowLoad(false); }

 private:
  Sequence firstCheck_{*this};
};

}  // namespace kf
