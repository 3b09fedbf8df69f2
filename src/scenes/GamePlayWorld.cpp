#include "scenes/GamePlayWorld.h"

#include <cmath>
#include <random>
#include <string>

#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/NavWalkable.h"
#include "engine/physics/Collider.h"
#include "render/ArtKit.h"
#include "render/Palette.h"
#include "scenes/Stage.h"
#include "settings/GraphicsQualityApplier.h"

namespace kf {
namespace {

constexpr float kTrunkWidth = 0.8f;  // what of a tree stands in a walker's way
constexpr float kRoofShare = 0.4f;   // the top of a house's height that is its roof

glm::quat Facing(float degrees) { return EulerToQuat({0.0f, degrees, 0.0f}); }

/// The same scenery every time, whatever the game's own random numbers are doing.
class SceneryDice {
 public:
  explicit SceneryDice(unsigned seed) : engine_(seed) {}
  float Range(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(engine_() - engine_.min()) / static_cast<float>(engine_.max() - engine_.min());
  }
  int Index(int count) { return std::min(count - 1, static_cast<int>(Range(0.0f, static_cast<float>(count)))); }

 private:
  std::minstd_rand engine_;
};

GameObject* Place(World& world, const std::string& templateName, const glm::vec3& position, float facing,
                  Transform* parent) {
  Template build = ArtKit::Get().FindTemplate(templateName);
  if (!build) return nullptr;
  GameObject* placed = world.Instantiate(build, position, Facing(facing));
  if (parent) placed->transform().SetParent(parent, true);
  return placed;
}

MeshRenderer* RendererOf(GameObject* object) { return object ? object->GetComponent<MeshRenderer>() : nullptr; }

/// The mesh's box in its object's space.
void MeshBox(const MeshRenderer& renderer, glm::vec3& center, glm::vec3& size) {
  center = (renderer.mesh->boundsMin + renderer.mesh->boundsMax) * 0.5f;
  size = renderer.mesh->boundsMax - renderer.mesh->boundsMin;
}

/// Keeps walkers out of the object's mesh box (`width` > 0 narrows it to a trunk) and gives it a
/// solid collider of the same box.
void Block(GameObject* object, float width = 0.0f) {
  MeshRenderer* renderer = RendererOf(object);
  if (!renderer || !renderer->mesh) return;
  glm::vec3 center, size;
  MeshBox(*renderer, center, size);
  if (width > 0.0f) size.x = size.z = width;
  auto* obstacle = object->AddComponent<NavObstacle>();
  obstacle->center = center;
  obstacle->size = size;
  auto* solid = object->AddComponent<BoxCollider>();
  solid->center = center;
  solid->size = size;
}

/// A house: its walls block walkers, its roof (the top of its box) is scenery a falling kite is
/// lost to.
void House(World& world, const std::string& kind, const glm::vec3& at, float facing, Transform* parent) {
  GameObject* house = Place(world, kind, at, facing, parent);
  MeshRenderer* renderer = RendererOf(house);
  if (!renderer) return;
  glm::vec3 center, size;
  MeshBox(*renderer, center, size);
  auto* obstacle = house->AddComponent<NavObstacle>();
  obstacle->center = center;
  obstacle->size = size;
  const float roofHeight = size.y * kRoofShare, wallTop = renderer->mesh->boundsMax.y - roofHeight;
  auto* walls = house->AddComponent<BoxCollider>();
  walls->size = {size.x, wallTop - renderer->mesh->boundsMin.y, size.z};
  walls->center = {center.x, renderer->mesh->boundsMin.y + walls->size.y * 0.5f, center.z};
  GameObject* roof = world.CreateObject("Roof", &house->transform());
  roof->tag = "Env";
  auto* roofBox = roof->AddComponent<BoxCollider>();
  roofBox->size = {size.x, roofHeight, size.z};
  roofBox->center = {center.x, wallTop + roofHeight * 0.5f, center.z};
}

/// A tree: its trunk blocks walkers; its crown is scenery a falling kite is lost in.
void Tree(World& world, const std::string& kind, const glm::vec3& at, float facing, Transform* parent,
          bool castsShadow = true) {
  GameObject* tree = Place(world, kind, at, facing, parent);
  MeshRenderer* renderer = RendererOf(tree);
  if (!renderer) return;
  renderer->castShadows = castsShadow;
  Block(tree, kTrunkWidth);
  glm::vec3 center, size;
  MeshBox(*renderer, center, size);
  GameObject* crown = world.CreateObject("Crown", &tree->transform());
  crown->tag = "Env";
  auto* crownBox = crown->AddComponent<BoxCollider>();
  crownBox->isTrigger = true;
  crownBox->size = {size.x, size.y * 0.6f, size.z};
  crownBox->center = {center.x, renderer->mesh->boundsMax.y - crownBox->size.y * 0.5f, center.z};
}

GameObject* Group(World& world, const std::string& name) { return world.CreateObject(name); }

const char* const kTreeKinds[] = {"TreeRound", "TreePine", "TreeFruit", "TreeBirch"};

// --- ground --------------------------------------------------------------------------------------

/// The lawn as tiles of the art kit's ground (100 m of 10 m cells): small near the field, large
/// beyond. One collider tagged "Finish" under all of it; walkers keep inside the walls.
GameObject* Ground(World& world, const GamePlaySceneValues& v) {
  ArtKit& kit = ArtKit::Get();
  GameObject* ground = world.CreateObject("Ground");
  ground->tag = "Finish";
  auto* floor = ground->AddComponent<BoxCollider>();
  floor->size = {v.groundHalfSize * 2.0f, 1.0f, v.groundHalfSize * 2.0f};
  floor->center = {0.0f, -0.5f, 0.0f};
  auto* lawn = ground->AddComponent<NavWalkable>();
  const float walkable = (v.fieldHalfSize - v.wallThickness * 0.5f) * 2.0f;
  lawn->size = {walkable, 0.0f, walkable};
  const MaterialPtr white = kit.SharedMaterial(glm::vec4(1.0f));
  // Tiles of `mesh` (`meshSize` metres across) `tileSize` across, from `from` out to `to`.
  auto addTiles = [&](const char* mesh, float meshSize, float tileSize, float from, float to) {
    const MeshPtr tile = kit.FindMesh(mesh);
    const int count = static_cast<int>(std::round(to * 2.0f / tileSize));
    for (int ix = 0; ix < count; ++ix)
      for (int iz = 0; iz < count; ++iz) {
        const glm::vec3 c(-to + (ix + 0.5f) * tileSize, 0.0f, -to + (iz + 0.5f) * tileSize);
        if (std::abs(c.x) < from && std::abs(c.z) < from) continue;  // the smaller tiles cover it
        GameObject* t = AddMeshObject(world, "GroundTile", tile, white, &ground->transform());
        t->transform().SetLocalPosition(c);
        t->transform().SetLocalScale({tileSize / meshSize, 1.0f, tileSize / meshSize});
        t->GetComponent<MeshRenderer>()->castShadows = false;
      }
  };
  addTiles("ground_tile", 20.0f, 20.0f, 0.0f, v.nearGroundHalfSize);
  addTiles("ground_far", 100.0f, 100.0f, v.nearGroundHalfSize, v.groundHalfSize);
  return ground;
}

void Hills(World& world, const GamePlaySceneValues& v) {
  ArtKit& kit = ArtKit::Get();
  GameObject* hills = Group(world, "Hills");
  SceneryDice dice(v.scenerySeed + 1);
  for (int i = 0; i < v.hillCount; ++i) {
    const float angle = glm::radians(360.0f * i / v.hillCount + dice.Range(-15.0f, 15.0f));
    const float distance = v.hillDistance * dice.Range(0.9f, 1.15f);
    GameObject* hill = AddMeshObject(world, "Hill", kit.FindMesh("hill"),
                                     kit.SharedMaterial(i % 2 ? palette::kGrassDark : palette::kLeaf), &hills->transform());
    hill->transform().SetLocalPosition({std::sin(angle) * distance, -6.0f, std::cos(angle) * distance});
    hill->transform().SetLocalScale({dice.Range(120.0f, 190.0f), dice.Range(34.0f, 56.0f), dice.Range(90.0f, 140.0f)});
    hill->GetComponent<MeshRenderer>()->castShadows = false;
  }
  GraphicsQualityApplier::MarkFarScenery(*hills);
}

// --- roads ---------------------------------------------------------------------------------------

/// Two roads of the art kit's 10 m road pieces crossing at a paved square, across the field.
void Roads(World& world, const GamePlaySceneValues& v) {
  ArtKit& kit = ArtKit::Get();
  GameObject* roads = Group(world, "Roads");
  // Lifted a few centimetres: the depth buffer tells them from the lawn even 150 m away.
  constexpr float kLift = 0.03f;
  const MeshPtr piece = kit.FindMesh("road");
  const MaterialPtr white = kit.SharedMaterial(glm::vec4(1.0f));
  const float widthScale = v.roadHalfWidth / 2.0f;
  for (float s = -v.fieldHalfSize + 5.0f; s < v.fieldHalfSize; s += 10.0f) {
    if (std::abs(s) < v.squareHalfSize) continue;
    for (int axis = 0; axis < 2; ++axis) {
      GameObject* road = AddMeshObject(world, "Road", piece, white, &roads->transform());
      road->transform().SetLocalPosition(axis == 0 ? glm::vec3(0.0f, kLift, s) : glm::vec3(s, kLift, 0.0f));
      road->transform().SetLocalRotation(Facing(axis == 0 ? 0.0f : 90.0f));
      road->transform().SetLocalScale({widthScale, 1.0f, 1.0f});
      road->GetComponent<MeshRenderer>()->castShadows = false;
    }
  }
  // The square: a slab a little higher than the roads, whose ends it covers.
  GameObject* square = AddMeshObject(world, "VillageSquare", kit.FindMesh("box"), kit.SharedMaterial(palette::kPaving),
                                     &roads->transform());
  square->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  square->transform().SetLocalScale({v.squareHalfSize * 2.0f, 0.12f, v.squareHalfSize * 2.0f});
  square->GetComponent<MeshRenderer>()->castShadows = false;
}

// --- village -------------------------------------------------------------------------------------

void Village(World& world, const GamePlaySceneValues& v) {
  GameObject* village = Group(world, "Village");
  const char* kinds[] = {"House", "HouseBlue", "HouseTall", "House", "HouseBlue", "HouseTall"};
  int n = 0;
  // Both sides of each road, every house's front (+z of its model) to the road.
  for (float z : v.houseStopsNorthSouth)
    for (float side : {-1.0f, 1.0f})
      House(world, kinds[n++ % 6], {side * v.houseSetback, 0.0f, z}, side < 0 ? 90.0f : 270.0f, &village->transform());
  for (float x : v.houseStopsEastWest)
    for (float side : {-1.0f, 1.0f})
      House(world, kinds[n++ % 6], {x, 0.0f, side * v.houseSetback}, side < 0 ? 0.0f : 180.0f, &village->transform());
}

/// Trees along both roads, between the houses and clear of the square, the shops and the lamps.
void RoadTrees(World& world, const GamePlaySceneValues& v) {
  GameObject* trees = Group(world, "RoadTrees");
  int n = 0;
  for (float s = v.squareHalfSize + 6.0f; s < v.fieldHalfSize - 6.0f; s += v.roadTreeSpacing)
    for (float sign : {-1.0f, 1.0f})
      for (float side : {-1.0f, 1.0f}) {
        const float along = sign * s, across = side * (v.roadHalfWidth + v.roadTreeSetback);
        const glm::vec3 nsTree(across, 0.0f, along), ewTree(along, 0.0f, across);
        const char* kind = kTreeKinds[n++ % 4];
        for (const glm::vec3& at : {nsTree, ewTree}) {
          if (glm::distance(at, v.kiteShop.position) < 6.0f || glm::distance(at, v.playerSpawn.position) < 9.0f) continue;
          if (glm::distance(at, v.petShop.position) < 6.0f) continue;
          Tree(world, kind, at, static_cast<float>(n * 37 % 360), &trees->transform());
        }
      }
}

void Lamps(World& world, const GamePlaySceneValues& v, GamePlayWorld& built) {
  GameObject* lamps = Group(world, "StreetLights");
  for (const glm::vec3& at : v.streetLamps) {
    // Each lamp's arm reaches over the road it stands beside.
    const float facing = std::abs(at.x) < std::abs(at.z) ? (at.x > 0 ? 270.0f : 90.0f) : (at.z > 0 ? 180.0f : 0.0f);
    GameObject* lamp = Place(world, "StreetLamp", at, facing, &lamps->transform());
    if (!lamp) continue;
    if (Transform* light = lamp->transform().GetChild(0)) light->gameObject().SetActive(false);  // day
    auto* obstacle = lamp->AddComponent<NavObstacle>();
    obstacle->center = {0.0f, 1.8f, 0.0f};
    obstacle->size = {0.4f, 3.6f, 0.4f};
    built.streetLamps.push_back(lamp);
  }
}

/// A little shop by the road: a house, a sign beside its door showing `signPicture` (on the door's
/// left as seen from the road with `signSide` 1, on its right with -1), and its zone (a trigger
/// tagged `zoneTag`) on the ground in front of the door.
GameObject* ShopBuilding(World& world, const std::string& name, const std::string& house, const Post& post,
                         const std::string& signPicture, float signSide, const std::string& zoneTag,
                         glm::vec3 zoneSize, float zoneAhead) {
  ArtKit& kit = ArtKit::Get();
  GameObject* shop = world.CreateObject(name + "Building");
  shop->transform().SetPosition(post.position);
  shop->transform().SetRotation(Facing(post.facing));
  House(world, house, post.position, post.facing, &shop->transform());
  if (GameObject* sign = Place(world, "Sign", {0.0f, 0.0f, 0.0f}, 0.0f, &shop->transform())) {
    // Beside the door, not before it, turned a little toward the road.
    sign->transform().SetLocalPosition({2.0f * signSide, 0.0f, 2.8f});
    sign->transform().SetLocalRotation(Facing(30.0f * signSide));
    if (Transform* face = sign->transform().Find("Face"))
      if (MeshRenderer* r = face->gameObject().GetComponent<MeshRenderer>())
        r->SetSharedMaterial(kit.SharedMaterial(glm::vec4(1.0f), kit.FindTexture(signPicture)));
    Block(sign->transform().Find("Post") ? &sign->transform().Find("Post")->gameObject() : nullptr);
  }
  GameObject* zone = world.CreateObject(name + "Zone", &shop->transform());
  zone->tag = zoneTag;
  zone->transform().SetLocalPosition({0.0f, zoneSize.y * 0.5f, zoneAhead + zoneSize.z * 0.5f - 1.0f});
  auto* trigger = zone->AddComponent<BoxCollider>();
  trigger->isTrigger = true;
  trigger->size = zoneSize;
  return zone;
}

/// The little kite shop by the road, its sign showing a kite, its zone in front of the door.
void KiteShop(World& world, const GamePlaySceneValues& v, GamePlayWorld& built) {
  built.kiteShopZone = ShopBuilding(world, "KiteShop", "HouseBlue", v.kiteShop, "kite" + std::to_string(v.kiteShopSignFace),
                                    1.0f, "KiteShop", v.kiteShopZoneSize, v.kiteShopZoneAhead);
}

/// The pet shop across the road, its sign showing a dog on the side toward the spawn, as the
/// kite shop's does.
void PetShop(World& world, const GamePlaySceneValues& v, GamePlayWorld& built) {
  built.petShopZone = ShopBuilding(world, "PetShop", "House", v.petShop, v.petShopSign, -1.0f, "PetShop",
                                   v.petShopZoneSize, v.petShopZoneAhead);
}

/// Fences around the hay field and the forest, with a gate on the side toward the village.
void Fences(World& world, const GamePlaySceneValues& v) {
  GameObject* fences = Group(world, "Fences");
  constexpr float kPiece = 2.1f;  // the fence model's length
  constexpr float kGateHalfWidth = 3.0f;
  auto fenceAround = [&](const Plot& plot) {
    const glm::vec2 half = plot.size * 0.5f + glm::vec2(1.5f);
    const float gateSide = plot.center.z > 0.0f ? -1.0f : 1.0f;  // the edge nearer the square
    for (float sign : {-1.0f, 1.0f})
      for (bool alongX : {true, false}) {
        const float length = (alongX ? half.x : half.y) * 2.0f;
        const int pieces = static_cast<int>(length / kPiece);
        for (int i = 0; i < pieces; ++i) {
          const float t = -length * 0.5f + (i + 0.5f) * (length / pieces);
          if (alongX && sign == gateSide && std::abs(t) < kGateHalfWidth) continue;
          const glm::vec3 at = alongX ? glm::vec3(t, 0.0f, sign * half.y) : glm::vec3(sign * half.x, 0.0f, t);
          Block(Place(world, "Fence", plot.center + at, alongX ? 0.0f : 90.0f, &fences->transform()));
        }
      }
  };
  fenceAround(v.hayField);
  fenceAround(v.forest);
}

/// The boundary: a see-through solid wall tagged "boundry" on each edge (with a trigger a little
/// deeper than the wall, so the character's hooks see it), and a low hedge just inside.
void Boundary(World& world, const GamePlaySceneValues& v, GamePlayWorld& built) {
  ArtKit& kit = ArtKit::Get();
  GameObject* boundary = Group(world, "Boundary");
  const float span = v.fieldHalfSize * 2.0f + v.wallThickness;
  for (int side = 0; side < 4; ++side) {
    const bool alongX = side < 2;
    const float sign = side % 2 == 0 ? 1.0f : -1.0f;
    const glm::vec3 at = alongX ? glm::vec3(0.0f, v.wallHeight * 0.5f, sign * v.fieldHalfSize)
                                : glm::vec3(sign * v.fieldHalfSize, v.wallHeight * 0.5f, 0.0f);
    const glm::vec3 size = alongX ? glm::vec3(span, v.wallHeight, v.wallThickness) : glm::vec3(v.wallThickness, v.wallHeight, span);
    MaterialPtr glass = Material::Make(glm::vec4(v.wallColor, v.wallAlpha));
    glass->transparent = true;
    glass->unlit = true;
    GameObject* wall = AddMeshObject(world, "BoundaryWall", kit.FindMesh("box"), glass, &boundary->transform());
    wall->tag = "boundry";
    wall->transform().SetLocalPosition(at);
    wall->transform().SetLocalScale(size);
    wall->GetComponent<MeshRenderer>()->castShadows = false;
    wall->AddComponent<BoxCollider>();  // the unit box, scaled with the wall
    auto* trigger = wall->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    const float deeper = 1.0f + 2.0f * v.wallTriggerMargin / v.wallThickness;
    trigger->size = alongX ? glm::vec3(1.0f, 1.0f, deeper) : glm::vec3(deeper, 1.0f, 1.0f);
    built.boundaryWalls.push_back(wall);

    const float inside = v.fieldHalfSize - v.hedgeInset;
    const MeshPtr hedge = kit.FindMesh("hedge");
    for (float s = -inside + 5.0f; s <= inside - 5.0f + 0.01f; s += 10.0f) {
      const glm::vec3 hedgeAt = alongX ? glm::vec3(s, 0.0f, sign * inside) : glm::vec3(sign * inside, 0.0f, s);
      GameObject* h = AddMeshObject(world, "Hedge", hedge, kit.SharedMaterial(glm::vec4(1.0f)), &boundary->transform());
      h->transform().SetLocalPosition(hedgeAt);
      h->transform().SetLocalRotation(Facing(alongX ? 0.0f : 90.0f));
    }
  }
}

/// A kennel at each pet's home spot: behind the spot, its door toward it.
void Kennels(World& world, const GamePlaySceneValues& v) {
  GameObject* kennels = Group(world, "Kennels");
  for (const Post& home : v.petHomes)
    Block(Place(world, "Kennel", home.position - Facing(home.facing) * glm::vec3(0.0f, 0.0f, v.kennelBehind), home.facing,
                &kennels->transform()));
}

/// Trees scattered outside the field and clumps in its corners, clear of every plot and post.
void Woods(World& world, const GamePlaySceneValues& v) {
  GameObject* woods = Group(world, "Woods");
  SceneryDice dice(v.scenerySeed);
  for (int i = 0; i < v.outerTreeCount; ++i) {
    const float angle = dice.Range(0.0f, 6.2831853f), distance = dice.Range(v.outerTreesFrom, v.outerTreesTo);
    glm::vec3 at(std::sin(angle) * distance, 0.0f, std::cos(angle) * distance);
    // Only outside the walls (the corners of the square lie farther than its edges).
    if (std::max(std::abs(at.x), std::abs(at.z)) < v.fieldHalfSize + 6.0f) continue;
    // Far outside nobody walks and no shadow of theirs is close enough to see.
    Tree(world, kTreeKinds[dice.Index(4)], at, dice.Range(0.0f, 360.0f), &woods->transform(), false);
  }
  GraphicsQualityApplier::MarkFarScenery(*woods);
}

}  // namespace

GamePlayWorld BuildGamePlayWorld(World& world, const GamePlaySceneValues& v) {
  GamePlayWorld built;
  built.skyBoxes = {SkyMaterial::Day(), SkyMaterial::Night()};
  RenderSettings::Of(world).skybox = built.skyBoxes[0];
  built.sun = stage::AddSun(world, v.sunAngles, v.dayLightIntensity);
  const glm::vec3 spawn = v.playerSpawn.position;
  const glm::quat facing = Facing(v.playerSpawn.facing);
  built.camera = stage::AddMainCamera(world, spawn + facing * v.cameraOffset, spawn + facing * v.cameraLookOffset,
                                      v.cameraFieldOfView);
  built.ground = Ground(world, v);
  Hills(world, v);
  Roads(world, v);
  Village(world, v);
  RoadTrees(world, v);
  Lamps(world, v, built);
  KiteShop(world, v, built);
  PetShop(world, v, built);
  Fences(world, v);
  Kennels(world, v);
  Boundary(world, v, built);
  Woods(world, v);
  return built;
}

void SetNight(World& world, const GamePlayWorld& built, const GamePlaySceneValues& v, bool night) {
  if (built.skyBoxes.size() > 1) RenderSettings::Of(world).skybox = built.skyBoxes[night ? 1 : 0];
  if (built.sun)
    if (auto* light = built.sun->GetComponent<Light>()) light->intensity = night ? v.nightLightIntensity : v.dayLightIntensity;
  for (GameObject* lamp : built.streetLamps)
    if (Transform* light = lamp->transform().GetChild(0)) light->gameObject().SetActive(night);
}

}  // namespace kf
