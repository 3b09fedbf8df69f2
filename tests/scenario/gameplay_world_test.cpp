// The play field as the gameplay scene builds it: the tagged volumes other parts of the game
// react to, the spots and plots left clear and reachable for them, day and night, and a HUD that
// lays no see-through sheet over the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "core/SceneNames.h"
#include "engine/graphics/Graphics.h"
#include "engine/navigation/NavObstacle.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UILayout.h"
#include "scenes/GamePlayWorld.h"
#include "scenes/Scenes.h"

namespace kf {
namespace {

class GamePlayWorldTest : public test::GameTest {
 protected:
  void SetUp() override {
    RegisterGameScenes(world());
    world().LoadSceneNow(kGamePlayScene);
    Frames(1);
  }
  const GamePlaySceneValues values;
};

std::vector<Collider*> CollidersOf(GameObject& o) { return o.GetComponents<Collider>(); }

bool HasCollider(GameObject& o, bool trigger) {
  for (Collider* c : CollidersOf(o))
    if (c->isTrigger == trigger) return true;
  return false;
}

TEST_F(GamePlayWorldTest, TaggedVolumesAreWhereTheGameLooksForThem) {
  // Boundary walls: solid (they stop walkers), with a trigger the character's hooks see, and a
  // renderer whose own "_Color" alpha the hooks fade.
  const std::vector<GameObject*> walls = world().FindGameObjectsWithTag("boundry");
  ASSERT_EQ(walls.size(), 4u);
  for (GameObject* wall : walls) {
    EXPECT_TRUE(HasCollider(*wall, false) && HasCollider(*wall, true)) << wall->name;
    auto* renderer = wall->GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->material()->transparent);
    EXPECT_FLOAT_EQ(renderer->material()->GetColor("_Color").a, values.wallAlpha);
  }
  // The walls close the field on every side: no gap at the corners.
  const float reach = values.fieldHalfSize + values.wallThickness * 0.5f;
  for (GameObject* wall : walls) {
    const glm::vec3 half = wall->transform().lossyScale() * 0.5f;
    EXPECT_GE(std::max(half.x, half.z), reach) << "a wall ends before the corner";
  }

  GameObject* shopZone = world().FindWithTag("KiteShop");
  ASSERT_NE(shopZone, nullptr);
  EXPECT_TRUE(HasCollider(*shopZone, true));
  EXPECT_LT(glm::distance(shopZone->transform().position(), values.kiteShop.position), 8.0f);
  GameObject* petShopZone = world().FindWithTag("PetShop");
  ASSERT_NE(petShopZone, nullptr);
  EXPECT_TRUE(HasCollider(*petShopZone, true));
  EXPECT_LT(glm::distance(petShopZone->transform().position(), values.petShop.position), 8.0f);

  GameObject* ground = world().FindWithTag("Finish");
  ASSERT_NE(ground, nullptr);
  EXPECT_TRUE(HasCollider(*ground, false));

  // Every house carries a solid roof tagged "Env" above its walls.
  const std::vector<GameObject*> roofs = world().FindGameObjectsWithTag("Env");
  int solidRoofs = 0;
  for (GameObject* roof : roofs) solidRoofs += roof->name == "Roof" && HasCollider(*roof, false) ? 1 : 0;
  const int shops = 2;
  EXPECT_EQ(solidRoofs,
            static_cast<int>(values.houseStopsNorthSouth.size() + values.houseStopsEastWest.size()) * 2 + shops);
}

// Later parts build on the plots and stand at the posts: nothing may stand there, and a walker
// must reach every post and plot from the spawn.
TEST_F(GamePlayWorldTest, SpawnPostsAndPlotsAreClearAndReachable) {
  struct Spot {
    std::string what;
    glm::vec3 at;
    glm::vec2 half;  // the ground that must stay clear around it
  };
  std::vector<Spot> spots{{"spawn", values.playerSpawn.position, {1.0f, 1.0f}},
                          {"tip box", values.tipBox.position, {0.6f, 0.6f}}};
  for (size_t i = 0; i < values.opponentPosts.size(); ++i)
    spots.push_back({"post " + std::to_string(i), values.opponentPosts[i].position, {1.5f, 1.5f}});
  for (const Post& bag : values.moneyBags) spots.push_back({"money bag", bag.position, {0.8f, 0.8f}});
  for (const Post& home : values.petHomes) spots.push_back({"pet home", home.position, {1.2f, 1.2f}});
  for (const char* shop : {"KiteShop", "PetShop"})
    if (GameObject* zone = world().FindWithTag(shop))
      spots.push_back({std::string(shop) + " door", zone->transform().position() * glm::vec3(1, 0, 1), {0.8f, 0.8f}});
  for (const auto& [what, plot] : {std::pair{"forest", values.forest}, std::pair{"kite factory", values.kiteFactory},
                                   std::pair{"hay field", values.hayField}, std::pair{"hay factory", values.hayFactory}})
    spots.push_back({what, plot.center, plot.size * 0.5f});

  std::vector<NavObstacle*> obstacles = world().FindObjectsOfType<NavObstacle>();
  ASSERT_GT(obstacles.size(), 50u);
  Navigation& navigation = world().System<Navigation>();
  ASSERT_TRUE(navigation.ready());
  for (const Spot& spot : spots) {
    EXPECT_LT(std::max(std::abs(spot.at.x) + spot.half.x, std::abs(spot.at.z) + spot.half.y), values.fieldHalfSize - 2.0f)
        << spot.what << " lies outside the field";
    for (NavObstacle* obstacle : obstacles) {
      std::vector<glm::vec3> outline;
      float minY = 0, maxY = 0;
      obstacle->WorldFootprint(outline, minY, maxY);
      glm::vec3 lo(1e9f), hi(-1e9f);
      for (const glm::vec3& corner : outline) {
        lo = glm::min(lo, corner);
        hi = glm::max(hi, corner);
      }
      EXPECT_FALSE(lo.x < spot.at.x + spot.half.x && hi.x > spot.at.x - spot.half.x && lo.z < spot.at.z + spot.half.y &&
                   hi.z > spot.at.z - spot.half.y)
          << obstacle->gameObject().name << " stands on the " << spot.what;
    }
    std::vector<glm::vec3> path;
    EXPECT_TRUE(navigation.CalculatePath(values.playerSpawn.position, spot.at, path) && !path.empty() &&
                glm::distance(path.back(), spot.at) < 1.0f)
        << "no walk from the spawn to the " << spot.what;
    if (HasFailure()) return;
  }
}

TEST_F(GamePlayWorldTest, NightDarkensTheSkyAndLightsTheLamps) {
  GamePlayWorld built;
  built.sun = world().Find("Sun");
  built.skyBoxes = {SkyMaterial::Day(), SkyMaterial::Night()};
  for (GameObject* lamp : world().FindAll("StreetLights/StreetLamp")) built.streetLamps.push_back(lamp);
  ASSERT_EQ(built.streetLamps.size(), values.streetLamps.size());
  auto litLamps = [&] {
    int lit = 0;
    for (GameObject* lamp : built.streetLamps) lit += lamp->transform().GetChild(0)->gameObject().activeSelf() ? 1 : 0;
    return lit;
  };
  EXPECT_EQ(litLamps(), 0) << "the scene starts by day";
  for (bool night : {true, false}) {
    SetNight(world(), built, values, night);
    EXPECT_EQ(RenderSettings::Of(world()).skybox->kind, night ? SkyKind::Night : SkyKind::Gradient);
    EXPECT_FLOAT_EQ(built.sun->GetComponent<Light>()->intensity,
                    night ? values.nightLightIntensity : values.dayLightIntensity);
    EXPECT_EQ(litLamps(), night ? static_cast<int>(built.streetLamps.size()) : 0);
  }
}

// A blended layer over the whole view costs the software rasteriser a full screen of blending
// every frame: the HUD keeps to opaque or invisible sheets, and its corners' controls and the
// walk-through's card (the profile is new) stay on screen.
TEST_F(GamePlayWorldTest, TheHudLaysNoSeeThroughSheetOverTheView) {
  for (const glm::vec2 size : {glm::vec2(1280, 720), glm::vec2(800, 480)}) {
    UILayout layout;
    layout.Collect(world(), size.x, size.y);
    for (const PlacedWidget& placed : layout.widgets()) {
      const float share = placed.rect.w * placed.rect.h / (size.x * size.y);
      const float alpha = placed.widget->color.a;
      EXPECT_FALSE(share > 0.25f && alpha > 0.0f && alpha < 1.0f) << placed.widget->gameObject().name;
    }
    for (const char* name : {"PlayerControllsAry[1]", "PausePress", "scoreLabel", "TutorialCard"}) {
      const ScreenRect r = layout.RectOf(*world().Find(name)->GetComponent<Widget>());
      EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.x + r.w <= size.x && r.y + r.h <= size.y) << name;
    }
  }
}

}  // namespace
}  // namespace kf
