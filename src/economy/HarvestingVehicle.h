#pragma once
// The combine harvester: drives its laps over the hay field for ever once it is active. Out from
// waypoint 0 it stops at each waypoint (`waitTimeAtWayPoint`), cutting every crop patch its trigger
// volume touches on the way; from the next-to-last waypoint it drives to the last and straight
// back to 0 without stopping or cutting, where the patches it cut grow back (each calls the
// tractor) and it stops `waitTimeAtStart` before the next lap. Its speed is the profile's
// HarvestingVehicleSpeed (2 while that is 0), read before every leg, so a vehicle upgrade shows on
// the next leg. It stands still at time scale 0.
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"
#include "engine/scene/InstanceRef.h"

namespace kf {

class HarvestingVehicle : public Component {
 public:
  static constexpr float kDefaultSpeed = 2.0f;
  static constexpr float kDefaultWait = 2.0f;

  /// The combine of the running scene; set when it becomes active.
  static InstanceRef<HarvestingVehicle> instance;

  /// The lap; 0 is home.
  std::vector<glm::vec3> waypoints;
  /// Units per second, set before each leg.
  float speed = kDefaultSpeed;
  float rotationSpeed = 2.0f;
  float waitTimeAtStart = kDefaultWait;
  /// The stop at each waypoint of the outward run; the crops it cuts are gone four of these later.
  float waitTimeAtWayPoint = kDefaultWait;
  float waitTimeAtEnd = kDefaultWait;
  int currentWaypointIndex = 0;
  bool isGoingForward = true;
  /// The field's crop patches, each with a hayController.
  std::vector<Ref<GameObject>> CropsToCut;
  /// Turned while driving.
  std::vector<Ref<GameObject>> Wheels;
  /// The chaff, shown from the first cut of a lap to the turn.
  Ref<GameObject> HayDropParticle;

  /// Speed for the profile's HarvestingVehicleSpeed: the value itself, 2 while it is 0.
  static float ProfileSpeed();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  /// A crop patch entering the trigger volume while going forward is cut.
  void OnTriggerEnter(const Contact& contact) override;

  /// Laps driven back to waypoint 0 since the combine became active.
  int laps() const { return laps_; }

 private:
  enum class Step { LegStart, Drive, Advance };
  void Run();
  void LegStart();
  /// Arrived: at home going back the lap ends; then the advance.
  void Arrive();
  void Advance();
  void Wait(float seconds, Step then);
  void ShowChaff(bool shown);

  bool running_ = false;
  Step step_ = Step::LegStart;
  double waitEnds_ = 0.0;
  int laps_ = 0;
};

}  // namespace kf
