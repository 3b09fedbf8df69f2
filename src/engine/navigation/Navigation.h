#pragma once
// The navigation mesh of the running scene and the agents that walk on it.
//
// The mesh is built from every active NavWalkable (ground) minus the footprint of every active
// NavObstacle (buildings, trees): after each scene load, on Rebuild(), and at the next update after
// a walkable or obstacle was enabled or disabled. The mesh is cut into square tiles on a grid fixed
// to the world; built tiles are kept in a process-wide cache keyed by a hash of their input, so a
// scene reload costs a copy, and a toggled obstacle rebuilds only the tiles it touches. Moving or
// resizing a walkable or obstacle is not noticed: call Rebuild() after it.
// Agents move once per frame (the system's update, after the components' updates) by the scaled
// frame time, so they stand still while the time scale is 0.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/World.h"

namespace kf {

class NavMeshAgent;
class NavObstacle;
class NavWalkable;

/// How the mesh is built: the agent's size and the voxel grid. One definition for every agent.
struct NavSettings {
  float agentRadius = 0.4f;     ///< kept clear of walls and obstacle footprints
  float agentHeight = 2.0f;     ///< headroom needed under overhangs
  float agentClimb = 0.5f;      ///< steps up to this height are walked over
  float agentSlope = 45.0f;     ///< steepest walkable slope, degrees
  float cellSize = 0.5f;        ///< horizontal voxel size
  float cellHeight = 0.1f;      ///< vertical voxel size; agents stand within half of it of the ground
  float detailSampleDistance = 3.0f;  ///< spacing of the height samples on polygons (one cell at least)
  int tileSize = 64;            ///< cells along a side of one tile of the mesh
};

/// What the last build did, for tests and benchmarks.
struct NavBuildStats {
  double seconds = 0;    ///< wall time of the whole rebuild
  bool fromCache = false;  ///< every tile came from the cache
  int tilesBuilt = 0;    ///< tiles that had to be built (the rest were cached)
  int tiles = 0;         ///< tiles in the mesh
  int polygons = 0;      ///< 0 when there is no mesh
  uint64_t inputHash = 0;  ///< hash over every tile's input
};

class Navigation : public EngineSystem {
 public:
  explicit Navigation(World& world);
  ~Navigation() override;

  int order() const override { return 10; }
  /// Rebuilds a stale mesh, then moves every enabled agent by `dt` of game time.
  void Update(float dt) override;
  /// Drops the old scene's mesh, so the next scene's agents never stand on it.
  void BeforeSceneUnload() override;
  /// Builds the mesh of the scene that was just loaded.
  void AfterSceneLoad() override;

  /// Builds the mesh now from the active walkables and obstacles (or copies it from the cache).
  void Rebuild();
  /// True when a mesh exists (it may lag one update behind a just-toggled obstacle).
  bool ready() const;
  const NavBuildStats& lastBuild() const { return stats_; }
  const NavSettings& settings() const { return settings_; }
  /// Replaces the build settings; the mesh is rebuilt at the next update.
  void SetSettings(const NavSettings& settings);

  /// The nearest ground point of the mesh within `maxDistance` of `point`; false when there is none.
  bool SamplePosition(const glm::vec3& point, float maxDistance, glm::vec3& out) const;
  /// Walks a straight line over the mesh: true and the stop point when an edge blocks it first
  /// (also when `from` is off the mesh); false and `to` when the way is clear.
  bool Raycast(const glm::vec3& from, const glm::vec3& to, glm::vec3& hit) const;
  /// Corners of the shortest path between two points (snapped as agent destinations are).
  bool CalculatePath(const glm::vec3& from, const glm::vec3& to, std::vector<glm::vec3>& corners) const;
  /// Sum of the segment lengths of a corner list.
  static float PathLength(const std::vector<glm::vec3>& corners);
  /// Drops every cached mesh (benchmarks measure cold builds with it).
  static void ClearCache();

  // --- used by the navigation components ---
  /// The mesh lies up to one cell height above the ground it was built from; objects placed on
  /// it are lowered by half a cell, so they stand within half a cell of the real ground.
  float surfaceOffset() const { return settings_.cellHeight * 0.5f; }
  /// Counts mesh replacements; an agent re-plans when it sees a new one.
  uint64_t meshGeneration() const { return generation_; }
  /// The mesh point an agent at `p` stands on, and its polygon; false when off the mesh.
  bool SnapAgent(const glm::vec3& p, glm::vec3& onMesh, uint64_t& poly) const;
  /// A path from an agent's polygon to the mesh point nearest `goal`; false when `goal` is off it.
  bool PlanPath(uint64_t startPoly, const glm::vec3& start, const glm::vec3& goal,
                std::vector<glm::vec3>& corners) const;
  /// Follows the surface from `from` toward `to`: updates the polygon and gives the height there.
  bool FollowSurface(uint64_t& poly, const glm::vec3& from, const glm::vec3& to, float& height) const;
  /// Enabled agents are moved each update; walkables and obstacles going in or out make the mesh stale.
  void Register(NavMeshAgent* agent);
  void Unregister(NavMeshAgent* agent);
  void Register(NavWalkable* walkable);
  void Unregister(NavWalkable* walkable);
  void Register(NavObstacle* obstacle);
  void Unregister(NavObstacle* obstacle);

  /// How far around a destination the nearest mesh point is looked for (half sizes, metres).
  static constexpr float kDestinationSearchHorizontal = 20.0f;
  static constexpr float kDestinationSearchVertical = 10.0f;
  /// How far around an agent its standing point is looked for.
  static constexpr float kAgentSearchHorizontal = 5.0f;
  static constexpr float kAgentSearchVertical = 5.0f;

 private:
  struct Mesh;
  void ReplanAgents();

  NavSettings settings_;
  NavBuildStats stats_;
  std::unique_ptr<Mesh> mesh_;
  std::vector<NavMeshAgent*> agents_;
  std::vector<NavWalkable*> walkables_;
  std::vector<NavObstacle*> obstacles_;
  uint64_t generation_ = 0;
  bool stale_ = false;
};

}  // namespace kf
