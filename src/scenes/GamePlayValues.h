#pragma once
// Every value the gameplay scene is built with, in one place for tuning. Metres and degrees; x is
// east, z north, y up; a facing is a turn about y, 0 looking north (+z), 90 east.
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace kf {

/// A place with a facing: where someone stands and which way they look.
struct Post {
  glm::vec3 position{0.0f};
  float facing = 0.0f;
};

/// A rectangle of ground kept clear for a later building or field.
struct Plot {
  glm::vec3 center{0.0f};
  glm::vec2 size{0.0f};  // east-west, north-south
  float facing = 0.0f;   // which way its front (door, gate) looks
};

struct GamePlaySceneValues {
  // --- the field --------------------------------------------------------------------------------
  // The playable square: boundary walls stand on its edges. 150 m leaves room for the village, the
  // farm plots and opponents spread far enough apart that their kites cross the player's.
  float fieldHalfSize = 75.0f;
  // The boundary walls: tall enough that nobody jumps them, see-through (alpha 0 until the
  // character touches one; the character's hooks then set 0.5 and, on leaving, 0.1).
  float wallHeight = 6.0f;
  float wallThickness = 1.0f;
  float wallAlpha = 0.0f;
  glm::vec3 wallColor{0.75f, 0.9f, 1.0f};
  // How far past the solid wall its trigger reaches, so the character's trigger contacts see it
  // before the wall stops them.
  float wallTriggerMargin = 0.6f;
  // A low clipped hedge just inside each wall shows where the field ends.
  float hedgeInset = 1.6f;
  // Ground reaches this far from the centre, so the lawn meets the fog and not the sky; near the
  // field it comes in 20 m tiles (only the tiles under a moving shadow pay for it, those behind
  // the camera are not drawn), farther out in 100 m tiles.
  float groundHalfSize = 400.0f;
  float nearGroundHalfSize = 100.0f;
  // Hills on the horizon, beyond the trees outside the field.
  float hillDistance = 300.0f;
  int hillCount = 7;
  // Trees scattered outside the walls, between these distances from the centre: the world does
  // not stop at the hedge.
  float outerTreesFrom = 85.0f, outerTreesTo = 190.0f;
  int outerTreeCount = 140;
  unsigned scenerySeed = 7;  // places the scattered scenery the same way every time

  // --- roads and village ------------------------------------------------------------------------
  // Two roads cross at the village square; houses stand along them, their fronts to the road.
  float roadHalfWidth = 2.0f;
  float squareHalfSize = 7.0f;     // the paved square at the crossing
  float houseSetback = 9.0f;       // house centres from the road's centre line
  std::vector<float> houseStopsNorthSouth{-44.0f, -32.0f, 18.0f, 30.0f, 42.0f};  // along the north-south road
  std::vector<float> houseStopsEastWest{-42.0f, -30.0f, -18.0f, 18.0f, 30.0f};   // along the east-west road
  // Street lamps along the roads near the square (lit at night).
  std::vector<glm::vec3> streetLamps{{-3.2f, 0, -8}, {-3.2f, 0, 12}, {3.2f, 0, 24}, {-3.2f, 0, 36},
                                     {12, 0, 3.2f},  {24, 0, -3.2f}, {-15, 0, -3.2f}, {-24, 0, 3.2f},
                                     {-36, 0, -3.2f}, {3.2f, 0, -36}};
  // Rows of trees along the roads between the houses.
  float roadTreeSpacing = 12.0f;
  float roadTreeSetback = 4.6f;

  // --- the player -------------------------------------------------------------------------------
  // Where the walking character starts: on the road south of the square, looking north over the
  // village and the open sky where the kites fly.
  Post playerSpawn{{0.0f, 0.0f, -12.0f}, 0.0f};
  // The camera before the character's own camera takes over: behind and above the spawn.
  glm::vec3 cameraOffset{0.0f, 3.6f, -8.0f};
  glm::vec3 cameraLookOffset{0.0f, 2.6f, 10.0f};
  float cameraFieldOfView = 55.0f;

  // --- the kite shop ----------------------------------------------------------------------------
  // A little shop by the road just ahead of the spawn, in the first view; its zone is the ground
  // in front of its door, beside the road.
  Post kiteShop{{-10.0f, 0.0f, -7.0f}, 90.0f};
  glm::vec3 kiteShopZoneSize{4.0f, 3.0f, 4.0f};
  float kiteShopZoneAhead = 3.6f;  // from the shop's centre toward its door
  int kiteShopSignFace = 5;        // the kite picture on its sign

  // --- the pet shop -----------------------------------------------------------------------------
  // Across the road from the kite shop, its door to the road; the zone before its door opens its
  // panel. Its sign shows the first dog.
  Post petShop{{10.0f, 0.0f, -7.0f}, 270.0f};
  glm::vec3 petShopZoneSize{4.0f, 3.0f, 4.0f};
  float petShopZoneAhead = 3.6f;
  std::string petShopSign = "pet0";

  // --- plots for the farm and the rewards (ground left clear, built by their own parts) ----------
  Plot forest{{48.0f, 0.0f, 50.0f}, {36.0f, 30.0f}, 180.0f};
  Plot kiteFactory{{-50.0f, 0.0f, 46.0f}, {20.0f, 16.0f}, 90.0f};
  Plot hayField{{45.0f, 0.0f, -45.0f}, {34.0f, 24.0f}, 0.0f};
  Plot hayFactory{{62.0f, 0.0f, -18.0f}, {14.0f, 12.0f}, 270.0f};
  // The money bags (one for each of the four bags) and the tip box: each spot is the middle of
  // the pickup's zone, where the character stands looking the spot's way at the pickup just ahead.
  // Spread round the village so a walk between fights passes one; the fourth mirrors the first
  // across the road. The tip box stands by the kite shop, its coins toward the road.
  std::vector<Post> moneyBags{{{13.0f, 0.0f, -22.0f}, 0.0f},
                              {{-26.0f, 0.0f, 9.0f}, 180.0f},
                              {{22.0f, 0.0f, 24.0f}, 270.0f},
                              {{-14.0f, 0.0f, -24.0f}, 90.0f}};
  Post tipBox{{-5.5f, 0.0f, -11.0f}, 270.0f};
  // The pet dogs' home spots, each with its kennel this far behind it, its door toward the spot.
  // The first dog's is beside the spawn; the others are around the village.
  std::vector<Post> petHomes{{{6.5f, 0.0f, -17.0f}, 270.0f}, {{-16.0f, 0.0f, -20.0f}, 90.0f},
                             {{20.0f, 0.0f, -17.0f}, 270.0f}, {{-20.0f, 0.0f, 20.0f}, 180.0f}};
  float kennelBehind = 2.0f;

  // --- ground opponents -------------------------------------------------------------------------
  // Where each ground opponent stands and the way it faces: toward the sky downwind (north),
  // spread around the village on open ground, clear of the plots and houses, and at most about
  // 90 m from the spawn so the one being fought stays near.
  std::vector<Post> opponentPosts{{{-45.0f, 0.0f, -46.0f}, 15.0f}, {{-60.0f, 0.0f, -14.0f}, 25.0f},
                                  {{12.0f, 0.0f, -62.0f}, 0.0f},    {{-20.0f, 0.0f, 58.0f}, -10.0f},
                                  {{64.0f, 0.0f, 12.0f}, -20.0f},   {{-14.0f, 0.0f, 44.0f}, 5.0f}};

  // --- light and sky ----------------------------------------------------------------------------
  glm::vec3 sunAngles{48.0f, -35.0f, 0.0f};  // pitch down, then turn: from the south-east, behind the spawn
  float dayLightIntensity = 0.8f;            // the day/night switch uses these two
  float nightLightIntensity = 0.2f;
};

}  // namespace kf
