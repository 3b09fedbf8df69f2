#pragma once
// The log truck: once the kite factory is owned, it drives out whenever the forest's pile holds a
// full load (3 logs, 5 after the factory's upgrade), takes the load at the forest (the forest pays
// 60 coins), drives to the kite factory's log stop at the far end of its route and unloads there,
// which makes 100 kites for the kite truck. It keeps driving loads while the pile has them and
// ends its route at the forest when the pile is short.
//
// Its guard is the copy of the pile taken when it was asked to check. While a route runs a check
// changes nothing, so a loaded truck always finishes its trip: the route ends only at the forest.
#include "economy/OutAndBackRoute.h"
#include "engine/scene/InstanceRef.h"
#include "engine/scene/Sequence.h"

namespace kf {

class LogDeliveryVehicle : public OutAndBackRoute {
 public:
  static constexpr int kDefaultCapacity = 3;
  static constexpr int kKitesPerLoad = 100;
  static constexpr float kFirstCheckSeconds = 3.0f;

  /// The log truck of the running scene; set when it starts.
  static InstanceRef<LogDeliveryVehicle> instance;

  /// The forest's pile as the last check saw it.
  int availableLogs = 0;
  /// Logs in one load (the profile's LogDeliveryCapacty at the last check).
  int DeliveryCapacty = kDefaultCapacity;

  void Start() override;
  /// With the kite factory owned and no route running: takes the pile's count and the load size,
  /// and drives out when the pile holds a load.
  void CheckForDelivery();
  /// Loads taken from the forest and loads unloaded at the factory since the scene started.
  int loadsTaken() const { return loadsTaken_; }

 protected:
  int Guard() const override { return availableLogs; }
  bool StartAction() override;
  void EndAction() override;

 private:
  /// The unloaded logs become 100 kites in the kite truck's stock.
  void HandOverKites();

  Sequence firstCheck_{*this};
  int loadsTaken_ = 0;
};

}  // namespace kf
