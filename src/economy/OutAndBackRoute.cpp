/*
 * Drives an object along its waypoints and back as a small state machine stepped by Update. While
 * driving, Drive makes one step per frame or begins a stop; once the wait is over, LeaveStop runs
 * the subclass's action and moves on. Advance picks the next waypoint and then checks the guard,
 * so goods changed by EndAction count at once.
 */
#include "economy/OutAndBackRoute.h"

#include "economy/RouteMovement.h"
#include "engine/scene/Log.h"
#include "engine/scene/MathUtil.h"
#include "engine/scene/Time.h"

namespace kf {

void OutAndBackRoute::StartRoute() {
  if (running_) return;  // the running route picks up the new goods at its next home stop
  if (waypoints.empty()) {
    Log::Info(Str(gameObject().name, ": the route has no waypoints; it ends at once"));
    return;
  }
  if (!gameObject().activeInHierarchy()) {
    Log::Info(Str(gameObject().name, ": inactive; its route does not start"));
    return;
  }
  const int count = static_cast<int>(waypoints.size());
  if (currentWaypointIndex < 0 || currentWaypointIndex >= count) currentWaypointIndex = 0;
  if (Guard() <= 0) return;
  running_ = true;
  phase_ = Phase::Driving;
}

void OutAndBackRoute::OnDisable() {
  running_ = false;
  phase_ = Phase::Driving;
}

void OutAndBackRoute::ShowLoad(bool shown) {
  if (GameObject* goods = load.get()) goods->SetActive(shown);
}

void OutAndBackRoute::Update() {
  if (!running_ || Time::deltaTime() <= 0.0f) return;
  if (phase_ != Phase::Driving) {
    if (Time::time() < stopEnds_) return;
    LeaveStop();
  }
  Drive();
}

void OutAndBackRoute::Drive() {
  // Arrivals cost no time, so waypoints on the same spot are passed in one frame; a lap has at
  // most two stops, which bounds the loop.
  const size_t laps = waypoints.size() * 2 + 2;
  for (size_t pass = 0; pass < laps && running_ && phase_ == Phase::Driving; ++pass) {
    const glm::vec3 point = waypoints[static_cast<size_t>(currentWaypointIndex)];
    if (!ApproximatelyEqual(transform().position(), point)) {
      DriveStep(transform(), point, speed, rotationSpeed, Wheels, Time::deltaTime());
      OnStep();
      return;
    }
    if (currentWaypointIndex == 0 && isGoingForward) {
      Stop(Phase::AtStart, waitTimeAtStart);
      return;
    }
    PassStart();
  }
}

void OutAndBackRoute::Stop(Phase stop, float seconds) {
  OnStop();
  phase_ = stop;
  stopEnds_ = Time::time() + seconds;
}

void OutAndBackRoute::LeaveStop() {
  const Phase left = phase_;
  phase_ = Phase::Driving;
  if (left == Phase::AtStart) {
    if (!StartAction()) {
      End();
      return;
    }
    // With a single waypoint home is also the far end, so this begins the end stop instead of
    // advancing.
    PassStart();
    return;
  }
  // Turned before Advance, which would otherwise wrap from the last waypoint straight to 0.
  isGoingForward = false;
  ++trips_;
  EndAction();
  Advance();
}

void OutAndBackRoute::PassStart() {
  const int last = static_cast<int>(waypoints.size()) - 1;
  if (currentWaypointIndex == last && isGoingForward) {
    Stop(Phase::AtEnd, waitTimeAtEnd);
    return;
  }
  Advance();
}

void OutAndBackRoute::Advance() {
  const int count = static_cast<int>(waypoints.size());
  if (isGoingForward) {
    currentWaypointIndex = (currentWaypointIndex + 1) % count;
  } else {
    // Adding count keeps the remainder from going negative: with 4 waypoints, index 3 becomes 2.
    currentWaypointIndex = (currentWaypointIndex + count - 1) % count;
    // The direction flips when home becomes the target, not on arrival, because Drive makes the
    // home stop only while going forward.
    if (currentWaypointIndex == 0) isGoingForward = true;
  }
  // The index has already moved, so a route ended here resumes toward the next waypoint.
  if (Guard() <= 0) End();
}

void OutAndBackRoute::End() {
  running_ = false;
  phase_ = Phase::Driving;
}

}  // namespace kf
