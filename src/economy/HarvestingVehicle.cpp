/*
 * Drives the combine round its waypoints as a small state machine. Update runs the current step
 * once any wait is over: LegStart reads the speed, Drive moves one step per frame, and Advance
 * picks the next waypoint and leads back to LegStart. The direction flag steers all of it, since
 * crops are cut and waypoint stops made on the outward run only, and Arrive flips it back at home,
 * where the patches regrow.
 */
#include "economy/HarvestingVehicle.h"

#include "core/PlayerDataManager.h"
#include "economy/RouteMovement.h"
#include "economy/SceneObjects.h"
#include "economy/hayController.h"
#include "engine/scene/Log.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/Time.h"

namespace kf {

InstanceRef<HarvestingVehicle> HarvestingVehicle::instance;

float HarvestingVehicle::ProfileSpeed() {
  const int stored = PlayerDataManager::Record().HarvestingVehicleSpeed;
  return stored != 0 ? static_cast<float>(stored) : kDefaultSpeed;
}

void HarvestingVehicle::OnEnable() {
  instance = this;
  if (waypoints.empty()) {
    Log::Info(Str(gameObject().name, ": the combine has no waypoints; it stays put"));
    return;
  }
  // An index left by the scene or an earlier run is kept if it is in range, so a re-enabled
  // combine goes on toward the same waypoint.
  if (currentWaypointIndex < 0 || currentWaypointIndex >= static_cast<int>(waypoints.size())) currentWaypointIndex = 0;
  running_ = true;
  step_ = Step::LegStart;
  waitEnds_ = 0.0;
}

void HarvestingVehicle::OnDisable() { running_ = false; }

void HarvestingVehicle::ShowChaff(bool shown) { scene_objects::Show(HayDropParticle, shown); }

void HarvestingVehicle::Wait(float seconds, Step then) {
  waitEnds_ = Time::time() + seconds;
  step_ = then;
}

void HarvestingVehicle::Update() {
  if (!running_ || Time::deltaTime() <= 0.0f || Time::time() < waitEnds_) return;
  Run();
}

void HarvestingVehicle::Run() {
  // Steps that take no time (arrivals, advances) go on in the same frame; a lap has stops, which
  // bounds the loop.
  const size_t passes = waypoints.size() * 3 + 3;
  for (size_t pass = 0; pass < passes && Time::time() >= waitEnds_; ++pass) {
    switch (step_) {
      case Step::LegStart: LegStart(); break;
      case Step::Drive: {
        const glm::vec3 point = waypoints[static_cast<size_t>(currentWaypointIndex)];
        // Arrival is seen on the frame after the last movement step, because each drive step ends
        // the frame's run.
        if (!ApproximatelyEqual(transform().position(), point)) {
          DriveStep(transform(), point, speed, rotationSpeed, Wheels, Time::deltaTime());
          return;
        }
        Arrive();
        break;
      }
      case Step::Advance: Advance(); break;
    }
  }
}

void HarvestingVehicle::LegStart() {
  speed = ProfileSpeed();
  if (isGoingForward && currentWaypointIndex != 0) {
    Wait(waitTimeAtWayPoint, Step::Drive);
    return;
  }
  step_ = Step::Drive;
}

void HarvestingVehicle::Arrive() {
  if (currentWaypointIndex != 0 || isGoingForward) {
    step_ = Step::Advance;
    return;
  }
  // Home from a lap: the cut patches grow back, each calling the tractor.
  isGoingForward = true;
  ++laps_;
  for (const Ref<GameObject>& crop : CropsToCut)
    if (auto* patch = crop ? crop->GetComponent<hayController>() : nullptr) patch->GrowHay();
  Wait(waitTimeAtStart, Step::Advance);
}

// With 4 waypoints the outward run goes 0, 1, 2. Choosing 3 flips the direction while the combine
// still stands at 2, so the leg to 3 cuts nothing, and the way back takes (3 + 4 - 1) % 4 = 2,
// then 1 and 0.
void HarvestingVehicle::Advance() {
  const int count = static_cast<int>(waypoints.size());
  currentWaypointIndex = isGoingForward ? (currentWaypointIndex + 1) % count : (currentWaypointIndex + count - 1) % count;
  if (isGoingForward && currentWaypointIndex == count - 1) {
    ShowChaff(false);
    isGoingForward = false;
    Wait(waitTimeAtEnd, Step::LegStart);
    return;
  }
  step_ = Step::LegStart;
}

void HarvestingVehicle::OnTriggerEnter(const Contact& contact) {
  if (!isGoingForward || contact.otherTag != "HayCrop" || !contact.other) return;
  auto* patch = contact.other->GetComponent<hayController>();
  if (!patch) return;
  patch->HarvestingBegin();
  ShowChaff(true);
}

}  // namespace kf
