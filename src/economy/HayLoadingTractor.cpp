/*
 * Moves the hay tractor through loading, delivery and return as a state machine that Update
 * advances once any wait is over. LegStart chooses between another loading leg and the delivery by
 * isHayLoading, which LoadArrived clears when the trailer is full. Unload then hands the hay to
 * the factory, and Return clears touring_, after which nothing moves until StartLoadingAgain or a
 * new OnEnable begins a tour.
 */
#include "economy/HayLoadingTractor.h"

#include "economy/HarvestingVehicle.h"
#include "economy/HayFactoryManager.h"
#include "economy/RouteMovement.h"
#include "economy/SceneObjects.h"
#include "engine/scene/Log.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/Time.h"

namespace kf {

InstanceRef<HayLoadingTractor> HayLoadingTractor::instance;

void HayLoadingTractor::OnEnable() {
  instance = this;
  StartTour();
}

void HayLoadingTractor::OnDisable() { touring_ = false; }

void HayLoadingTractor::StartLoadingAgain() {
  if (touring_ || isHayLoading) return;  // the tour under way brings this hay in too
  isHayLoading = true;
  currentWaypointIndex = 0;
  StartTour();
}

void HayLoadingTractor::StartTour() {
  if (waypoints.empty()) {
    Log::Info(Str(gameObject().name, ": the tractor has no waypoints; no tour"));
    return;
  }
  // OnEnable comes here without resetting the index, so a tour cut short while loading goes on at
  // the waypoint it was heading for.
  if (currentWaypointIndex < 0 || currentWaypointIndex >= static_cast<int>(waypoints.size())) currentWaypointIndex = 0;
  touring_ = true;
  waitEnds_ = 0.0;
  step_ = Step::LegStart;
}

void HayLoadingTractor::ShowHay(bool shown) { scene_objects::Show(HayLoad, shown); }

void HayLoadingTractor::Wait(float seconds, Step then) {
  waitEnds_ = Time::time() + seconds;
  step_ = then;
}

bool HayLoadingTractor::DriveTo(const glm::vec3& point, float legSpeed) {
  if (ApproximatelyEqual(transform().position(), point)) return true;
  DriveStep(transform(), point, legSpeed, rotationSpeed, Wheels, Time::deltaTime());
  return false;
}

void HayLoadingTractor::Update() {
  if (!touring_ || Time::deltaTime() <= 0.0f || Time::time() < waitEnds_) return;
  Run();
}

void HayLoadingTractor::Run() {
  // Steps that take no time go on in the same frame, up to the next movement step or stop.
  const size_t passes = waypoints.size() * 3 + 4;
  // touring_ is tested on every pass because Return can end the tour inside the loop.
  for (size_t pass = 0; pass < passes && touring_ && Time::time() >= waitEnds_; ++pass) {
    switch (step_) {
      case Step::LegStart: LegStart(); break;
      case Step::LoadDrive:
        if (!DriveTo(waypoints[static_cast<size_t>(currentWaypointIndex)], speed)) return;
        if (currentWaypointIndex == 0)
          Wait(waitTimeAtStart, Step::LoadArrived);
        else
          step_ = Step::LoadArrived;
        break;
      case Step::LoadArrived: LoadArrived(); break;
      case Step::Delivery:
        if (!DriveTo(TractorDeliveryPoint, speed * 2.0f)) return;
        Unload();
        step_ = Step::Return;
        break;
      case Step::Return:
        // Uses the speed read before the delivery, as no LegStart comes between the two drives.
        if (!DriveTo(waypoints[0], speed * 2.0f)) return;
        currentWaypointIndex = 0;
        touring_ = false;
        break;
    }
  }
}

void HayLoadingTractor::LegStart() {
  speed = HarvestingVehicle::ProfileSpeed();
  if (!isHayLoading) {
    step_ = Step::Delivery;
    return;
  }
  if (currentWaypointIndex != 0) {
    Wait(waitTimeAtWayPoint, Step::LoadDrive);
    return;
  }
  step_ = Step::LoadDrive;
}

// With 4 waypoints the index goes 0, 1, 2, 3. When it becomes 3 the tractor still stands at
// waypoint 2, and clearing isHayLoading makes the next LegStart choose the delivery instead of a
// drive to 3.
void HayLoadingTractor::LoadArrived() {
  const int count = static_cast<int>(waypoints.size());
  currentWaypointIndex = (currentWaypointIndex + 1) % count;
  if (currentWaypointIndex == count - 1) {
    ShowHay(true);  // the trailer is full
    isHayLoading = false;
  }
  step_ = Step::LegStart;
}

void HayLoadingTractor::Unload() {
  ShowHay(false);
  ++deliveries_;
  if (HayFactoryManager* factory = HayFactoryManager::instance.get())
    factory->StoreHay();
  else
    Log::Info("HayLoadingTractor: no HayFactoryManager in the scene; the hay is unloaded nowhere");
}

}  // namespace kf
