#pragma once
// A character that walks its object over the navigation mesh to a destination.
//
// Paths are computed at once inside SetDestination, on the mesh as it is, so the next line of the
// caller already reads the true remaining distance. The agent then moves once per frame (the
// navigation system's update, after the components' updates) along the path's corners, speeding
// up with `acceleration`, braking before the stop point, standing on the ground the mesh was
// built from (within half a voxel height) and turning toward its motion at `angularSpeed`. It
// halts `stoppingDistance` short of the path's end.
//
// remainingDistance(): the length along the current path from the agent to the path's end (the
// destination snapped to the mesh, or the nearest reachable point when the destination cannot be
// reached). It is exact: an agent on a straight, unobstructed path of 150 m reads 150 before it
// moves, and an agent stopped by `stoppingDistance` reads exactly `stoppingDistance`; one that
// walked to the end reads 0. It reads infinity while the distance is unknown: before the first
// path, after ResetPath(), and while a path is pending. So "remaining <= 3 and not pending" is true
// only for an agent really within 3 m of its goal, and "remaining == 150" never fires on an
// unknown distance.
//
// pathPending(): a destination was accepted but its path could not be computed yet: there is no
// mesh yet (the destination was set before the scene's mesh was built), the agent was disabled or
// its object inactive when the destination was set, or the mesh changed since. The path is then
// computed when the agent is next enabled on a mesh (at the latest at the next frame's update).
//
// An agent whose object is inactive (or that is disabled) keeps its path and position and carries
// on from there when it is enabled again. A destination farther than 20 m horizontally or 10 m
// vertically from any mesh is refused: SetDestination logs a warning, returns false and keeps the
// current path.
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace kf {

class Navigation;

class NavMeshAgent : public Component {
 public:
  float speed = 3.5f;           ///< top speed, m/s
  float angularSpeed = 120.0f;  ///< turning toward the motion, degrees/s
  float acceleration = 8.0f;    ///< m/s^2, also the braking rate; 0 or less means instant
  float stoppingDistance = 0.0f;
  bool autoBraking = true;      ///< slow down to stop at the stop point instead of at full speed
  bool updateRotation = true;   ///< turn the object toward its motion
  bool isStopped = false;       ///< halts at once; the path is kept and resumed when cleared

  /// Sets the goal and computes the path now (pending when that cannot be done yet); false when refused.
  bool SetDestination(const glm::vec3& target);
  /// The goal as last accepted by SetDestination (not snapped).
  glm::vec3 destination() const { return destination_; }
  /// Path length left to the path's end; infinity when unknown (see the file comment).
  float remainingDistance() const;
  /// A destination is waiting for its path (see the file comment).
  bool pathPending() const { return pending_; }
  /// A path has been computed and not reset; stays true after arrival.
  bool hasPath() const { return hasPath_; }
  /// Forgets the destination and the path; the agent stops where it is.
  void ResetPath();
  /// Moves the object to the mesh point nearest `position` and re-plans any destination from there.
  bool Warp(const glm::vec3& position);
  /// World velocity of the last move (zero while standing).
  glm::vec3 velocity() const { return velocity_; }
  /// The corners of the current path on the mesh, from where it was computed to its end.
  const std::vector<glm::vec3>& pathCorners() const { return corners_; }
  /// The end of the current path (the destination snapped to the mesh).
  glm::vec3 pathEndPosition() const { return corners_.empty() ? destination_ : corners_.back(); }
  /// The agent stands on the current mesh.
  bool isOnNavMesh() const;

  void OnEnable() override;
  void OnDisable() override;

  // --- used by Navigation ---
  /// One frame of motion along the path.
  void Step(Navigation& nav, float dt);
  /// The mesh was replaced: find the standing point again and re-plan.
  void Resync(Navigation& nav);

 private:
  bool Snap(Navigation& nav);
  bool Plan(Navigation& nav);
  void SyncWithTransform(Navigation& nav);
  void MoveTo(Navigation& nav, const glm::vec3& point, float dt);
  void TurnToward(const glm::vec3& direction, float dt);
  glm::vec3 PointAtRemaining();

  glm::vec3 destination_{0.0f};
  glm::vec3 position_{0.0f};      // on the mesh
  glm::vec3 lastWritten_{0.0f};   // the object's position as this agent last saw or set it
  glm::vec3 velocity_{0.0f};
  std::vector<glm::vec3> corners_;
  std::vector<float> lengthFrom_;  // lengthFrom_[i]: path length from corner i to the end
  float remaining_ = std::numeric_limits<float>::infinity();
  float currentSpeed_ = 0.0f;
  size_t segment_ = 0;             // the agent is between corners segment_ and segment_ + 1
  uint64_t poly_ = 0;
  uint64_t meshGeneration_ = 0;    // mesh the standing point and path belong to; 0 = none
  bool hasDestination_ = false;
  bool hasPath_ = false;
  bool pending_ = false;
};

}  // namespace kf
