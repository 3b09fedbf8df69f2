// The game's hooks on the walking character, in the gameplay scene: a boundary wall shows while the
// character touches it and stays faint after, the kite shop's button is offered in the shop's
// zone only, a money bag's panel shows while the character stands at the bag, and the walking
// input is the character's only while the kite is not out.
#include <gtest/gtest.h>

#include <string>

#include "TestSupport.h"
#include "core/SceneNames.h"
#include "engine/graphics/Graphics.h"
#include "engine/physics/Collider.h"
#include "kite/SPGameManager.h"
#include "player/PlayerCharacterController.h"
#include "scenes/Scenes.h"

namespace kf {
namespace {

class PlayerHooksTest : public test::GameTest {
 protected:
  void SetUp() override {
    RegisterGameScenes(world());
    ASSERT_EQ(Run("set profile TutotialCompleted 1"), "");
    world().LoadSceneNow(kGamePlayScene);
    Frames(2);
  }
  std::string Run(const std::string& text) { return RunScript(text, "hooks"); }
  SPGameManager& manager() { return *SPGameManager::instance.get(); }
  /// A named spot for the script's teleport.
  void Spot(const char* name, glm::vec3 at) { world().CreateObject(name)->transform().SetPosition(at); }
  GameObject* NorthWall() {
    for (GameObject* wall : world().FindGameObjectsWithTag("boundry"))
      if (wall->transform().position().z > 50.0f) return wall;
    return nullptr;
  }
};

TEST_F(PlayerHooksTest, ABoundaryWallShowsWhileTouchedAndStaysFaintAfterVibratingOnlyWhenAllowed) {
  GameObject* wall = NorthWall();
  ASSERT_NE(wall, nullptr);
  Material* glass = wall->GetComponent<MeshRenderer>()->material();
  const glm::vec3 tint = glm::vec3(glass->GetColor("_Color"));
  Spot("NearTheNorthWall", {5.0f, 0.0f, 69.0f});
  struct Case {
    int vibration;
    int buzzes;
  };
  for (const Case c : {Case{1, 0}, Case{0, 2}}) {
    SCOPED_TRACE(c.vibration);
    PlayerDataManager::Record().Vibration = c.vibration;
    const int before = Device::vibrationCount();
    ASSERT_EQ(Run("teleport NearTheNorthWall\naxis Vertical 1 3"), "");
    EXPECT_FLOAT_EQ(glass->GetColor("_Color").a, PlayerCharacterController::kWallTouched) << "walked into the wall";
    EXPECT_EQ(glm::vec3(glass->GetColor("_Color")), tint) << "the wall's colour changed";
    ASSERT_EQ(Run("axis Vertical -1 2"), "");
    EXPECT_FLOAT_EQ(glass->GetColor("_Color").a, PlayerCharacterController::kWallLeft) << "walked away";
    EXPECT_EQ(Device::vibrationCount() - before, c.buzzes);
  }
  EXPECT_LT(manager().TpsPlayer->transform().position().z, 74.0f) << "the character walked through the wall";
}

TEST_F(PlayerHooksTest, TheKiteShopButtonIsOfferedInTheShopsZoneOnly) {
  PlayerDataManager::Record().KiteFactoryPurchased = true;
  Spot("Spawn", manager().TpsPlayer->transform().position());
  ASSERT_EQ(Run("expect inactive ShopButton\nwalk-to KiteShopZone\nexpect active ShopButton\n"
                "axis Horizontal 1 2\nexpect inactive ShopButton"),
            "");
  // Opening the shop in between changes nothing about leaving and coming back.
  ASSERT_EQ(Run("walk-to KiteShopZone\npress ShopButton\nwait 0.3\nexpect active KiteShopPanel\n"
                "expect inactive ShopButton\npress chatBox(KiteShopPanel)\nwalk-to Spawn\nexpect inactive ShopButton\n"
                "walk-to KiteShopZone\nexpect active ShopButton"),
            "");
}

// A money bag's panel is the first child of the bag's second child.
TEST_F(PlayerHooksTest, AMoneyBagsPanelShowsWhileTheCharacterStandsAtIt) {
  const glm::vec3 at = manager().TpsPlayer->transform().position() + glm::vec3(0, 0, 4);
  GameObject* bag = world().CreateObject("MoneyBag");
  bag->tag = "MoneyBag";
  bag->transform().SetPosition(at);
  auto* zone = bag->AddComponent<BoxCollider>();
  zone->isTrigger = true;
  zone->size = glm::vec3(2.0f);
  world().CreateObject("BagModel", &bag->transform());
  GameObject* holder = world().CreateObject("BagUi", &bag->transform());
  GameObject* panel = world().CreateObject("BagPanel", &holder->transform());
  panel->SetActive(false);  // hidden by the bag's payout cycle
  GameObject* bare = world().CreateObject("BareBag");
  bare->tag = "MoneyBag";
  bare->transform().SetPosition(at + glm::vec3(0, 0, 4));
  bare->AddComponent<BoxCollider>()->isTrigger = true;

  ASSERT_EQ(Run("axis Vertical 0.5 2"), "");
  EXPECT_TRUE(panel->activeSelf()) << "standing at the bag, " << manager().TpsPlayer->transform().position().z - at.z;
  ASSERT_EQ(Run("axis Vertical 1 2"), "");
  EXPECT_FALSE(panel->activeSelf()) << "left the bag";
  EXPECT_TRUE(Log::Contains("the money bag BareBag has no panel")) << "walked through the bag without one";
}

TEST_F(PlayerHooksTest, TheWalkingAxesAreTheCharactersOnlyWhileTheKiteIsIn) {
  const glm::vec3 start = manager().TpsPlayer->transform().position();
  ASSERT_EQ(Run("press StartFlyingPress\naxis Vertical 1 3"), "");
  EXPECT_LT(glm::distance(manager().TpsPlayer->transform().position(), start), 0.05f) << "walked with the kite out";
  ASSERT_EQ(Run("hold Kheench 1\nwait 0.5\npress PlayerMoveBtn\naxis Vertical 1 1"), "");
  EXPECT_GT(glm::distance(manager().TpsPlayer->transform().position(), start), 1.0f) << "cannot walk again";
}

}  // namespace
}  // namespace kf
