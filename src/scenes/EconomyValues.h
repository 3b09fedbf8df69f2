#pragma once
// Every value the farm economy of the gameplay scene is built with, in one place for tuning. The
// places stand on the plots GamePlaySceneValues keeps clear; metres, seconds and degrees as there.
// The fixed prices and payouts belong to the components (the forest costs 5000 and pays 30 a tree
// and 60 a load, the factories 10000 each); what is chosen here is where things stand, how they
// move and how fast, the kite factory's upgrade prices and the hay factory's top income, so that
// each purchase visibly pays back: a tree every few seconds, a truck on the road every minute, a
// hay sale every combine lap, the next goal on screen.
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

/// The kite factory on its plot (GamePlaySceneValues::kiteFactory): the factory model, its buy
/// zone before the door, the log stock beside the log truck's stop, the manager's post.
struct KiteFactoryValues {
  // On the plot's middle, its door the way the plot's front looks (east, to the village).
  Post building{GamePlaySceneValues{}.kiteFactory.center, GamePlaySceneValues{}.kiteFactory.facing};
  // The model is 9 x 7 m; this fills most of the 20 x 16 m plot and leaves a yard round it.
  float buildingScale = 1.6f;
  // The zone on the ground before the door (the door is 1.3 m north of the middle), facing it.
  Post zone{{-39.5f, 0.0f, 44.7f}, 270.0f};
  BuyZoneValues sign;
  std::string unlockForestText = "Buy the forest first";
  // The log stock: six logs (the storage capacity) in two rows beside the log truck's stop, where
  // the truck unloads them; they go as the kite truck leaves with their kites.
  glm::vec3 logStock{-50.5f, 0.0f, 35.6f};
  int logStockObjects = 6;
  // The hired manager stands by the door, looking out over the yard.
  Post managerGuy{{-42.6f, 0.0f, 41.8f}, 120.0f};
};

struct KiteTruckValues {
  // Home (waypoint 0) at the factory's side yard next to the log stop, then south beside the log
  // truck's lane (4 m west of it, clear of the trees at x -61 and -49), onto the east-west road's
  // south lane and along it to the kite shop at the village square (the last waypoint), where the
  // kites are delivered.
  std::vector<glm::vec3> route{{-58.5f, 0.0f, 33.5f}, {-58.5f, 0.0f, 6.0f}, {-55.0f, 0.0f, -1.5f},
                               {-18.0f, 0.0f, -1.5f}};
  // 73 m each way at the log truck's pace: about 7 s out, 7 s back, so every load of logs is on
  // its way as kites well before the next one arrives (about every 35 s).
  float speed = 11.0f;
  float rotationSpeed = 2.6f;
  float waitTimeAtStart = 2.0f;
  float waitTimeAtEnd = 2.0f;
  // No kites at a scene start: the first come with the first load of logs.
  int startingKites = 0;
};

/// The hay factory on its plot (GamePlaySceneValues::hayFactory), its buy zone and its store.
struct HayFactoryValues {
  // On the plot's middle, its door the way the plot's front looks (west).
  Post building{GamePlaySceneValues{}.hayFactory.center, GamePlaySceneValues{}.hayFactory.facing};
  float buildingScale = 1.3f;
  // The zone before the door (1 m south of the middle), facing it.
  Post zone{{52.5f, 0.0f, -17.0f}, 90.0f};
  BuyZoneValues sign;
  // A load of hay sells for 100 coins, 200 after the first upgrade (5000 coins) and this after the
  // second (10000 coins): worth more than the first, so it pays back in about half an hour of
  // loads (one a combine lap) and shows on the very next load.
  int topIncome = 350;
  // The store: five tractor loads, stacked as round bales by the tractor's unloading point.
  int capacity = 10;
  glm::vec3 store{53.5f, 0.0f, -27.5f};
};

/// The hay field (GamePlaySceneValues::hayField) and the three hay vehicles. The field's gate is
/// in the middle of its north side (x 42 to 48 at z -31.5): every leg that leaves the field goes
/// through it.
struct HayFieldValues {
  Plot plot = GamePlaySceneValues{}.hayField;
  // The combine's lap: out from home inside the gate's west side, north-west corner of the
  // cutting run, down the field's west side; the last leg (not cut, turned) and straight back.
  // 20 m out: a lap is about 27 s at the starting speed 2, 20 s at 3 and 14 s at 6.
  std::vector<glm::vec3> combineRoute{{38.0f, 0.0f, -36.0f}, {33.0f, 0.0f, -40.0f}, {33.0f, 0.0f, -49.0f},
                                      {37.0f, 0.0f, -52.0f}};
  float combineRotationSpeed = 2.5f;
  float combineWaitTimeAtStart = 2.0f;
  // The stops on the way out; a cut patch is gone four of these later (6 s).
  float combineWaitTimeAtWayPoint = 1.5f;
  float combineWaitTimeAtEnd = 2.0f;
  // Crop patches along the cutting legs (0 to 1 and 1 to 2), in two rows either side of the
  // combine's path (its header is 4.4 m wide), every this many metres.
  float cropSpacing = 1.4f;
  float cropRowOffset = 1.0f;
  float cropScale = 1.4f;
  // The standing crop over the rest of the field (scenery the vehicles do not cut).
  glm::vec3 standingCropFrom{29.5f, 0.0f, -56.0f};
  glm::vec2 standingCropSize{6.0f, 3.0f};  // a patch of the hay-field model, and how far apart

  // The tractor's tour: home inside the gate's east side, out to the east of the field to load,
  // back to the gate with the trailer full (the last waypoint only marks the end of the loading),
  // then through the gate to the factory's unloading point and back home. About 21 s at speed 2,
  // 16 s at 3 and 11 s at 6: always inside a combine lap, so every lap's hay comes in.
  std::vector<glm::vec3> tractorRoute{{44.0f, 0.0f, -34.5f}, {53.0f, 0.0f, -42.0f}, {44.5f, 0.0f, -36.5f},
                                      {44.0f, 0.0f, -34.5f}};
  glm::vec3 tractorDeliveryPoint{50.0f, 0.0f, -25.0f};
  float tractorRotationSpeed = 3.0f;
  float tractorWaitTimeAtStart = 2.0f;
  float tractorWaitTimeAtWayPoint = 1.5f;
  // The trailer closes this share of the gap to the hitch a second: at the tractor's top speed
  // (12 m/s on the road legs) it hangs about a metre back. It turns this many degrees a second
  // while it points more than 26 degrees off the tractor's heading.
  float trailerTowSpeed = 12.0f;
  float trailerTurnSpeed = 90.0f;

  // The hay truck: home on the factory's north side, to the east-west road and along its south
  // lane toward the village (the far end). 26 m each way: a round trip of about 9 s, quicker than
  // the quickest combine lap, so the store never fills while the truck is away.
  std::vector<glm::vec3> hayTruckRoute{{60.0f, 0.0f, -9.5f}, {58.0f, 0.0f, -4.0f}, {54.0f, 0.0f, -1.5f},
                                       {38.0f, 0.0f, -1.5f}};
  float hayTruckSpeed = 12.0f;
  float hayTruckRotationSpeed = 3.0f;
  float hayTruckWaitTimeAtStart = 2.0f;
  float hayTruckWaitTimeAtEnd = 2.0f;
};

/// The factories panel: the seven kite factory upgrades (captions, what each does, prices) and
/// the two hay-vehicle upgrades' captions. A kite trip's income is the base (50, +10 an upgrade)
/// times the upgrades bought, and the log truck makes about a trip and a half a minute, so the
/// upgrades add 10, 80, 100, 120 and 140 coins a trip (15 to 210 a minute): priced at about ten
/// minutes of what each adds, and each within a few minutes of the farm's income at that stage.
/// The truck (+100 a trip, and 5 logs a load, so fewer logs wait in a full pile) and the manager
/// (+100 a trip, and no more regrowing by hand) are priced for about half an hour.
struct FactoriesPanelValues {
  struct Upgrade {
    std::string caption, effect;
    int price = 0;
  };
  std::vector<Upgrade> kiteUpgrades{
      {"Sharper saws", "+10 kites, +10 coins a trip", 150},
      {"Second workbench", "+10 kites, +10 coins a trip", 800},
      {"Paint shop", "+10 kites, +10 coins a trip", 1200},
      {"Tail sewing line", "+10 kites, +10 coins a trip", 1800},
      {"Packing line", "+10 kites, +10 coins a trip", 2500},
      {"Bigger log truck", "5 logs a load instead of 3", 3000},
      {"Factory manager", "Regrows the forest by himself", 4000}};
  std::string tractorCaption = "Faster tractor", combineCaption = "Faster combine";
  std::string tractorEffect = "Tractor and combine +3 speed", combineEffect = "Tractor and combine +3 speed";
  // The panel's card, reference pixels: it fills most of a 1280 x 720 screen, and at 800 x 480
  // its buttons are still thumb-sized.
  glm::vec2 cardSize{1220, 690};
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
  KiteFactoryValues kiteFactory;
  KiteTruckValues kiteTruck;
  HayFactoryValues hayFactory;
  HayFieldValues hayField;
  FactoriesPanelValues panel;
  WalkerValues walkers;
  MarkerValues markers;
  // The world-space signs draw under the HUD (10) and its screens (20).
  int signSortingOrder = 5;
};

}  // namespace kf
