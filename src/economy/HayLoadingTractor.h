#pragma once
// The hay tractor with its trailer: each crop patch that grows back calls it, and when it is not
// on a tour already it drives a loading tour over the field - through its waypoints from 0,
// stopping `waitTimeAtWayPoint` before each and `waitTimeAtStart` at 0 - until it reaches the
// next-to-last, where the trailer is full (the last waypoint is never driven to). Then it takes
// the hay to the factory's delivery point at twice its speed, unloads 2 hay into the store, and
// drives back to waypoint 0 at twice its speed, where the tour ends. Its speed is the profile's
// HarvestingVehicleSpeed (2 while that is 0), read before every leg.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/InstanceRef.h"

namespace kf {

class HayLoadingTractor : public Component {
 public:
  /// The tractor of the running scene; set when it becomes active.
  static InstanceRef<HayLoadingTractor> instance;

  /// The loading tour; 0 is home, the last only marks the end of the loading.
  std::vector<glm::vec3> waypoints;
  /// Where the hay is unloaded, at the factory.
  glm::vec3 TractorDeliveryPoint{0.0f};

 private:
  float speed = 0.0f;

 public:
  float rotationSpeed = 2.0f;
  float waitTimeAtStart = 2.0f;
  float waitTimeAtWayPoint = 2.0f;
  /// Kept with the other vehicles' stops; the tour has no far-end stop.
  float waitTimeAtEnd = 2.0f;
  int currentWaypointIndex = 0;
  /// The visible hay on the trailer, shown from the end of the loading to the unloading.
  std::vector<Ref<GameObject>> HayLoad;
  std::vector<Ref<GameObject>> Wheels;
  /// Loading: set by a call for a tour, cleared when the trailer is full. Set in the scene, the
  /// first tour loads; clear, it starts with the delivery.
  bool isHayLoading = false;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  /// A patch grew back: a loading tour from waypoint 0, unless one is under way.
  void StartLoadingAgain();

  bool touring() const { return touring_; }
  /// Hay loads unloaded at the factory since the tractor became active.
  int deliveries() const { return deliveries_; }

 private:
  enum class Step { LegStart, LoadDrive, LoadArrived, Delivery, Return };
  void StartTour();
  void Run();
  void LegStart();
  void LoadArrived();
  /// One movement step toward `point`; true once there.
  bool DriveTo(const glm::vec3& point, float legSpeed);
  void Wait(float seconds, Step then);
  void ShowHay(bool shown);
  void Unload();

  bool touring_ = false;
  Step step_ = Step::LegStart;
  double waitEnds_ = 0.0;
  int deliveries_ = 0;
};

}  // namespace kf
