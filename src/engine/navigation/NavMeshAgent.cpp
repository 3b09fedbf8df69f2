/*
 * Moves an object along a path planned on the navigation mesh, with acceleration, braking and
 * turning. SetDestination plans at once when the mesh is ready, or leaves the goal pending; each
 * Step first syncs with the transform, then shortens the remaining length and places the object at
 * the matching point of the path. position_ is the point on the mesh, while the transform sits
 * surfaceOffset() below it. lastWritten_ and meshGeneration_ reveal when something else moved the
 * object or the mesh was rebuilt, and either makes the agent snap and plan again.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Log.h"
#include "engine/navigation/Navigation.h"

namespace kf {

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Closer than this (squared) the object is where the agent left it; farther, someone moved it.
constexpr float kMovedSq = 1e-6f;

float DistanceSq(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d);
}
}  // namespace

// --- the public operations ----------------------------------------------------------------------

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
  Navigation* nav = world().FindSystem<Navigation>();
  const bool movedAway = DistanceSq(transform().position(), lastWritten_) > kMovedSq;
  // The same goal again (callers often set it every frame): keep the path instead of re-planning.
  if (hasPath_ && !pending_ && nav && meshGeneration_ == nav->meshGeneration() && !movedAway &&
      DistanceSq(target, destination_) < 1e-8f)
    return true;
  // Nothing can be planned yet, so the goal is stored as pending and true is returned;
  // SyncWithTransform plans it later.
  if (!isActiveAndEnabled() || !nav || !nav->ready()) {
    destination_ = target;
    hasDestination_ = true;
    hasPath_ = false;
    pending_ = true;
    corners_.clear();
    remaining_ = kInfinity;
    return true;
  }
  // Snaps only when the known polygon can't be relied on: the object was moved, the mesh changed,
  // or there is no polygon yet.
  if ((movedAway || meshGeneration_ != nav->meshGeneration() || poly_ == 0) && !Snap(*nav)) {
    Log::Warning(Str("agent '", gameObject().name, "' is not on the navigation mesh; destination ignored"));
    return false;
  }
  // Plan reads destination_, so the new goal goes in first and the old one is put back if planning
  // fails.
  const glm::vec3 previous = destination_;
  destination_ = target;
  if (Plan(*nav)) {
    hasDestination_ = true;
    return true;
  }
  destination_ = previous;
  Log::Warning(Str("agent '", gameObject().name, "': no path to (", target.x, ", ", target.y, ", ", target.z,
                   "); it keeps its current path"));
  return false;
}

// Infinity without a path, so a test against stoppingDistance doesn't report arrival.
float NavMeshAgent::remainingDistance() const { return hasPath_ ? remaining_ : kInfinity; }

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  hasPath_ = false;
  pending_ = false;
  corners_.clear();
  lengthFrom_.clear();
  remaining_ = kInfinity;
  currentSpeed_ = 0;
  velocity_ = glm::vec3(0.0f);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
  Navigation* nav = world().FindSystem<Navigation>();
  currentSpeed_ = 0;
  velocity_ = glm::vec3(0.0f);
  if (!nav || !nav->ready()) {
    // No mesh yet: stand there; the agent finds the mesh when it is built.
    transform().SetPosition(position);
    meshGeneration_ = 0;
    if (hasDestination_) pending_ = true;
    return true;
  }
  glm::vec3 onMesh;
  uint64_t poly = 0;
  if (!nav->SnapAgent(position, onMesh, poly)) {
    Log::Warning(Str("agent '", gameObject().name, "': no navigation mesh near the warp point"));
    return false;
  }
  transform().SetPosition(onMesh - glm::vec3(0, nav->surfaceOffset(), 0));
  position_ = onMesh;
  poly_ = poly;
  // Read back after the write, so the agent's own move isn't mistaken for someone else's.
  lastWritten_ = transform().position();
  meshGeneration_ = nav->meshGeneration();
  // The old path began elsewhere, so it can't be kept when planning from the new place fails.
  if (hasDestination_ && !Plan(*nav)) ResetPath();
  return true;
}

bool NavMeshAgent::isOnNavMesh() const {
  const Navigation* nav = world().FindSystem<Navigation>();
  return nav && nav->ready() && poly_ != 0 && meshGeneration_ == nav->meshGeneration();
}

void NavMeshAgent::OnEnable() {
  Navigation& nav = world().System<Navigation>();
  nav.Register(this);
  // Carry on where it was; only a changed mesh, a moved object or a waiting goal needs work.
  if (nav.ready()) SyncWithTransform(nav);
}

void NavMeshAgent::OnDisable() {
  // Path and goal are kept, so enabling the agent again carries on with them.
  velocity_ = glm::vec3(0.0f);
  if (auto* nav = world().FindSystem<Navigation>()) nav->Unregister(this);
}

// --- used by Navigation -------------------------------------------------------------------------

void NavMeshAgent::Resync(Navigation& nav) {
  // Off the mesh, a goal is kept as pending, which makes every later sync try again. On the mesh
  // but with no way to the goal, the goal is dropped.
  if (!Snap(nav)) {
    poly_ = 0;
    meshGeneration_ = 0;
    if (hasDestination_) {
      hasPath_ = false;
      pending_ = true;
      remaining_ = kInfinity;
    }
    return;
  }
  if (!hasDestination_) return;
  if (!Plan(nav)) {
    Log::Warning(Str("agent '", gameObject().name, "': its destination is no longer on the navigation mesh"));
    ResetPath();
  }
}

void NavMeshAgent::Step(Navigation& nav, float dt) {
  SyncWithTransform(nav);
  // Stopping here for dt <= 0 also protects MoveTo, which divides by dt.
  if (!hasPath_ || isStopped || dt <= 0) {
    velocity_ = glm::vec3(0.0f);
    if (isStopped) currentSpeed_ = 0;
    return;
  }
  const float toGo = remaining_ - std::max(stoppingDistance, 0.0f);
  if (toGo <= 0) {
    velocity_ = glm::vec3(0.0f);
    currentSpeed_ = 0;
    return;
  }
  float wanted = std::max(speed, 0.0f);
  // Braking: the fastest speed from which `acceleration` still stops at the stop point.
  if (autoBraking && acceleration > 0) wanted = std::min(wanted, std::sqrt(2.0f * acceleration * toGo));
  // Speed builds up gradually but drops to a lower `wanted` at once. With acceleration 8 and 1
  // unit to go, braking allows sqrt(2 * 8 * 1) = 4.
  currentSpeed_ = acceleration > 0 ? std::min(wanted, currentSpeed_ + acceleration * dt) : wanted;
  // With stoppingDistance 0.5, 0.55 remaining and an advance of 0.1, only 0.05 is left to go, so
  // remaining_ becomes exactly 0.5.
  const float advance = currentSpeed_ * dt;
  // Landing exactly on the stop point keeps "remaining <= stoppingDistance" true on arrival.
  remaining_ = advance >= toGo ? std::max(stoppingDistance, 0.0f) : remaining_ - advance;
  MoveTo(nav, PointAtRemaining(), dt);
}

// --- internals ----------------------------------------------------------------------------------

void NavMeshAgent::SyncWithTransform(Navigation& nav) {
  const bool moved = DistanceSq(transform().position(), lastWritten_) > kMovedSq;
  if (moved || meshGeneration_ != nav.meshGeneration() || pending_) Resync(nav);
}

bool NavMeshAgent::Snap(Navigation& nav) {
  glm::vec3 onMesh;
  uint64_t poly = 0;
  // Recorded before the attempt, so even a failed snap counts this position as seen.
  lastWritten_ = transform().position();
  if (!nav.SnapAgent(lastWritten_, onMesh, poly)) return false;
  position_ = onMesh;
  poly_ = poly;
  meshGeneration_ = nav.meshGeneration();
  return true;
}

bool NavMeshAgent::Plan(Navigation& nav) {
  // Filled locally, so a failed plan leaves the current path untouched.
  std::vector<glm::vec3> corners;
  if (!nav.PlanPath(poly_, position_, destination_, corners)) return false;
  corners_ = std::move(corners);
  lengthFrom_.assign(corners_.size(), 0.0f);
  // Sums backwards the length left from each corner: legs of 3 and 4 give 7, 4, 0. A successful
  // PlanPath must supply at least one corner.
  for (size_t i = corners_.size() - 1; i-- > 0;)
    lengthFrom_[i] = lengthFrom_[i + 1] + glm::distance(corners_[i], corners_[i + 1]);
  remaining_ = lengthFrom_.front();
  segment_ = 0;
  hasPath_ = true;
  pending_ = false;
  return true;
}

glm::vec3 NavMeshAgent::PointAtRemaining() {
  // The segment whose far corner is the first one with less path left than the agent.
  if (corners_.size() < 2) return corners_.empty() ? position_ : corners_.back();
  while (segment_ + 2 < corners_.size() && lengthFrom_[segment_ + 1] > remaining_) ++segment_;
  // segment_ only moves forward, since remaining_ only shrinks until the next Plan sets it back to
  // 0.
  const size_t s = segment_;
  const glm::vec3& from = corners_[s];
  const glm::vec3& to = corners_[s + 1];
  const float length = lengthFrom_[s] - lengthFrom_[s + 1];
  if (length <= 0) return to;
  // With lengths 7, 4, 0 and 5 remaining, this is (5 - 4) / 3, so the point lies a third of the
  // leg before its far corner.
  const float left = std::clamp((remaining_ - lengthFrom_[s + 1]) / length, 0.0f, 1.0f);
  return to + (from - to) * left;
}

void NavMeshAgent::MoveTo(Navigation& nav, const glm::vec3& point, float dt) {
  glm::vec3 next = point;
  float height = 0;
  uint64_t poly = poly_;
  // When the surface can't be followed, poly_ stays as it was and the point keeps its own height.
  if (nav.FollowSurface(poly, position_, next, height)) {
    poly_ = poly;
    next.y = height;
  }
  // Must come before position_ is overwritten, as it measures the distance actually covered this
  // step.
  velocity_ = (next - position_) / dt;
  position_ = next;
  transform().SetPosition(next - glm::vec3(0, nav.surfaceOffset(), 0));
  lastWritten_ = transform().position();
  TurnToward(velocity_, dt);
}

void NavMeshAgent::TurnToward(const glm::vec3& direction, float dt) {
  if (!updateRotation || angularSpeed <= 0) return;
  const glm::vec3 flat(direction.x, 0.0f, direction.z);
  // Without horizontal movement there is no heading, and normalizing a zero vector would give
  // invalid numbers.
  if (glm::dot(flat, flat) < 1e-8f) return;
  const glm::quat current = transform().rotation();
  const glm::quat wanted = LookRotation(glm::normalize(flat));
  // A quaternion and its negative are the same rotation, so the absolute value picks the shorter
  // turn; the cap keeps rounding from pushing acos out of range.
  const float cosHalf = std::min(1.0f, std::fabs(glm::dot(current, wanted)));
  const float angle = glm::degrees(2.0f * std::acos(cosHalf));
  const float maxTurn = angularSpeed * dt;
  // At 120 degrees per second and dt 0.02 the limit is 2.4 degrees, so a 90 degree turn advances
  // by 2.4 / 90. An angle of 0 takes the first branch and is never divided by.
  transform().SetRotation(angle <= maxTurn ? wanted : glm::slerp(current, wanted, maxTurn / angle));
}

}  // namespace kf
