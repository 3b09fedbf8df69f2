/*
 * Lays out the art kit for viewing: rows of models at growing z, with a wall of texture panels
 * behind them, all seen by a camera at negative z. BuildGalleryScene sets sky, fog, sun, camera
 * and ground, then fills the rows through Row and Primitives and ends with TextureWall. Models and
 * textures are fetched from the shared ArtKit by name. The street lamp is looked up in the world
 * after its row is built, so that order matters.
 */
#include "scenes/GalleryScene.h"

#include <string>
#include <vector>

#include "render/ArtKit.h"
#include "engine/graphics/Graphics.h"
#include "render/Palette.h"
#include "scenes/Stage.h"

namespace kf {
namespace {

/// Where things stand; one place to tune the layout.
struct GallerySceneValues {
  glm::vec3 cameraPosition{0.0f, 21.0f, -24.0f};
  glm::vec3 cameraTarget{0.0f, 2.0f, 21.0f};
  float cameraFieldOfView = 50.0f;
  glm::vec3 sunAngles{48.0f, -35.0f, 0.0f};  // degrees: pitch down, then turn
  float sunIntensity = 0.85f;
  float fogDensity = 0.004f;
  // The z of each row, nearest the camera first. Taller things stand further back, so the low ones
  // in front do not hide them.
  float rowSmall = 0.0f, rowPlants = 8.0f, rowVehicles = 18.0f, rowBuildings = 31.0f, wall = 46.0f;
  float panelSize = 3.0f;  // each texture panel, in metres
  int panelColumns = 16;
};

// Sets the named templates side by side, centred on x = 0: three of them 4 m apart stand at -4, 0
// and 4.
void Row(World& world, const std::vector<std::string>& templates, float z, float spacing, float lift = 0.0f) {
  ArtKit& kit = ArtKit::Get();
  float x = -spacing * (static_cast<float>(templates.size()) - 1.0f) * 0.5f;
  for (const std::string& name : templates) {
    Template build = kit.FindTemplate(name);
    // Models face +z; turn them to face the camera, which looks along +z from the south.
    if (build)
      world.Instantiate(build, glm::vec3(x, lift, z), EulerToQuat({0.0f, 180.0f, 0.0f}));
    // The step is taken even when a template is not found, so a missing model leaves a gap and the
    // others keep their places.
    x += spacing;
  }
}

// Shows the basic meshes from x = -9 to -0.2, which leaves room for the kite at x = 6 in the same
// row. Names and colours pair up by index, and the loop's 5 must match both lists.
void Primitives(World& world, float z) {
  ArtKit& kit = ArtKit::Get();
  const char* names[] = {"box", "cylinder", "cone", "sphere", "capsule"};
  const glm::vec4 colors[] = {palette::kRoofRed, palette::kRoofBlue, palette::kHay, palette::kGem, palette::kLeaf};
  for (int i = 0; i < 5; ++i) {
    GameObject* o = AddMeshObject(world, names[i], kit.FindMesh(names[i]), kit.SharedMaterial(colors[i]));
    // Compared as a std::string, since comparing two char pointers would compare addresses, not
    // letters.
    float height = std::string(names[i]) == "capsule" ? 1.0f : 0.5f;
    o->transform().SetPosition({-9.0f + i * 2.2f, height, z});
  }
}

void TextureWall(World& world, const GallerySceneValues& v) {
  ArtKit& kit = ArtKit::Get();
  MeshPtr quad = kit.FindMesh("quad");
  const std::vector<std::string>& names = kit.textureNames();
  // Panels sit 8 percent wider apart than their size: 3 m panels every 3.24 m, leaving thin seams
  // of wall between them.
  float step = v.panelSize * 1.08f;
  float left = -step * (v.panelColumns - 1) * 0.5f;
  // Rounds up, so a part-filled last row counts: 16 textures need one row, 17 need two.
  // panelColumns must be above zero, as it divides here and below.
  int rows = (static_cast<int>(names.size()) + v.panelColumns - 1) / v.panelColumns;
  for (size_t i = 0; i < names.size(); ++i) {
    int column = static_cast<int>(i) % v.panelColumns, row = static_cast<int>(i) / v.panelColumns;
    GameObject* panel = AddMeshObject(world, "Panel " + names[i], quad, kit.SharedMaterial(glm::vec4(1.0f), kit.FindTexture(names[i])));
    // Row 0 is the top one, so the names read downwards: with two rows, the centres are at 5.86 m
    // and then 2.62 m.
    panel->transform().SetPosition({left + column * step, 1.0f + (rows - row - 0.5f) * step, v.wall});
    panel->transform().SetLocalScale(glm::vec3(v.panelSize));
    panel->GetComponent<MeshRenderer>()->castShadows = false;
  }
  GameObject* backing = AddMeshObject(world, "Wall", kit.FindMesh("box"), kit.SharedMaterial(palette::kWallCream));
  // The wall is 0.4 m thick and centred 0.3 m behind the panels, so its front face stays 0.1 m
  // behind them and does not flicker through.
  backing->transform().SetPosition({0.0f, 1.0f + rows * step * 0.5f - 0.5f, v.wall + 0.3f});
  backing->transform().SetLocalScale({step * v.panelColumns + 1.0f, rows * step + 1.4f, 0.4f});
}

}  // namespace

void BuildGalleryScene(World& world) {
  GallerySceneValues v;
  ArtKit& kit = ArtKit::Get();
  RenderSettings& settings = RenderSettings::Of(world);
  settings.skybox = SkyMaterial::Day();
  settings.fogDensity = v.fogDensity;

  stage::AddSun(world, v.sunAngles, v.sunIntensity);
  stage::AddMainCamera(world, v.cameraPosition, v.cameraTarget, v.cameraFieldOfView);
  stage::AddGround(world, {0.0f, 0.0f, 20.0f}, 8.0f);  // out to where the fog meets the sky

  Row(world, {"Person", "Villager", "Woodcutter", "Dog", "Kennel", "Bird", "CoinPickup", "MoneyBag", "TipBox",
              "GiftBox", "Arrow", "Ring", "Winder", "StreetLamp", "Sign"},
      v.rowSmall, 3.0f);
  // Placed apart from Row, which gives a whole row one height: the kite hangs at 2.2 m beside the
  // primitives.
  world.Instantiate(kit.FindTemplate("Kite"), {6.0f, 2.2f, v.rowSmall + 3.0f}, EulerToQuat({0.0f, 180.0f, 0.0f}));
  Primitives(world, v.rowSmall + 3.0f);
  Row(world, {"TreeRound", "TreePine", "TreeBirch", "TreeFruit", "Bush", "Stump", "Log", "LogPile", "Fence",
              "HayField", "HayCrop", "HayBale"},
      v.rowPlants, 4.6f);
  // By day the lamps are dark, as in the game (the day/night switch shows their lights).
  if (GameObject* lamp = world.Find("StreetLamp")) lamp->transform().GetChild(0)->gameObject().SetActive(false);
  Row(world, {"LogTruck", "KiteTruck", "HayTruck", "Tractor", "Combine"}, v.rowVehicles, 8.0f);
  // Buildings are the widest models and get the widest spacing: seven of them span x from -34.5 to
  // 34.5.
  Row(world, {"House", "HouseBlue", "HouseTall", "Barn", "Factory", "KiteFactory", "HayFactory"}, v.rowBuildings, 11.5f);
  TextureWall(world, v);
}

}  // namespace kf
