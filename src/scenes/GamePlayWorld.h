#pragma once
// The village-and-farm world the gameplay scene is played in: ground, roads, houses, trees,
// fences, hedges, the boundary walls, the kite shop and its zone, street lamps, the pets' kennels,
// the sun and the two skies. The farm plots, reward spots and opponents' posts are left clear (see the values).
#include <vector>

#include "engine/graphics/Graphics.h"
#include "engine/scene/World.h"
#include "scenes/GamePlayValues.h"

namespace kf {

/// What the scene's components are wired to.
struct GamePlayWorld {
  GameObject* sun = nullptr;                  // the main light
  std::vector<GameObject*> streetLamps;       // the first child of each is its light
  std::vector<SkyMaterialPtr> skyBoxes;       // 0 day, 1 night
  std::vector<GameObject*> boundaryWalls;     // tagged "boundry"
  GameObject* kiteShopZone = nullptr;         // tagged "KiteShop"
  GameObject* petShopZone = nullptr;          // tagged "PetShop"
  GameObject* ground = nullptr;               // tagged "Finish"
  GameObject* camera = nullptr;               // "Main Camera"
};

/// Builds the world into the scene being built, by day.
GamePlayWorld BuildGamePlayWorld(World& world, const GamePlaySceneValues& values);

/// Day or night: the sky, the main light's intensity and the street lamps' lights.
void SetNight(World& world, const GamePlayWorld& built, const GamePlaySceneValues& values, bool night);

}  // namespace kf
