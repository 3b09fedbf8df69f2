#pragma once
// Every value the farm economy of the gameplay scene is built with, in one place for tuning. The
// places stand on the plots GamePlaySceneValues keeps clear; metres, seconds and degrees as there.
// The prices and payouts themselves belong to the components (the forest costs 5000 and pays 30
// a tree and 60 a load); what is chosen here is where things stand, how they move and how fast,
// so that the forest visibly pays back: a tree every few seconds, a truck on the road every
// minute, the next goal on screen.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "scenes/GamePlayValues.h"

namespace kf {

/// A buy zone with its sign, shared by the forest and the factories that come later.
struct BuyZoneValues {
  // The ground the player stands on to buy: a box on the ground, a little larger than a stride.
  glm::vec3 zoneSize{3.4f, 2.4f, 3.4f};
  // Where the sign floats, in the zone's frame (z toward the place): a few steps ahead of the
  // zone, its foot at waist height: the player standing in the zone sees it over the character,
  // clear of the controls along the top of the screen.
  glm::vec3 signOffset{0.0f, 1.1f, 4.0f};
  // The sign is drawn at its own size from this far away, larger nearer (up to maxScale) and
  // smaller farther (down to minScale).
  float signReferenceDistance = 8.0f;
  float signMinScale = 0.42f, signMaxScale = 1.0f;
  // Farther away the sign is not drawn (it would float over the houses between); the place's
  // marker at the screen edge shows the way from there.
  float signMaxDistance = 40.0f;
  // The indication camera: its place and the point it looks at, in the zone's frame (x right,
  // z toward the place, from the zone).
  glm::vec3 cameraFrom{0.0f, 13.0f, -14.0f};
  glm::vec3 cameraAt{0.0f, 1.5f, 16.0f};
  float cameraFieldOfView = 55.0f;
};

struct ForestValues {
  // The buy zone just west of the forest's gate (the fence opens on its south side), turned
  // toward the gate: the truck comes out of the gate past it, not through it.
  Post zone{{44.2f, 0.0f, 30.0f}, 15.0f};
  BuyZoneValues sign;
  // The twenty trees in felling order: four rows of five from the gate inward, each row walked
  // the other way from the last, so the woodcutter never walks through a standing tree. Rows
  // 6 m apart with a little shake, so they read as a wood and not as an orchard.
  std::vector<glm::vec3> trees = DefaultTrees();
  std::vector<std::string> treeMeshes{"tree_pine", "tree_round", "tree_pine", "tree_birch"};
  // A tree's volume for the axe: the trunk and the reach of a swing, not the crown.
  glm::vec3 treeVolume{2.0f, 2.6f, 2.0f};
  // How far the shake of a blow leans the tree, and how long it takes.
  float blowShakeDegrees = 4.0f;
  float blowShakeSeconds = 0.45f;
  // The woodcutter starts inside the gate and walks at a brisk walking pace (the component's
  // default of 5 m/s would be a run); he stops an arm and an axe away from the trunk.
  Post woodcutterStart{{43.0f, 0.0f, 36.5f}, 0.0f};
  float woodcutterSpeed = 2.4f;
  float woodcutterStoppingDistance = 1.25f;
  // The log pile just inside the gate, beside the truck's loading spot, so the player at the
  // gate sees the pile grow and the truck load; logs lie east-west.
  glm::vec3 logPile{52.6f, 0.0f, 36.4f};
  // Where the regrow arrow hovers while every tree is down: over the middle of the wood.
  glm::vec3 regrowArrow{48.0f, 9.0f, 50.0f};

  static std::vector<glm::vec3> DefaultTrees();
};

struct LogTruckValues {
  // Home (waypoint 0) inside the forest's gate beside the log pile, out through the gate and
  // south to the east-west road, along its north lane through the village, north again past the
  // kite factory plot's south-west corner, to the factory's log stop (the last waypoint).
  // Corners are cut in two so the truck turns on the road instead of sliding sideways.
  std::vector<glm::vec3> route{{48.0f, 0.0f, 36.2f}, {48.6f, 0.0f, 29.5f}, {51.5f, 0.0f, 24.0f},
                               {55.5f, 0.0f, 18.5f}, {57.0f, 0.0f, 13.0f}, {57.0f, 0.0f, 6.0f},
                               {54.0f, 0.0f, 1.5f},  {-51.0f, 0.0f, 1.5f}, {-54.5f, 0.0f, 6.0f},
                               {-54.5f, 0.0f, 33.5f}};
  // The last waypoint is the kite factory's log stop, an object of this name.
  std::string factoryStop = "KiteFactoryLogStop";
  // A farm truck in a hurry: the route is 174 m each way, so a round trip with its two stops takes
  // about 36 s - a load leaves the forest every two or three trees, and one is always on the road.
  float speed = 11.0f;
  float rotationSpeed = 2.6f;
  float waitTimeAtStart = 2.0f;
  float waitTimeAtEnd = 2.0f;
};

/// Villagers pacing the pavements, so the village is not empty.
struct WalkerValues {
  struct Walk {
    std::vector<glm::vec3> route;
    int look = 0;  // PersonLook::Variant
  };
  std::vector<Walk> walks{{{{4.4f, 0.0f, 14.0f}, {4.4f, 0.0f, 44.0f}}, 5},
                          {{{-14.0f, 0.0f, -4.3f}, {-30.0f, 0.0f, -4.3f}, {-44.0f, 0.0f, -4.6f}}, 6}};
  float speed = 1.4f;  // a stroll
  float rotationSpeed = 4.0f;
  float waitTimeAtStart = 3.0f;
  float waitTimeAtEnd = 3.0f;
};

/// The markers at the screen edge that show how far the places are.
struct MarkerValues {
  // Above the sign of each place's zone, so the marker and the sign do not overlap when near.
  glm::vec3 offset{0.0f, 6.0f, 0.0f};
  glm::vec2 size{132, 58};
  float edgeMargin = 12.0f;
};

struct EconomyValues {
  ForestValues forest;
  LogTruckValues logTruck;
  WalkerValues walkers;
  MarkerValues markers;
  // The world-space signs draw under the HUD (10) and its screens (20).
  int signSortingOrder = 5;
};

}  // namespace kf
