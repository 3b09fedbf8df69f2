#pragma once
// The out-and-back route of the farm's trucks and walkers. The vehicle drives through its
// waypoints from 0 (home) to the last (the far end) and back, again and again: at waypoint 0
// heading out it stops `waitTimeAtStart` seconds and runs its start action (which may end the
// route there), at the last waypoint it stops `waitTimeAtEnd` seconds, turns round and runs its
// end action. After each waypoint the route ends when the vehicle's guard (its goods, or a
// walker's flag) is not positive. The vehicle keeps its place, index and direction between routes,
// so the next route goes on from there. Game time drives it: at time scale 0 it stands still.
//
// A vehicle runs one route at a time: starting a running route changes nothing. Deactivating its
// object ends the route (the next start begins a fresh one from where the vehicle stands).
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace kf {

class OutAndBackRoute : public Component {
 public:
  /// The route; 0 is the home end, the last the far end.
  std::vector<glm::vec3> waypoints;
  /// Units per second, and the turning rate factor.
  float speed = 5.0f;
  float rotationSpeed = 2.0f;
  /// Seconds stopped at waypoint 0 and at the last waypoint.
  float waitTimeAtStart = 2.0f;
  float waitTimeAtEnd = 2.0f;
  /// The waypoint being driven to, and the direction along the route.
  int currentWaypointIndex = 0;
  bool isGoingForward = true;
  /// The visible load, shown while loaded (none for a walker).
  Ref<GameObject> load;
  /// Turned while driving (none for a walker).
  std::vector<Ref<GameObject>> Wheels;

  /// Starts the route, unless it runs already; it ends at once when the guard is not positive,
  /// and with a log line when there are no waypoints.
  void StartRoute();
  bool running() const { return running_; }
  /// Times the vehicle reached its far end.
  int trips() const { return trips_; }

  void Update() override;
  void OnDisable() override;

 protected:
  /// The goods that keep the route going (a walker's flag as 0 or 1).
  virtual int Guard() const = 0;
  /// At the home stop, after its wait; false ends the route there.
  virtual bool StartAction() = 0;
  /// At the far end, after its wait, turned round.
  virtual void EndAction() = 0;
  /// Before each stop's wait (a walker stops walking).
  virtual void OnStop() {}
  /// Instead of turning wheels, each step (a walker walks).
  virtual void OnStep() {}
  void ShowLoad(bool shown);

 private:
  enum class Phase { Driving, AtStart, AtEnd };
  /// Drives until the frame's step is made or a stop begins.
  void Drive();
  void Stop(Phase stop, float seconds);
  void LeaveStop();
  /// After the home stop: the far-end stop, or on to the next waypoint.
  void PassStart();
  void Advance();
  void End();

  bool running_ = false;
  Phase phase_ = Phase::Driving;
  double stopEnds_ = 0.0;
  int trips_ = 0;
};

}  // namespace kf
